#include "ProductDbLib/ProductIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "ProductDbLib/ProductDbFormat.h"

namespace pdb_index {

const unsigned char* ByteArena::Store(const void* data, std::size_t size) {
  const std::size_t rounded = (size + 7) & ~static_cast<std::size_t>(7);
  unsigned char* place;
  if (rounded > kBlockSize / 4) {
    // Large values get a block of their own; the current block stays open.
    blocks_.emplace_back(new uint64_t[rounded / 8]);
    place = reinterpret_cast<unsigned char*>(blocks_.back().get());
  } else {
    if (current_ == nullptr || capacity_ - used_ < rounded) {
      blocks_.emplace_back(new uint64_t[kBlockSize / 8]);
      current_ = reinterpret_cast<unsigned char*>(blocks_.back().get());
      used_ = 0;
      capacity_ = kBlockSize;
    }
    place = current_ + used_;
    used_ += rounded;
  }
  if (size > 0) std::memcpy(place, data, size);
  return place;
}

std::string LookupId(std::string_view recordClass, std::string_view key) {
  const std::size_t classLength = pdb_format::TrimmedLength(recordClass.data(), recordClass.size());
  const std::size_t keyLength = pdb_format::TrimmedLength(key.data(), key.size());
  std::string id;
  id.reserve(classLength + 1 + keyLength);
  id.append(recordClass.data(), classLength);
  id.push_back('\0');
  id.append(key.data(), keyLength);
  return id;
}

void ProductIndex::AddRecord(std::string recordClass, std::string key) {
  PdbRecord record;
  record.lookupId = LookupId(recordClass, key);
  record.recordClass = std::move(recordClass);
  record.key = std::move(key);
  record.position = static_cast<uint32_t>(records_.size());
  records_.push_back(std::move(record));
}

bool ProductIndex::BuildLookup(std::string* duplicate) {
  lookup_.clear();
  lookup_.reserve(records_.size());
  for (const PdbRecord& record : records_) {
    if (!lookup_.emplace(std::string_view(record.lookupId), record.position).second) {
      const std::size_t keyLength = pdb_format::TrimmedLength(record.key.data(), record.key.size());
      *duplicate = "(" + record.recordClass + "):" + record.key.substr(0, keyLength);
      return false;
    }
  }
  return true;
}

void ProductIndex::SetAttributes(std::vector<Attribute> attributes) {
  attributes_ = std::move(attributes);
  for (std::size_t i = 0; i < attributes_.size(); ++i) {
    PdbRecord& record = records_[attributes_[i].record];
    if (record.attributeCount == 0) record.firstAttribute = static_cast<uint32_t>(i);
    ++record.attributeCount;
  }
}

PdbRecord* ProductIndex::Find(const char* recordClass, const char* key) {
  if (recordClass == nullptr || key == nullptr) return nullptr;
  // Longer texts cannot name a record; bounded reads keep a padded key from
  // a fixed-width field cheap.
  const std::size_t classLength = pdb_format::TrimmedLength(recordClass, strnlen(recordClass, 64));
  const std::size_t keyLength = pdb_format::TrimmedLength(key, strnlen(key, 256));
  if (classLength > static_cast<std::size_t>(kPdbMaxClassLength) ||
      keyLength > static_cast<std::size_t>(kPdbMaxKeyLength)) {
    return nullptr;
  }
  char id[kPdbMaxClassLength + 1 + kPdbMaxKeyLength];
  std::memcpy(id, recordClass, classLength);
  id[classLength] = '\0';
  std::memcpy(id + classLength + 1, key, keyLength);
  auto it = lookup_.find(std::string_view(id, classLength + 1 + keyLength));
  return it == lookup_.end() ? nullptr : &records_[it->second];
}

bool ProductIndex::Contains(const PdbRecord* record) const {
  if (record == nullptr || records_.empty()) return false;
  std::less_equal<const PdbRecord*> le;
  std::less<const PdbRecord*> lt;
  const PdbRecord* first = records_.data();
  const PdbRecord* end = first + records_.size();
  if (!le(first, record) || !lt(record, end)) return false;
  // A pointer inside the array but not at an element's start is not a record.
  const auto offset = reinterpret_cast<uintptr_t>(record) - reinterpret_cast<uintptr_t>(first);
  return offset % sizeof(PdbRecord) == 0;
}

const Attribute* ProductIndex::FindAttribute(const PdbRecord& record, int number) const {
  const Attribute* first = attributes_.data() + record.firstAttribute;
  const Attribute* last = first + record.attributeCount;
  const Attribute* it =
      std::lower_bound(first, last, number, [](const Attribute& a, int n) { return a.number < n; });
  return (it != last && it->number == number) ? it : nullptr;
}

}  // namespace pdb_index
