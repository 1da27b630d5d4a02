// Copies of text into the fixed-width character fields of the byte-packed
// records and list items. The fields hold UTF-8; a copy that has to be cut
// short is cut before a multi-byte character that would not fit whole, so a
// field never ends in half a character.
//
// Neither function reads text beyond the bytes it may copy, so text may
// itself be an unterminated fixed field at least as wide as the target.
#ifndef KORRIN_BL_FIXEDTEXT_H_
#define KORRIN_BL_FIXEDTEXT_H_

#include <cstddef>
#include <string>

// Fills the field of width bytes with text, the unused rest with zeros. A
// text of width bytes or more fills the field completely and leaves no
// terminator inside it (the fields of the interface records work that way).
// A null text clears the field. Returns the number of text bytes copied.
std::size_t CopyFixedText(char* field, std::size_t width, const char* text);

// Copies text into out of size bytes, always terminated: at most size - 1
// bytes of text, the rest zeros. Nothing is written when size is 0. A null
// text gives an empty out. Returns the number of text bytes copied.
std::size_t CopyTerminatedText(char* out, std::size_t size, const char* text);

// The text of a field of width bytes that need not be terminated.
std::string FixedFieldText(const char* field, std::size_t width);

// CopyFixedText and FixedFieldText for a field given as an array, whose size
// is its width.
template <std::size_t N>
std::size_t CopyFixedText(char (&field)[N], const char* text) {
  return CopyFixedText(field, N, text);
}
template <std::size_t N>
std::string FixedFieldText(const char (&field)[N]) {
  return FixedFieldText(field, N);
}

#endif  // KORRIN_BL_FIXEDTEXT_H_
