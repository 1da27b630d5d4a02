// The in-memory index of one open product database: its records in scan
// order, their attributes, family members and model data, and a hash table
// from (class, key) to record. Built once by the file loader, then only read;
// every pointer it hands out (records, attribute values, keys, member keys,
// model data) stays valid until the index is destroyed.
//
// The index is laid out for databases of hundreds of thousands of records:
// keys, member keys and values live in one append-only arena, a record is 32
// bytes, an attribute entry 16, a member key 16, and the lookup table is an
// open-addressing array of 8-byte slots. Nothing is stored per record or per
// attribute on the heap.
#ifndef KORRIN_PRODUCTDBLIB_PRODUCTINDEX_H_
#define KORRIN_PRODUCTDBLIB_PRODUCTINDEX_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ProductDbLib/ProductDb.h"

// The record type behind the opaque PdbRecord* of the interface. Its scan
// position is its place in the index's record array.
struct PdbRecord {
  const char* key = nullptr;        // stored key bytes (not terminated) in the arena
  uint32_t firstAttribute = 0;      // into the attribute entries, sorted by number
  uint32_t attributeCount = 0;
  uint32_t firstMember = 0;         // into the member keys, in source order
  uint16_t memberCount = 0;         // at most pdb_format::kMaxMembers
  uint8_t keyLength = 0;            // as stored; may end in blanks
  uint8_t lookupKeyLength = 0;      // without the trailing blanks
  char recordClass[kPdbMaxClassLength] = {};  // as stored, zeros after it
  uint32_t model = 0;               // 1 + its place in the model table; 0: none

  std::string_view Key() const { return std::string_view(key, keyLength); }
  std::string_view Class() const;
};
static_assert(sizeof(PdbRecord) == 32, "a record stays 32 bytes");

namespace pdb_index {

// One attribute value: count elements of elementSize bytes at data (8-byte
// aligned unless the value is text).
class Attribute {
 public:
  Attribute() = default;
  Attribute(int32_t number, PdbType type, int elementSize, int count, const unsigned char* data)
      : data_(data),
        number_(number),
        count_(static_cast<uint16_t>(count)),
        sizeAndType_(static_cast<uint16_t>(elementSize | (static_cast<int>(type) << kTypeShift))) {}

  int32_t number() const { return number_; }
  PdbType type() const { return static_cast<PdbType>(sizeAndType_ >> kTypeShift); }
  int32_t elementSize() const { return sizeAndType_ & kSizeMask; }
  int32_t count() const { return count_; }
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return static_cast<std::size_t>(elementSize()) * count_; }

 private:
  // Element sizes up to 4096 take 13 bits; the type the 3 above them.
  static constexpr int kTypeShift = 13;
  static constexpr uint16_t kSizeMask = (1u << kTypeShift) - 1;

  const unsigned char* data_ = nullptr;
  int32_t number_ = 0;
  uint16_t count_ = 0;  // at most pdb_format::kMaxCount
  uint16_t sizeAndType_ = 0;
};
static_assert(sizeof(Attribute) == 16, "an attribute entry stays 16 bytes");

// Append-only storage for keys and values, in large blocks.
class ByteArena {
 public:
  // A copy of size bytes of data, aligned to 8 when aligned is set; never
  // null (an empty value gets a valid, empty place).
  const unsigned char* Store(const void* data, std::size_t size, bool aligned);

 private:
  static constexpr std::size_t kBlockSize = 256 * 1024;
  std::vector<std::unique_ptr<uint64_t[]>> blocks_;
  unsigned char* current_ = nullptr;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
};

// Model data of a record of class CID_XQMODEL.
struct Model {
  const unsigned char* data;
  std::size_t size;
};

class ProductIndex {
 public:
  ProductIndex() = default;
  ProductIndex(const ProductIndex&) = delete;
  ProductIndex& operator=(const ProductIndex&) = delete;

  // --- building (loader only) ---
  // Expected numbers of records, attributes and member keys; reserves room
  // so that the arrays are not copied while they grow.
  void Reserve(std::size_t records, std::size_t attributes, std::size_t members);
  // Appends a record (class of 1 to kPdbMaxClassLength bytes, key of 1 to
  // kPdbMaxKeyLength bytes; the loader checks both).
  void AddRecord(std::string_view recordClass, std::string_view key);
  // Puts the records into the order of the given sort keys (one per record,
  // unique), for files whose rows do not arrive in scan order. Before any
  // attribute, member or model is added.
  void SortRecords(const std::vector<long long>& sortKeys);
  // Builds the lookup table. False with the duplicate's description when two
  // records share class and key (trailing blanks of keys do not count).
  bool BuildLookup(std::string* duplicate);
  // Attribute entries and member keys arrive grouped by record, in order
  // (the loader sorts them when the file does not): AppendAttribute and
  // AppendMember add to the record at position, which must not be before
  // the position of the previous call.
  void AppendAttribute(uint32_t position, const Attribute& attribute);
  void AppendMember(uint32_t position, std::string_view memberKey);
  // Forget the attributes or members added so far (their bytes stay in the
  // arena), before they are added again in order.
  void ClearAttributes();
  void ClearMembers();
  // Gives the record at position the model data; false when it has some.
  bool SetModel(uint32_t position, const unsigned char* data, std::size_t size);
  ByteArena& arena() { return arena_; }
  PdbRecord& MutableRecord(uint32_t position) { return records_[position]; }

  // --- reading ---
  std::size_t size() const { return records_.size(); }
  PdbRecord* RecordAt(std::size_t position) {
    return position < records_.size() ? &records_[position] : nullptr;
  }
  // The scan position of a record of this index.
  std::size_t PositionOf(const PdbRecord* record) const {
    return static_cast<std::size_t>(record - records_.data());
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
  const std::string_view* MembersOf(const PdbRecord& record) const {
    return members_.data() + record.firstMember;
  }
  const Model* ModelOf(const PdbRecord& record) const {
    return record.model == 0 ? nullptr : &models_[record.model - 1];
  }

 private:
  bool SameId(const PdbRecord& record, std::string_view recordClass, std::string_view key) const;

  std::vector<PdbRecord> records_;
  std::vector<Attribute> attributes_;
  std::vector<std::string_view> members_;
  std::vector<Model> models_;
  // Open addressing, linear probing: each slot holds the upper 32 bits of
  // the id's hash and 1 + the record's position (0: empty slot).
  std::vector<uint64_t> lookup_;
  ByteArena arena_;
};

}  // namespace pdb_index

#endif  // KORRIN_PRODUCTDBLIB_PRODUCTINDEX_H_
