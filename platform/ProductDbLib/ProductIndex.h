// The in-memory index of one open product database: its records in scan
// order, their attributes, family members and model data, and a hash table
// from (class, key) to record. Built once by the file loader, then only read;
// every pointer it hands out (records, attribute values, model data) stays
// valid until the index is destroyed.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTINDEX_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTINDEX_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ProductDbLib/ProductDb.h"

namespace pdb_index {

// One attribute value. data holds elementSize * count bytes, aligned to 8.
struct Attribute {
  uint32_t record = 0;  // position of the owning record
  int32_t number = 0;
  PdbType type = kPdbText;
  int32_t elementSize = 1;
  int32_t count = 0;
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

}  // namespace pdb_index

// The record type behind the opaque PdbRecord* of the interface.
struct PdbRecord {
  std::string recordClass;
  std::string key;        // as stored; may carry trailing blanks
  std::string lookupId;   // class, NUL, key without trailing blanks
  uint32_t position = 0;  // scan order
  uint32_t firstAttribute = 0;
  uint32_t attributeCount = 0;
  std::vector<std::string> members;
  const unsigned char* model = nullptr;
  std::size_t modelSize = 0;
};

namespace pdb_index {

// Append-only storage for value bytes; every block is 8-byte aligned.
class ByteArena {
 public:
  // A copy of size bytes of data; never null (an empty value gets a valid,
  // empty place).
  const unsigned char* Store(const void* data, std::size_t size);

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<uint64_t[]>> blocks_;
  unsigned char* current_ = nullptr;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
};

class ProductIndex {
 public:
  ProductIndex() = default;
  ProductIndex(const ProductIndex&) = delete;
  ProductIndex& operator=(const ProductIndex&) = delete;

  // --- building (loader only), in this order ---
  void AddRecord(std::string recordClass, std::string key);
  // Builds the lookup table. False with the duplicate's description when two
  // records share class and key (trailing blanks of keys do not count).
  bool BuildLookup(std::string* duplicate);
  // attributes sorted by (record, number), numbers unique per record.
  void SetAttributes(std::vector<Attribute> attributes);
  ByteArena& arena() { return arena_; }
  PdbRecord& MutableRecord(uint32_t position) { return records_[position]; }

  // --- reading ---
  std::size_t size() const { return records_.size(); }
  PdbRecord* RecordAt(std::size_t position) {
    return position < records_.size() ? &records_[position] : nullptr;
  }
  // Null when recordClass or key is null or no such record exists. Trailing
  // blanks of both texts are ignored.
  PdbRecord* Find(const char* recordClass, const char* key);
  // Whether record points at a record of this index (checked without
  // dereferencing it).
  bool Contains(const PdbRecord* record) const;
  const Attribute* FindAttribute(const PdbRecord& record, int number) const;
  const Attribute* AttributesOf(const PdbRecord& record) const {
    return attributes_.data() + record.firstAttribute;
  }

 private:
  std::vector<PdbRecord> records_;
  std::vector<Attribute> attributes_;
  std::unordered_map<std::string_view, uint32_t> lookup_;
  ByteArena arena_;
};

// The lookup id of (class, key): class, NUL, key without trailing blanks.
std::string LookupId(std::string_view recordClass, std::string_view key);

}  // namespace pdb_index

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTINDEX_H_
