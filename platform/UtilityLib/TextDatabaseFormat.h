// The binary format of the text database, shared by its compiler
// (tools/textdb) and its reader (TextAPI): magic values, header layouts,
// CRC-32 and the UTF-8 check. docs/text-database.md describes the files byte
// by byte; keep the two in step.
//
// Both files are little-endian. The data file holds a header and the texts as
// NUL-terminated UTF-8 strings; the index file holds a header and one entry
// per (language, number), sorted, pointing at a text of the data file. The
// index records the size and CRC-32 of the whole data file, so a data file
// from another compile, or a damaged one, is refused when the pair is opened.
//
// Header-only on purpose: the compiler is a static tool library that does not
// link UtilityLib, and both sides must agree on every byte.
#ifndef KORRIN_UTILITYLIB_TEXTDATABASEFORMAT_H_
#define KORRIN_UTILITYLIB_TEXTDATABASEFORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "UtilityLib/Crc32.h"
#include "UtilityLib/TextAPI.h"

namespace korrin_textdb {

const uint32_t kFormatVersion = 1;

// Data file: magic (8), version (4), text bytes (4), text CRC (4),
// header CRC (4, over the 20 bytes before it), then the texts.
const char kDataMagic[8] = {'K', 'R', 'T', 'X', 'D', 'A', 'T', 'A'};
const size_t kDataHeaderSize = 24;
const size_t kDataVersionOffset = 8;
const size_t kDataTextBytesOffset = 12;
const size_t kDataTextCrcOffset = 16;
const size_t kDataHeaderCrcOffset = 20;

// Index file: magic (8), version (4), entry count (4), entry size (4),
// data file size (4), data file CRC (4), entries CRC (4), header CRC (4, over
// the 32 bytes before it), then the entries.
const char kIndexMagic[8] = {'K', 'R', 'T', 'X', 'I', 'N', 'D', 'X'};
const size_t kIndexHeaderSize = 36;
const size_t kIndexVersionOffset = 8;
const size_t kIndexCountOffset = 12;
const size_t kIndexEntrySizeOffset = 16;
const size_t kIndexDataSizeOffset = 20;
const size_t kIndexDataCrcOffset = 24;
const size_t kIndexEntriesCrcOffset = 28;
const size_t kIndexHeaderCrcOffset = 32;

// Index entry: language (u16), reserved zero (u16), text number (u32), offset
// of the text from the first byte after the data header (u32).
const size_t kIndexEntrySize = 12;

// Valid language numbers; English is the fallback language.
const int kFirstLanguage = kTextLanguageFirst;
const int kLastLanguage = kTextLanguageLast;
const int kEnglish = kTextLanguageEnglish;

// Text numbers are positive 31-bit numbers (TextAPI_Str takes an int).
const uint32_t kMaxTextNumber = 0x7fffffffu;

// Neither file may exceed this size: it keeps every offset and size in 32
// bits with room to spare, and bounds what a reader loads into memory.
const size_t kMaxFileSize = 256u * 1024u * 1024u;

// The files' checksums (UtilityLib/Crc32.h).
using ::Crc32;

inline uint32_t ReadU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline void AppendU32(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

inline void AppendU16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value & 0xffu));
  out->push_back(static_cast<char>(value >> 8));
}

inline void StoreU32(std::string* out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

// True when bytes[0, size) is well-formed UTF-8: no overlong forms, no
// surrogates, nothing above U+10FFFF. On failure *badOffset (if given) is the
// offset of the first byte of the bad sequence.
inline bool IsValidUtf8(const char* bytes, size_t size, size_t* badOffset = nullptr) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  while (i < size) {
    unsigned char c = p[i];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // range of the second byte
    if (c < 0x80) {
      length = 1;
    } else if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      if (c == 0xe0) low = 0xa0;
      if (c == 0xed) high = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      if (c == 0xf0) low = 0x90;
      if (c == 0xf4) high = 0x8f;
    }
    bool ok = length > 0 && size - i >= length;
    for (size_t k = 1; ok && k < length; ++k) {
      unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xbf;
      ok = p[i + k] >= lo && p[i + k] <= hi;
    }
    if (!ok) {
      if (badOffset != nullptr) *badOffset = i;
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace korrin_textdb

#endif  // KORRIN_UTILITYLIB_TEXTDATABASEFORMAT_H_
