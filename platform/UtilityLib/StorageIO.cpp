// Storage objects; kind 3 is a byte buffer that grows as bytes are appended.
#include "UtilityLib/StorageIO.h"

#include <cstring>
#include <string>

#include "UtilityLib/MemoryTracking.h"

namespace {

const int kMemoryBufferKind = 3;
const char* const kSource = "UtilityLib/StorageIO.cpp";

// The buffer lives in tracked memory, so a storage object that is never
// deleted shows up in the leak report.
class MemoryBuffer : public StorageIO {
 public:
  ~MemoryBuffer() override { MT_Free(bytes_, kSource, __LINE__); }

  int Open(const char* name, int /*mode*/) override {
    name_ = name != nullptr ? name : "";
    return 0;
  }

  long Append(const void* bytes, long count) override {
    if (count < 0 || (bytes == nullptr && count > 0)) return -1;
    if (count == 0) return 0;
    std::size_t needed = size_ + static_cast<std::size_t>(count);
    if (needed < size_) return -1;
    if (needed > capacity_) {
      // Doubling keeps appends of many small pieces linear overall.
      std::size_t capacity = capacity_ < 64 ? 64 : capacity_;
      while (capacity < needed) capacity = capacity * 2 > capacity ? capacity * 2 : needed;
      void* grown = MT_Realloc(bytes_, capacity, kSource, __LINE__);
      if (grown == nullptr) return -1;  // the old content stays as it was
      bytes_ = static_cast<unsigned char*>(grown);
      capacity_ = capacity;
    }
    std::memcpy(bytes_ + size_, bytes, static_cast<std::size_t>(count));
    size_ = needed;
    return count;
  }

  const char16_t* Text() override {
    std::size_t units = size_ / sizeof(char16_t);
    std::size_t length = 0;
    char16_t unit = 0;
    while (length < units) {
      std::memcpy(&unit, bytes_ + length * sizeof(char16_t), sizeof(unit));
      if (unit == 0) break;
      ++length;
    }
    auto* text =
        static_cast<char16_t*>(MT_Alloc((length + 1) * sizeof(char16_t), kSource, __LINE__));
    if (text == nullptr) return nullptr;
    if (length > 0) std::memcpy(text, bytes_, length * sizeof(char16_t));
    text[length] = 0;
    return text;
  }

  void ReleaseText(const char16_t* text) override {
    MT_Free(const_cast<char16_t*>(text), kSource, __LINE__);
  }

  std::size_t Size() const override { return size_; }

 private:
  std::string name_;
  unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace

StorageIO::~StorageIO() = default;

StorageIO* StorageIO::Get(int kind) {
  if (kind != kMemoryBufferKind) return nullptr;
  return new MemoryBuffer;
}
