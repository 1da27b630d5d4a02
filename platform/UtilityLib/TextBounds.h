// Bounded copies of UTF-8 text. Internal to UtilityLib.
#ifndef KORRIN_UTILITYLIB_TEXTBOUNDS_H_
#define KORRIN_UTILITYLIB_TEXTBOUNDS_H_

#include <cstddef>

namespace korrin_util {

// How many of the length bytes of text to copy into room for limit bytes:
// length when it fits, else at most limit bytes, shortened so that the copy
// does not end in the middle of a UTF-8 sequence.
std::size_t Utf8BoundedLength(const char* text, std::size_t length, std::size_t limit);

}  // namespace korrin_util

#endif  // KORRIN_UTILITYLIB_TEXTBOUNDS_H_
