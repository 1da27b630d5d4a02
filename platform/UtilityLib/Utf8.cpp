/*
 * Decodes one UTF-8 character and advances the position, turning a malformed, truncated, overlong,
 * surrogate or out-of-range sequence into a replacement that consumes only its first byte.
 */
#include "UtilityLib/Utf8.h"

uint32_t Utf8NextCodePoint(const char* text, std::size_t size, std::size_t* at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(*at);
  int length = 0;
  uint32_t code = 0;
  if (first < 0x80) {
    ++*at;
    return first;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2;
    code = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    code = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    code = first & 0x07;
  } else {
    ++*at;
    return kUtf8Replacement;
  }
  // Checked before reading continuation bytes so a sequence cut off by the end never reads past
  // size.
  if (*at + length > size) {
    ++*at;
    return kUtf8Replacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(*at + i);
    if ((next & 0xC0) != 0x80) {
      ++*at;
      return kUtf8Replacement;
    }
    code = (code << 6) | (next & 0x3F);
  }
  // Rejects overlong forms by the minimum value for each length: C0 80 decodes to 0, below 0x80,
  // and so reads as a replacement.
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++*at;
    return kUtf8Replacement;
  }
  *at += length;
  return code;
}
