// CRC-32 as in zlib, PNG and IEEE 802.3: reflected polynomial 0xEDB88320,
// initial value and final xor 0xFFFFFFFF. The text database's files and the
// PNG encoder's chunks are checked with it. Header only.
#ifndef KORRIN_UTILITYLIB_CRC32_H_
#define KORRIN_UTILITYLIB_CRC32_H_

#include <cstddef>
#include <cstdint>

// The checksum of size bytes; Crc32("123456789", 9) == 0xCBF43926. Pass the
// previous result as crc to continue a checksum over several pieces.
inline uint32_t Crc32(const void* bytes, size_t size, uint32_t crc = 0) {
  struct Table {
    uint32_t entry[256];
    Table() {
      for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        entry[n] = c;
      }
    }
  };
  static const Table table;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table.entry[(crc ^ p[i]) & 0xffu] ^ (crc >> 8);
  return ~crc;
}

#endif  // KORRIN_UTILITYLIB_CRC32_H_
