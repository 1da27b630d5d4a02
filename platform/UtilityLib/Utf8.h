// Reading UTF-8 text one character (code point) at a time, for the writers
// that handle characters rather than bytes.
#ifndef KORRIN_UTILITYLIB_UTF8_H_
#define KORRIN_UTILITYLIB_UTF8_H_

#include <cstddef>
#include <cstdint>

// What a byte that begins no valid character reads as: U+FFFD.
const uint32_t kUtf8Replacement = 0xFFFD;

// The code point of the UTF-8 sequence at text[*at] (*at < size), advancing
// *at past it; kUtf8Replacement, advancing one byte, for a byte that does
// not begin a whole, shortest-form sequence of a valid code point (no
// surrogates, nothing above U+10FFFF). Any bytes are safe to read.
uint32_t Utf8NextCodePoint(const char* text, std::size_t size, std::size_t* at);

#endif  // KORRIN_UTILITYLIB_UTF8_H_
