// The product database file format, shared by the reader (ProductDbLib) and
// the compiler (tools/qpdc): the SQLite schema, the format marker and the
// element types with their sizes. Header-only, so that the compiler does not
// link the reader. docs/product-database.md describes the format in prose.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTDBFORMAT_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTDBFORMAT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"

namespace pdb_format {

// Rows of the meta table that mark a product database.
constexpr const char* kFormatName = "korrin-qpd";
constexpr int kFormatVersion = 1;

// The whole schema. Record ids give the stable scan order; the model table
// holds the data of model records (class "QMD").
constexpr const char* kSchemaSql =
    "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE records(id INTEGER PRIMARY KEY, class TEXT NOT NULL,"
    " key TEXT NOT NULL);"
    "CREATE TABLE attributes(record_id INTEGER NOT NULL, number INTEGER NOT NULL,"
    " type INTEGER NOT NULL, element_size INTEGER NOT NULL, count INTEGER NOT NULL,"
    " layout TEXT, value BLOB NOT NULL, PRIMARY KEY(record_id, number));"
    "CREATE TABLE members(family_id INTEGER NOT NULL, position INTEGER NOT NULL,"
    " member_key TEXT NOT NULL, PRIMARY KEY(family_id, position));"
    "CREATE TABLE models(record_id INTEGER PRIMARY KEY, data BLOB NOT NULL);";

// Limits every file obeys.
constexpr int kMaxCount = 32767;       // elements of one attribute (16-bit count)
constexpr int kMaxElementSize = 4096;  // bytes of one element
constexpr int kMaxMembers = 32767;     // members of one family
constexpr long long kMaxModelSize = 256LL * 1024 * 1024;
// Bytes of a whole file: opening loads it into memory (somewhat less than
// its size), so a larger file is refused before SQLite reads it. Five times
// the largest database measured (100,000 families, 200 MiB).
constexpr long long kMaxFileSize = 1024LL * 1024 * 1024;

// Size in bytes of one element of a non-struct type; 0 for kPdbStruct and for
// values that name no type.
inline int ElementSizeOfType(int type) {
  switch (type) {
    case kPdbText:
      return 1;
    case kPdbInt16:
      return 2;
    case kPdbInt32:
      return 4;
    case kPdbFloat32:
      return 4;
    case kPdbFloat64:
      return 8;
    case kPdbBytes:
      return 1;
    default:
      return 0;
  }
}

// One field of a struct layout: its size in bytes and, for u8xN, N.
struct StructField {
  enum Kind { kI16, kI32, kF32, kF64, kU8, kU8Array };
  Kind kind;
  int size;    // bytes
  int length;  // bytes of a u8xN field; 1 otherwise
};

// Parses a struct layout ("i16 i16 i16 f32 f32 f32 f32": fields i16, i32, f32,
// f64, u8 and u8xN separated by blanks). Returns false with a short reason
// for an empty layout, an unknown field or an element above kMaxElementSize.
inline bool ParseStructLayout(const std::string& layout, std::vector<StructField>* fields,
                              std::string* reason) {
  fields->clear();
  long long total = 0;
  std::size_t pos = 0;
  while (pos < layout.size()) {
    if (layout[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = layout.find(' ', pos);
    if (end == std::string::npos) end = layout.size();
    const std::string word = layout.substr(pos, end - pos);
    pos = end;
    StructField field{StructField::kU8, 1, 1};
    if (word == "i16") {
      field = {StructField::kI16, 2, 1};
    } else if (word == "i32") {
      field = {StructField::kI32, 4, 1};
    } else if (word == "f32") {
      field = {StructField::kF32, 4, 1};
    } else if (word == "f64") {
      field = {StructField::kF64, 8, 1};
    } else if (word == "u8") {
      field = {StructField::kU8, 1, 1};
    } else if (word.size() > 3 && word.compare(0, 3, "u8x") == 0 &&
               word.find_first_not_of("0123456789", 3) == std::string::npos && word.size() <= 8 &&
               word[3] != '0') {
      const int n = std::stoi(word.substr(3));
      field = {StructField::kU8Array, n, n};
    } else {
      *reason = "unknown struct field \"" + word + "\"";
      return false;
    }
    total += field.size;
    if (total > kMaxElementSize) {
      *reason = "struct element larger than " + std::to_string(kMaxElementSize) + " bytes";
      return false;
    }
    fields->push_back(field);
  }
  if (fields->empty()) {
    *reason = "empty struct layout";
    return false;
  }
  return true;
}

// Bytes of one element of a parsed layout.
inline int StructSize(const std::vector<StructField>& fields) {
  int size = 0;
  for (const StructField& f : fields) size += f.size;
  return size;
}

// Key comparison ignores trailing blanks: keys read from fixed-width fields
// arrive padded. Returns the length of text without them.
inline std::size_t TrimmedLength(const char* text, std::size_t length) {
  while (length > 0 && text[length - 1] == ' ') --length;
  return length;
}

}  // namespace pdb_format

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTDBFORMAT_H_
