/*
 * Builds and queries the record index: records are appended with keys stored in the arena,
 * optionally reordered, and then hashed by their trimmed (class, key) id; after that, attributes,
 * members and models are attached by position. Find hashes the same id form as BuildLookup, so
 * both must trim the same way and join class and key with one NUL. Each record's attributes and
 * members are one contiguous slice of a shared vector, whose start is set by the first append to
 * that record. Arena blocks are separate heap arrays, so the bytes they hold stay put as more
 * blocks are added.
 */
#include "ProductDbLib/ProductIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>

#include "ProductDbLib/ProductDbFormat.h"

// strnlen stops at the first zero or at the end of the fixed array, so a class that fills all
// kPdbMaxClassLength bytes without a terminator is still read correctly.
std::string_view PdbRecord::Class() const {
  return std::string_view(recordClass, strnlen(recordClass, sizeof(recordClass)));
}

namespace pdb_index {
namespace {

// The id that names a record: class and key without trailing blanks, a NUL
// between them (neither may contain one).
constexpr std::size_t kMaxIdLength = kPdbMaxClassLength + 1 + kPdbMaxKeyLength;

// Drops the trailing blanks counted by pdb_format::TrimmedLength, giving the form used for ids and
// comparisons.
std::string_view Trimmed(std::string_view text) {
  return text.substr(0, pdb_format::TrimmedLength(text.data(), text.size()));
}

// Writes the id into out (kMaxIdLength bytes) and returns its hash.
uint64_t IdHash(std::string_view recordClass, std::string_view key, char* out,
                std::size_t* length) {
  // The caller must give out room for kMaxIdLength bytes. For example, class "AB" and key "X1"
  // give the five bytes A, B, NUL, X, 1 with length 5.
  std::memcpy(out, recordClass.data(), recordClass.size());
  out[recordClass.size()] = '\0';
  std::memcpy(out + recordClass.size() + 1, key.data(), key.size());
  *length = recordClass.size() + 1 + key.size();
  // The NUL separator is part of the hashed bytes, so ("AB", "C") and ("A", "BC") give different
  // ids.
  return std::hash<std::string_view>()(std::string_view(out, *length));
}

// The lower 32 bits of a slot hold the position plus one, so only the upper half of the hash is
// kept as the tag.
uint64_t SlotTag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }

}  // namespace

const unsigned char* ByteArena::Store(const void* data, std::size_t size, bool aligned) {
  // This rounds up to a multiple of 8; for example, 13 becomes 16. Blocks are uint64_t arrays, so
  // their starts are 8-aligned and every aligned place is too.
  if (aligned) used_ = (used_ + 7) & ~static_cast<std::size_t>(7);
  unsigned char* place;
  // The threshold is 64 KiB. A 100000-byte value gets 12500 uint64_t, exactly its size, and used_
  // of the current block does not change.
  if (size > kBlockSize / 4) {
    // Large values get a block of their own; the current block stays open.
    blocks_.emplace_back(new uint64_t[(size + 7) / 8]);
    place = reinterpret_cast<unsigned char*>(blocks_.back().get());
  } else {
    // current_ is null and capacity_ is 0 before the first store. Testing used_ > capacity_ first
    // keeps capacity_ - used_ from wrapping, and a size of 0 still gets a real place this way.
    if (current_ == nullptr || used_ > capacity_ || capacity_ - used_ < size) {
      blocks_.emplace_back(new uint64_t[kBlockSize / 8]);
      current_ = reinterpret_cast<unsigned char*>(blocks_.back().get());
      used_ = 0;
      capacity_ = kBlockSize;
    }
    place = current_ + used_;
    used_ += size;
  }
  // Empty values may come with a null data pointer, such as an empty blob, so the copy is skipped.
  if (size > 0) std::memcpy(place, data, size);
  return place;
}

void ProductIndex::Reserve(std::size_t records, std::size_t attributes, std::size_t members) {
  records_.reserve(records);
  attributes_.reserve(attributes);
  members_.reserve(members);
}

void ProductIndex::AddRecord(std::string_view recordClass, std::string_view key) {
  PdbRecord record;
  // Keys are text and need no alignment. The stored bytes keep their trailing blanks for Key(),
  // while lookupKeyLength holds the trimmed length used by lookups.
  record.key = reinterpret_cast<const char*>(arena_.Store(key.data(), key.size(), false));
  record.keyLength = static_cast<uint8_t>(key.size());
  record.lookupKeyLength = static_cast<uint8_t>(Trimmed(key).size());
  // The rest of recordClass stays zero from its initializer, and Class() relies on that.
  std::memcpy(record.recordClass, recordClass.data(),
              std::min(recordClass.size(), sizeof(record.recordClass)));
  records_.push_back(record);
}

// This sorts a permutation of the original positions and then gathers the records into it. For
// example, sortKeys {30, 10, 20} give order {1, 2, 0}. Because the keys are unique, the
// instability of std::sort cannot change the result.
void ProductIndex::SortRecords(const std::vector<long long>& sortKeys) {
  std::vector<uint32_t> order(records_.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&sortKeys](uint32_t a, uint32_t b) { return sortKeys[a] < sortKeys[b]; });
  std::vector<PdbRecord> sorted;
  sorted.reserve(records_.size());
  for (uint32_t position : order) sorted.push_back(records_[position]);
  records_.swap(sorted);
}

bool ProductIndex::SameId(const PdbRecord& record, std::string_view recordClass,
                          std::string_view key) const {
  // Callers pass class and key already trimmed. The stored class is trimmed here, and the stored
  // key is read at its lookup length.
  return std::string_view(record.key, record.lookupKeyLength) == key &&
         Trimmed(record.Class()) == recordClass;
}

// The table size is a power of two, at least 16 and at least twice the record count; for example,
// 100 records give 256 slots. This keeps the mask valid and guarantees an empty slot, so every
// probe ends.
bool ProductIndex::BuildLookup(std::string* duplicate) {
  // At most half full, so that probe runs stay short.
  std::size_t slots = 16;
  while (slots < records_.size() * 2) slots *= 2;
  lookup_.assign(slots, 0);
  const std::size_t mask = slots - 1;
  char id[kMaxIdLength];
  for (std::size_t position = 0; position < records_.size(); ++position) {
    const PdbRecord& record = records_[position];
    const std::string_view recordClass = Trimmed(record.Class());
    const std::string_view key(record.key, record.lookupKeyLength);
    std::size_t length = 0;
    const uint64_t hash = IdHash(recordClass, key, id, &length);
    std::size_t slot = hash & mask;
    for (; lookup_[slot] != 0; slot = (slot + 1) & mask) {
      const uint64_t entry = lookup_[slot];
      // Equal tags can still come from different ids, so the full comparison separates a true
      // duplicate from a hash collision.
      if (SlotTag(entry) == SlotTag(hash) &&
          SameId(records_[(entry & 0xFFFFFFFFu) - 1], recordClass, key)) {
        *duplicate =
            "(" + std::string(record.Class()) + "):" + std::string(key.data(), key.size());
        return false;
      }
    }
    // Adding one keeps 0 free to mark an empty slot.
    lookup_[slot] = SlotTag(hash) | (position + 1);
  }
  return true;
}

void ProductIndex::AppendAttribute(uint32_t position, const Attribute& attribute) {
  PdbRecord& record = records_[position];
  // The range starts at the first append. It is only contiguous when the calls for one record are
  // not interleaved with those of another.
  if (record.attributeCount == 0) record.firstAttribute = static_cast<uint32_t>(attributes_.size());
  ++record.attributeCount;
  attributes_.push_back(attribute);
}

void ProductIndex::AppendMember(uint32_t position, std::string_view memberKey) {
  PdbRecord& record = records_[position];
  // This follows the same rule as AppendAttribute: the first member fixes the start, and later
  // ones extend a contiguous run.
  if (record.memberCount == 0) record.firstMember = static_cast<uint32_t>(members_.size());
  ++record.memberCount;
  members_.push_back(memberKey);
}

void ProductIndex::ClearAttributes() {
  attributes_.clear();
  // This resets every record's range so that re-adding in order starts from index 0 again.
  for (PdbRecord& record : records_) record.firstAttribute = record.attributeCount = 0;
}

void ProductIndex::ClearMembers() {
  members_.clear();
  for (PdbRecord& record : records_) {
    record.firstMember = 0;
    record.memberCount = 0;
  }
}

bool ProductIndex::SetModel(uint32_t position, const unsigned char* data, std::size_t size) {
  PdbRecord& record = records_[position];
  // model 0 means none. The stored value is the 1-based index into models_, which ModelOf undoes.
  if (record.model != 0) return false;
  models_.push_back(Model{data, size});
  record.model = static_cast<uint32_t>(models_.size());
  return true;
}

PdbRecord* ProductIndex::Find(const char* recordClass, const char* key) {
  // An empty lookup_ means BuildLookup has not run, and the mask below would be meaningless.
  if (recordClass == nullptr || key == nullptr || lookup_.empty()) return nullptr;
  // Longer texts cannot name a record; bounded reads keep a padded key from
  // a fixed-width field cheap.
  const std::size_t classLength = pdb_format::TrimmedLength(recordClass, strnlen(recordClass, 64));
  const std::size_t keyLength = pdb_format::TrimmedLength(key, strnlen(key, 256));
  if (classLength > static_cast<std::size_t>(kPdbMaxClassLength) ||
      keyLength > static_cast<std::size_t>(kPdbMaxKeyLength)) {
    return nullptr;
  }
  const std::string_view wantedClass(recordClass, classLength);
  const std::string_view wantedKey(key, keyLength);
  char id[kMaxIdLength];
  std::size_t length = 0;
  const uint64_t hash = IdHash(wantedClass, wantedKey, id, &length);
  const std::size_t mask = lookup_.size() - 1;
  // The table is at most half full, so this probe reaches an empty slot and stops.
  for (std::size_t slot = hash & mask; lookup_[slot] != 0; slot = (slot + 1) & mask) {
    const uint64_t entry = lookup_[slot];
    // A tag mismatch is skipped without reading the record.
    if (SlotTag(entry) != SlotTag(hash)) continue;
    PdbRecord& record = records_[(entry & 0xFFFFFFFFu) - 1];
    if (SameId(record, wantedClass, wantedKey)) return &record;
  }
  return nullptr;
}

bool ProductIndex::Contains(const PdbRecord* record) const {
  if (record == nullptr || records_.empty()) return false;
  // std::less and std::less_equal give a total order even for pointers outside the array, so an
  // arbitrary pointer can be range-checked.
  std::less_equal<const PdbRecord*> le;
  std::less<const PdbRecord*> lt;
  const PdbRecord* first = records_.data();
  const PdbRecord* end = first + records_.size();
  if (!le(first, record) || !lt(record, end)) return false;
  // A pointer inside the array but not at an element's start is not a record.
  const auto offset = reinterpret_cast<uintptr_t>(record) - reinterpret_cast<uintptr_t>(first);
  // For example, first plus 40 bytes gives offset 40, and 40 % 32 is 8, so it is rejected.
  return offset % sizeof(PdbRecord) == 0;
}

// This is a binary search within the record's slice, so that slice must be sorted by number. A
// record with no attributes gives first == last and returns null.
const Attribute* ProductIndex::FindAttribute(const PdbRecord& record, int number) const {
  const Attribute* first = attributes_.data() + record.firstAttribute;
  const Attribute* last = first + record.attributeCount;
  const Attribute* it = std::lower_bound(
      first, last, number, [](const Attribute& a, int n) { return a.number() < n; });
  return (it != last && it->number() == number) ? it : nullptr;
}

}  // namespace pdb_index
