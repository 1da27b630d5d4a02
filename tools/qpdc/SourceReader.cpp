/*
 * Reads one JSON product source into ProductRecords appended to a shared set. ReadProductSource
 * parses the text with LocatedJson, checks the root fields and format, then hands each entry of
 * "records" to ReadRecord. ReadRecord validates the fields, encodes attributes through
 * EncodeAttributeValue and loads model data through ReadModel. SourceContext turns any rejection
 * into "name:line: problem", using the line of the offending node or a fallback line from its
 * nearest located container. Reading stops at the first problem.
 */
#include "qpdc/SourceReader.h"

#include <cstdint>
#include <set>

#include "ProductDbLib/ProductDbFormat.h"
#include "UtilityLib/WholeFile.h"
#include "qpdc/AttributeEncoder.h"
#include "qpdc/JsonLocator.h"

namespace qpdc {
namespace {

// Reports problems of one document with its name and the line of a node.
class SourceContext {
 public:
  // Holds references to the name and the LocatedJson, so it must not outlive them;
  // ReadProductSource keeps all three in one stack frame.
  SourceContext(const std::string& name, const LocatedJson& json, std::string* error)
      : name_(name), json_(json), error_(error) {}

  // Always returns false, so callers can write return ctx.Fail(...).
  bool Fail(const Json& node, int fallbackLine, const std::string& problem) const {
    *error_ = Where(node, fallbackLine) + ": " + problem;
    return false;
  }
  std::string Where(const Json& node, int fallbackLine) const {
    return name_ + ":" + std::to_string(json_.LineOf(node, fallbackLine));
  }
  int LineOf(const Json& node, int fallbackLine) const { return json_.LineOf(node, fallbackLine); }

 private:
  const std::string& name_;
  const LocatedJson& json_;
  std::string* error_;
};

// Bytes from 0x80 up pass, so UTF-8 text is accepted; tab and newline count as control characters.
bool HasControlCharacter(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// "1150" -> 1150; digits only, no leading zero, at most INT32_MAX.
bool ParseAttributeNumber(const std::string& text, int* number) {
  // Ten digits still fit in long long, so the loop cannot overflow. Refusing a leading zero also
  // refuses "0", and it stops "01" and "1" from naming the same attribute.
  if (text.empty() || text.size() > 10 || text[0] == '0') return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > INT32_MAX) return false;
  *number = static_cast<int>(value);
  return true;
}

bool ReadModel(const SourceContext& ctx, const Json& model, int line, const std::string& baseDir,
               ProductRecord* record) {
  // The class is read before the model, so this check can rely on recordClass.
  if (record->recordClass != CID_XQMODEL) {
    return ctx.Fail(model, line, "model data is only allowed on records of class " CID_XQMODEL);
  }
  if (!model.is_object() || model.size() != 1) {
    return ctx.Fail(model, line,
                    "model expects an object with one of \"text\", \"base64\" or \"file\"");
  }
  // With exactly one member, begin() is that member, and its name selects the form.
  const std::string kind = model.begin().key();
  const Json& value = model.begin().value();
  if (!value.is_string()) return ctx.Fail(model, line, "model " + kind + " expects a string");
  const std::string& text = value.get_ref<const std::string&>();
  if (kind == "text") {
    record->model = text;
  } else if (kind == "base64") {
    if (!DecodeBase64(text, &record->model)) {
      return ctx.Fail(model, line, "model base64 is not valid base64");
    }
  } else if (kind == "file") {
    // A relative path resolves against the source file's directory. An absolute path, an empty
    // one, or a source without a directory is used as given.
    const std::string path =
        (text.empty() || text[0] == '/' || baseDir.empty()) ? text : baseDir + "/" + text;
    // A model text is at most kMaxModelSize bytes; a device or a pipe is
    // refused before it is read.
    std::string problem;
    if (!ReadWholeRegularFile(path, static_cast<std::size_t>(pdb_format::kMaxModelSize),
                              &record->model, &problem)) {
      return ctx.Fail(model, line, "model file " + path + " " + problem);
    }
  } else {
    return ctx.Fail(model, line,
                    "unknown model form \"" + kind + "\" (expected text, base64 or file)");
  }
  // These checks run for every form; text and base64 data have no read-size limit before this
  // point.
  if (record->model.empty()) return ctx.Fail(model, line, "model data is empty");
  if (static_cast<long long>(record->model.size()) > pdb_format::kMaxModelSize) {
    return ctx.Fail(model, line, "model data larger than 256 MiB");
  }
  record->hasModel = true;
  return true;
}

bool ReadRecord(const SourceContext& ctx, const Json& node, int parentLine,
                const std::string& baseDir, ProductRecord* record) {
  if (!node.is_object()) return ctx.Fail(node, parentLine, "a record must be an object");
  const int line = ctx.LineOf(node, parentLine);
  // origin is set before validation, so every record pushed later carries its file and line.
  record->origin = ctx.Where(node, parentLine);

  // Unknown fields are rejected before any required field is checked, so a misspelled name is
  // reported as unknown rather than as a missing field.
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& field = it.key();
    if (field != "class" && field != "key" && field != "attributes" && field != "members" &&
        field != "model" && field != "comment") {
      return ctx.Fail(node, line, "unknown record field \"" + field + "\"");
    }
  }
  std::string reason;
  auto cls = node.find("class");
  if (cls == node.end() || !cls->is_string()) {
    return ctx.Fail(node, line, "record needs a \"class\" text");
  }
  record->recordClass = cls->get<std::string>();
  if (!CheckClassText(record->recordClass, &reason)) return ctx.Fail(node, line, reason);
  auto key = node.find("key");
  if (key == node.end() || !key->is_string()) {
    return ctx.Fail(node, line, "record needs a \"key\" text");
  }
  record->key = key->get<std::string>();
  if (!CheckKeyText(record->key, &reason)) return ctx.Fail(node, line, reason);

  auto attributes = node.find("attributes");
  if (attributes != node.end()) {
    if (!attributes->is_object()) {
      return ctx.Fail(*attributes, line, "\"attributes\" must be an object");
    }
    // Attribute numbers stay unique within a record. The parser refuses repeated member names and
    // ParseAttributeNumber refuses leading zeros, so no two keys yield one number.
    const int attributesLine = ctx.LineOf(*attributes, line);
    for (auto it = attributes->begin(); it != attributes->end(); ++it) {
      int number = 0;
      if (!ParseAttributeNumber(it.key(), &number)) {
        return ctx.Fail(*attributes, line,
                        "attribute numbers must be positive integers, not \"" + it.key() + "\"");
      }
      ProductAttribute attribute;
      std::string problem;
      // where starts at the value, so a failure the encoder does not narrow down still points at
      // it. For scalar values, the fallback is the attributes object's line.
      const Json* where = &it.value();
      if (!EncodeAttributeValue(number, it.value(), &attribute, &problem, &where)) {
        return ctx.Fail(*where, ctx.LineOf(it.value(), attributesLine), problem);
      }
      record->attributes.push_back(std::move(attribute));
    }
  }

  auto members = node.find("members");
  if (members != node.end()) {
    if (!members->is_array()) return ctx.Fail(*members, line, "\"members\" must be an array");
    if (members->size() > static_cast<std::size_t>(pdb_format::kMaxMembers)) {
      return ctx.Fail(*members, line, "too many members");
    }
    std::set<std::string> seen;
    for (const Json& member : *members) {
      if (!member.is_string()) return ctx.Fail(*members, line, "members must be key texts");
      const std::string memberKey = member.get<std::string>();
      if (!CheckKeyText(memberKey, &reason)) return ctx.Fail(*members, line, "member " + reason);
      // Duplicates are judged on the trimmed key, matching the identity used by CheckProductSet,
      // but the key is stored as written.
      const std::string trimmed =
          memberKey.substr(0, pdb_format::TrimmedLength(memberKey.data(), memberKey.size()));
      if (!seen.insert(trimmed).second) {
        return ctx.Fail(*members, line, "member \"" + trimmed + "\" listed twice");
      }
      record->members.push_back(memberKey);
    }
  }

  auto model = node.find("model");
  if (model != node.end() && !ReadModel(ctx, *model, line, baseDir, record)) return false;

  // The comment is only type-checked; its text is not kept.
  auto comment = node.find("comment");
  if (comment != node.end() && !comment->is_string()) {
    return ctx.Fail(node, line, "\"comment\" must be a text");
  }
  return true;
}

}  // namespace

// Blanks are refused anywhere in a class, whereas keys may contain them.
bool CheckClassText(const std::string& recordClass, std::string* reason) {
  if (recordClass.empty()) {
    *reason = "class is empty";
  } else if (recordClass.size() > static_cast<std::size_t>(kPdbMaxClassLength)) {
    *reason = "class \"" + recordClass + "\" is longer than " + std::to_string(kPdbMaxClassLength) +
              " bytes";
  } else if (HasControlCharacter(recordClass) || recordClass.find(' ') != std::string::npos) {
    *reason = "class \"" + recordClass + "\" contains a blank or control character";
  } else {
    return true;
  }
  return false;
}

bool CheckKeyText(const std::string& key, std::string* reason) {
  // A key made only of trimmed characters counts as empty. The length limit applies to the
  // untrimmed text.
  if (pdb_format::TrimmedLength(key.data(), key.size()) == 0) {
    *reason = "key is empty";
  } else if (key.size() > static_cast<std::size_t>(kPdbMaxKeyLength)) {
    *reason = "key \"" + key + "\" is longer than " + std::to_string(kPdbMaxKeyLength) + " bytes";
  } else if (HasControlCharacter(key)) {
    *reason = "key contains a control character";
  } else {
    return true;
  }
  return false;
}

bool DecodeBase64(const std::string& text, std::string* bytes) {
  bytes->clear();
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == '=') --length;
  // At most two '=' are accepted, and only when the text length is a multiple of 4; unpadded text
  // of any length is accepted. For example, "TWE=" leaves three sextets to decode.
  if (text.size() - length > 2 || (text.size() % 4 != 0 && length != text.size())) return false;
  uint32_t buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = text[i];
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      return false;
    // Each character adds 6 bits, and whenever 8 are pending the top 8 become a byte; at most 13
    // bits are ever pending, so the bits shifted out are already used. Three sextets (18 bits)
    // give two bytes and leave 2 bits, which the final check accepts.
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes->push_back(static_cast<char>((buffer >> bits) & 0xff));
    }
  }
  return bits < 6;  // one leftover sextet cannot end a valid encoding
}

bool ReadProductSource(const std::string& name, const std::string& text, const std::string& baseDir,
                       ProductSet* records, std::string* error) {
  LocatedJson json;
  int line = 0;
  std::string problem;
  // Syntax and duplicate-name errors come from the parse itself, before a SourceContext exists.
  if (!json.Parse(text, &line, &problem)) {
    *error = name + ":" + std::to_string(line) + ": " + problem;
    return false;
  }
  SourceContext ctx(name, json, error);
  const Json& root = json.root();
  if (!root.is_object()) return ctx.Fail(root, 1, "a source must be a JSON object");
  const int rootLine = ctx.LineOf(root, 1);
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() != "format" && it.key() != "records" && it.key() != "comment") {
      return ctx.Fail(root, rootLine, "unknown field \"" + it.key() + "\"");
    }
  }
  auto format = root.find("format");
  if (format == root.end() || !format->is_string() || format->get<std::string>() != kSourceFormat) {
    return ctx.Fail(root, rootLine, std::string("\"format\" must be \"") + kSourceFormat + "\"");
  }
  auto list = root.find("records");
  if (list == root.end() || !list->is_array()) {
    return ctx.Fail(root, rootLine, "\"records\" must be an array");
  }
  const int listLine = ctx.LineOf(*list, rootLine);
  // Records are appended to the caller's set, which merges sources. A failing record is not
  // pushed, but the earlier records from this text already have been.
  for (const Json& node : *list) {
    ProductRecord record;
    if (!ReadRecord(ctx, node, listLine, baseDir, &record)) return false;
    records->push_back(std::move(record));
  }
  return true;
}

}  // namespace qpdc
