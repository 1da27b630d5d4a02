#include "Bl/FixedText.h"

#include <cstring>

namespace {

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character that lead byte c starts.
std::size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

// Number of bytes of text to keep when at most limit bytes fit: the text's
// own length when it fits, else limit moved back to the start of a character
// that would be cut. Looks at most at the last three bytes below limit,
// because no character is longer than four; bytes that are not UTF-8 at all
// are cut where the limit falls.
std::size_t KeptLength(const char* text, std::size_t limit) {
  std::size_t length = strnlen(text, limit);
  if (length < limit) return length;
  for (std::size_t back = 1; back <= 4 && back <= limit; ++back) {
    std::size_t start = limit - back;
    unsigned char c = static_cast<unsigned char>(text[start]);
    if (IsContinuationByte(c)) continue;
    return start + SequenceLength(c) > limit ? start : limit;
  }
  return limit;
}

}  // namespace

std::size_t CopyFixedText(char* field, std::size_t width, const char* text) {
  if (field == nullptr || width == 0) return 0;
  std::size_t length = text == nullptr ? 0 : KeptLength(text, width);
  if (length > 0) std::memcpy(field, text, length);
  std::memset(field + length, 0, width - length);
  return length;
}

std::size_t CopyTerminatedText(char* out, std::size_t size, const char* text) {
  if (out == nullptr || size == 0) return 0;
  std::size_t length = text == nullptr ? 0 : KeptLength(text, size - 1);
  if (length > 0) std::memcpy(out, text, length);
  std::memset(out + length, 0, size - length);
  return length;
}

std::string FixedFieldText(const char* field, std::size_t width) {
  if (field == nullptr) return std::string();
  return std::string(field, strnlen(field, width));
}
