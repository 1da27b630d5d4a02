// The CAD project's ductwork systems as the selection records hold them.
#ifndef KORRIN_DUCTWORKSYSTEM_H_
#define KORRIN_DUCTWORKSYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The largest ductwork system file that is read (bytes): the CAD
// project's file is far smaller, and a larger one is refused before it is
// read, like a path that is not a regular file.
const std::size_t kMaxDuctworkFileBytes = 64u * 1024 * 1024;

#pragma pack(push, 1)

// One ductwork system (136 bytes).
struct DuctworkSystem {
  int32_t ID;       // identifier; the choice value of the system and duct lists
  char Name[128];   // name shown in the lists
  int32_t TypeID;   // 0 supply, 1 extract, 2 exhaust, 3 outdoor
};

#pragma pack(pop)

// Growable sequence of DuctworkSystem entries that occupies exactly 16 bytes
// in a record, in the 32-bit and the 64-bit build alike, and needs no
// alignment: the records are byte-packed and put it at odd offsets.
//
// The entries live in one heap block owned by the sequence; the block's
// address, the count and the capacity are kept in the 16 raw bytes and read
// and written with memcpy, so no member is ever accessed through a misaligned
// pointer. Sixteen zero bytes are a valid empty sequence.
//
// The whole implementation is inline so that the front-end and the library,
// which both construct, fill and destroy these sequences, share one layout and
// one allocator (the C heap).
class DuctworkSystemList {
 public:
  DuctworkSystemList() noexcept { std::memset(raw_, 0, sizeof(raw_)); }
  ~DuctworkSystemList() { std::free(block()); }

  DuctworkSystemList(const DuctworkSystemList& other) noexcept {
    std::memset(raw_, 0, sizeof(raw_));
    assign(other);
  }
  DuctworkSystemList& operator=(const DuctworkSystemList& other) noexcept {
    if (this != &other) {
      clear();
      assign(other);
    }
    return *this;
  }

  // Number of entries.
  std::size_t size() const noexcept { return count(); }
  bool empty() const noexcept { return count() == 0; }

  // Copy of entry i (0-based); a zeroed entry when i is out of range.
  DuctworkSystem at(std::size_t i) const noexcept {
    DuctworkSystem entry;
    std::memset(&entry, 0, sizeof(entry));
    if (i < count()) std::memcpy(&entry, block() + i, sizeof(entry));
    return entry;
  }

  // Removes every entry (the block is kept for reuse).
  void clear() noexcept { set_count(0); }

  // Appends a copy of the entry. Returns false, leaving the sequence as it
  // was, when memory for a larger block is not available.
  bool push_back(const DuctworkSystem& entry) noexcept {
    uint32_t n = count();
    if (n == capacity()) {
      // The count stays far below the limit of a 32-bit size: a block of
      // 2^24 entries is already 2 GiB.
      if (n >= (1u << 24)) return false;
      uint32_t grown = n < 8 ? 8 : n * 2;
      void* bigger = std::realloc(block(), static_cast<std::size_t>(grown) * sizeof(DuctworkSystem));
      if (bigger == nullptr) return false;
      set_block(static_cast<DuctworkSystem*>(bigger));
      set_capacity(grown);
    }
    std::memcpy(block() + n, &entry, sizeof(entry));
    set_count(n + 1);
    return true;
  }

 private:
  DuctworkSystem* block() const noexcept {
    DuctworkSystem* p;
    std::memcpy(&p, raw_, sizeof(p));
    return p;
  }
  void set_block(DuctworkSystem* p) noexcept { std::memcpy(raw_, &p, sizeof(p)); }
  uint32_t count() const noexcept { return read_u32(8); }
  void set_count(uint32_t n) noexcept { write_u32(8, n); }
  uint32_t capacity() const noexcept { return read_u32(12); }
  void set_capacity(uint32_t n) noexcept { write_u32(12, n); }
  uint32_t read_u32(std::size_t at) const noexcept {
    uint32_t v;
    std::memcpy(&v, raw_ + at, sizeof(v));
    return v;
  }
  void write_u32(std::size_t at, uint32_t v) noexcept { std::memcpy(raw_ + at, &v, sizeof(v)); }
  void assign(const DuctworkSystemList& other) noexcept {
    for (std::size_t i = 0; i < other.size(); ++i) {
      if (!push_back(other.at(i))) break;
    }
  }

  unsigned char raw_[16];
};

static_assert(sizeof(void*) <= 8, "the block address must fit the first 8 bytes");

#endif  // KORRIN_DUCTWORKSYSTEM_H_
