/*
 * Turns the JSON description of one product database attribute into a ProductAttribute holding its
 * element type, element size, count and raw bytes. EncodeAttributeValue takes the type from the
 * object's member (or from "struct" with its "elements"). It checks each value through
 * AppendScalar or AppendStructElement, which append to out->bytes as they go. On failure it
 * returns false with a message prefixed by the attribute number, and *where points at the closest
 * JSON node. The Append functions copy values in their in-memory form, which the static_assert
 * ties to little-endian hosts.
 */
#include "qpdc/AttributeEncoder.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ProductDbLib/ProductDbFormat.h"

// Values are written by copying their memory, so on a big-endian host the bytes would come out
// reversed.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "product database values are stored little-endian as in memory");

namespace qpdc {
namespace {

template <typename T>
void AppendRaw(std::string* bytes, T value) {
  // memcpy into a char buffer avoids alignment and aliasing problems when reading the value's
  // bytes.
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes->append(raw, sizeof(T));
}

// A JSON number as a whole number within [low, high].
bool ToWhole(const Json& v, long long low, long long high, long long* out) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      const unsigned long long u = v.get<unsigned long long>();
      if (u > static_cast<unsigned long long>(high)) return false;
      *out = static_cast<long long>(u);
    } else {
      *out = v.get<long long>();
    }
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < -9.0e18 || d > 9.0e18) return false;
    *out = static_cast<long long>(d);
  } else {
    return false;
  }
  return *out >= low && *out <= high;
}

// Integers are accepted too, converted to double; infinities and NaN fail.
bool ToReal(const Json& v, double* out) {
  if (!v.is_number()) return false;
  *out = v.get<double>();
  return std::isfinite(*out);
}

struct NumericType {
  const char* name;
  PdbType type;
};

// The accepted names of the numeric types, searched in this order by EncodeAttributeValue; "u8"
// maps to kPdbBytes.
const NumericType kNumericTypes[] = {
    {"int16", kPdbInt16},     {"int32", kPdbInt32}, {"float32", kPdbFloat32},
    {"float64", kPdbFloat64}, {"u8", kPdbBytes},
};

// Appends one scalar of type to bytes; false with the reason when it does not fit.
bool AppendScalar(PdbType type, const Json& v, std::string* bytes, std::string* reason) {
  long long whole = 0;
  double real = 0;
  switch (type) {
    case kPdbInt16:
      if (!ToWhole(v, INT16_MIN, INT16_MAX, &whole)) {
        *reason = "int16 expects whole numbers from -32768 to 32767";
        return false;
      }
      AppendInt16(bytes, static_cast<int>(whole));
      return true;
    case kPdbInt32:
      if (!ToWhole(v, INT32_MIN, INT32_MAX, &whole)) {
        *reason = "int32 expects whole numbers from -2147483648 to 2147483647";
        return false;
      }
      AppendInt32(bytes, static_cast<long>(whole));
      return true;
    case kPdbBytes:
      if (!ToWhole(v, 0, 255, &whole)) {
        *reason = "u8 expects whole numbers from 0 to 255";
        return false;
      }
      bytes->push_back(static_cast<char>(whole));
      return true;
    case kPdbFloat32:
      if (!ToReal(v, &real)) {
        *reason = "float32 expects numbers";
        return false;
      }
      // The range check keeps the conversion to float from overflowing; 1e39 fails, while
      // precision loss within range is accepted.
      if (std::fabs(real) > FLT_MAX) {
        *reason = "float32 value out of range";
        return false;
      }
      AppendFloat32(bytes, real);
      return true;
    case kPdbFloat64:
      if (!ToReal(v, &real)) {
        *reason = "float64 expects numbers";
        return false;
      }
      AppendFloat64(bytes, real);
      return true;
    default:
      *reason = "not a numeric type";
      return false;
  }
}

// One struct element: a JSON array with one entry per field (an array of N
// whole numbers for a u8xN field).
bool AppendStructElement(const std::vector<pdb_format::StructField>& fields, const Json& element,
                         std::size_t index, std::string* bytes, std::string* reason) {
  // Elements are numbered from 1 in messages.
  const std::string name = "struct element " + std::to_string(index + 1);
  if (!element.is_array()) {
    *reason = name + " is not an array";
    return false;
  }
  if (element.size() != fields.size()) {
    *reason = name + " has " + std::to_string(element.size()) + " values, the layout has " +
              std::to_string(fields.size()) + " fields";
    return false;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const pdb_format::StructField& field = fields[i];
    const Json& v = element[i];
    std::string why;
    bool ok = true;
    switch (field.kind) {
      case pdb_format::StructField::kI16:
        ok = AppendScalar(kPdbInt16, v, bytes, &why);
        break;
      case pdb_format::StructField::kI32:
        ok = AppendScalar(kPdbInt32, v, bytes, &why);
        break;
      case pdb_format::StructField::kF32:
        ok = AppendScalar(kPdbFloat32, v, bytes, &why);
        break;
      case pdb_format::StructField::kF64:
        ok = AppendScalar(kPdbFloat64, v, bytes, &why);
        break;
      case pdb_format::StructField::kU8:
        ok = AppendScalar(kPdbBytes, v, bytes, &why);
        break;
      case pdb_format::StructField::kU8Array:
        // The inner array must have exactly field.length entries, each a whole number from 0 to
        // 255.
        if (!v.is_array() || v.size() != static_cast<std::size_t>(field.length)) {
          why = "u8x" + std::to_string(field.length) + " expects an array of " +
                std::to_string(field.length) + " bytes";
          ok = false;
        } else {
          for (const Json& b : v) {
            if (!AppendScalar(kPdbBytes, b, bytes, &why)) {
              ok = false;
              break;
            }
          }
        }
        break;
    }
    // Fields before the failing one are already appended to bytes. The message reads, for example,
    // "struct element 2, field 3: u8 expects whole numbers from 0 to 255".
    if (!ok) {
      *reason = name + ", field " + std::to_string(i + 1) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace

// These casts truncate; the callers above check the range first.
void AppendInt16(std::string* bytes, int value) { AppendRaw(bytes, static_cast<int16_t>(value)); }
void AppendInt32(std::string* bytes, long value) { AppendRaw(bytes, static_cast<int32_t>(value)); }
void AppendFloat32(std::string* bytes, double value) {
  AppendRaw(bytes, static_cast<float>(value));
}
void AppendFloat64(std::string* bytes, double value) { AppendRaw(bytes, value); }

bool EncodeAttributeValue(int number, const Json& value, ProductAttribute* out,
                          std::string* problem, const Json** where) {
  const std::string prefix = "attribute " + std::to_string(number) + ": ";
  *where = &value;
  if (!value.is_object() || value.empty()) {
    *problem = prefix + "expects an object naming the element type, e.g. {\"int32\": [2]}";
    return false;
  }
  // out is only changed once the value is known to be a non-empty object.
  out->number = number;
  out->layout.clear();
  out->bytes.clear();

  // The member naming the type; a struct also has its "elements".
  const bool isStruct = value.contains("struct");
  // If "struct" is present, it names the type wherever it sits; otherwise the first member does.
  // The loop then refuses every other member except "elements" beside "struct", so a non-struct
  // object must have exactly one member.
  Json::const_iterator first = isStruct ? value.find("struct") : value.begin();
  const std::string typeName = first.key();
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it == first || (isStruct && it.key() == "elements")) continue;
    *problem = prefix + "unexpected field \"" + it.key() + "\" beside \"" + typeName + "\"";
    return false;
  }

  if (typeName == "text") {
    if (!first->is_string()) {
      *problem = prefix + "text expects a string";
      return false;
    }
    const std::string& text = first->get_ref<const std::string&>();
    if (text.find('\0') != std::string::npos) {
      *problem = prefix + "text must not contain a NUL character";
      return false;
    }
    if (text.size() > static_cast<std::size_t>(pdb_format::kMaxCount)) {
      *problem = prefix + "text longer than " + std::to_string(pdb_format::kMaxCount) + " bytes";
      return false;
    }
    // For text, the count is the byte length and each element is one byte.
    out->type = kPdbText;
    out->elementSize = 1;
    out->count = static_cast<int>(text.size());
    out->bytes = text;
    return true;
  }

  if (isStruct) {
    if (!first->is_string()) {
      *problem = prefix + "struct expects a field list such as \"i16 f32 u8x8\"";
      return false;
    }
    std::vector<pdb_format::StructField> fields;
    std::string reason;
    if (!pdb_format::ParseStructLayout(first->get<std::string>(), &fields, &reason)) {
      *problem = prefix + reason;
      return false;
    }
    auto elements = value.find("elements");
    if (elements == value.end() || !elements->is_array()) {
      *problem = prefix + "struct expects an \"elements\" array";
      return false;
    }
    *where = &*elements;
    if (elements->size() > static_cast<std::size_t>(pdb_format::kMaxCount)) {
      *problem = prefix + "more than " + std::to_string(pdb_format::kMaxCount) + " elements";
      return false;
    }
    for (std::size_t i = 0; i < elements->size(); ++i) {
      const Json& element = (*elements)[i];
      if (!AppendStructElement(fields, element, i, &out->bytes, &reason)) {
        if (element.is_array()) *where = &element;
        *problem = prefix + reason;
        return false;
      }
    }
    out->type = kPdbStruct;
    out->elementSize = pdb_format::StructSize(fields);
    out->count = static_cast<int>(elements->size());
    // The layout is kept as written, next to the encoded bytes.
    out->layout = first->get<std::string>();
    return true;
  }

  for (const NumericType& numeric : kNumericTypes) {
    if (typeName != numeric.name) continue;
    std::vector<const Json*> values;
    // A single scalar counts as one element: {"int16": 5} and {"int16": [5]} both give count 1 and
    // two bytes.
    if (first->is_array()) {
      *where = &*first;
      for (const Json& v : *first) values.push_back(&v);
    } else {
      values.push_back(&*first);
    }
    if (values.size() > static_cast<std::size_t>(pdb_format::kMaxCount)) {
      *problem = prefix + "more than " + std::to_string(pdb_format::kMaxCount) + " elements";
      return false;
    }
    std::string reason;
    for (const Json* v : values) {
      if (!AppendScalar(numeric.type, *v, &out->bytes, &reason)) {
        *problem = prefix + reason;
        return false;
      }
    }
    out->type = numeric.type;
    out->elementSize = pdb_format::ElementSizeOfType(numeric.type);
    out->count = static_cast<int>(values.size());
    return true;
  }

  *problem = prefix + "unknown element type \"" + typeName +
             "\" (expected text, int16, int32, float32, float64, u8 or struct)";
  return false;
}

}  // namespace qpdc
