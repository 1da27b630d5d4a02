/*
 * Decodes Base64 by turning each group of four characters into up to three bytes, packing their
 * four 6-bit values into one 24-bit word. An "=" may stand only in the third or fourth place of
 * the last group, and each one drops a byte from the end.
 */
#include "OutputLib/Base64Decode.h"

namespace output {

namespace {

// The value of one Base64 character, -1 outside the alphabet.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool DecodeBase64(const std::string& text, std::string* bytes) {
  bytes->clear();
  // An empty text passes here and the loop, giving no bytes and true.
  if (text.size() % 4 != 0) return false;
  bytes->reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    int padding = 0;
    unsigned group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      // Example: "TQ==" gives 19 and 16, packed as 0x4D0000; with padding 2 only the top byte,
      // "M", is kept.
      if (c == '=' && last && i >= 2) {
        ++padding;
        group <<= 6;
        continue;
      }
      const int value = Sextet(c);
      // A character after an "=" fails here, so "TQ=A" is refused.
      if (value < 0 || padding > 0) return false;
      group = (group << 6) | static_cast<unsigned>(value);
    }
    bytes->push_back(static_cast<char>((group >> 16) & 0xff));
    if (padding < 2) bytes->push_back(static_cast<char>((group >> 8) & 0xff));
    if (padding < 1) bytes->push_back(static_cast<char>(group & 0xff));
  }
  return true;
}

}  // namespace output
