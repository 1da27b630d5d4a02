// The no-value marks, the application name and the small text helpers.
#include "UtilityLib/Strings.h"

#include <cstring>

#include "UtilityLib/TextBounds.h"

// Far outside any physical quantity a product or a calculation carries, and
// exactly representable, so equality tests are reliable.
const double NULLDOUBLE = -1.0e+300;
const float NULLFLOAT = -1.0e+30f;

char gw_szAppname[260] = "Korrin";

namespace korrin_util {

std::size_t Utf8BoundedLength(const char* text, std::size_t length, std::size_t limit) {
  if (length <= limit) return length;
  std::size_t cut = limit;
  // text[cut] is the first byte left out. When it continues a sequence, the
  // sequence's start goes too. Only a valid sequence (at most three
  // continuation bytes) is stepped over; other bytes are cut where they lie.
  std::size_t steps = 0;
  while (cut > 0 && steps < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
    ++steps;
  }
  if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0xC0) return limit;
  return cut;
}

}  // namespace korrin_util

int gwgetsubstring(char* out, const char* source, char separator, int index, int maxLength) {
  if (out == nullptr || maxLength <= 0) return 0;
  out[0] = '\0';
  if (source == nullptr || index < 0) return 0;
  const char* part = source;
  for (int i = 0; i < index; ++i) {
    const char* next = std::strchr(part, separator);
    if (next == nullptr || separator == '\0') return 0;
    part = next + 1;
  }
  const char* end = std::strchr(part, separator);
  bool followedBySeparator = end != nullptr && separator != '\0';
  if (!followedBySeparator) end = part + std::strlen(part);
  std::size_t length = static_cast<std::size_t>(end - part);
  // An empty part exists only between two separators (or before the first).
  if (length == 0 && !followedBySeparator) return 0;
  std::size_t copied =
      korrin_util::Utf8BoundedLength(part, length, static_cast<std::size_t>(maxLength) - 1);
  std::memmove(out, part, copied);  // out may be the source itself
  out[copied] = '\0';
  return 1;
}

char* gwmakesz(char* out, const char* field, int length) {
  if (out == nullptr) return out;
  std::size_t copied = 0;
  if (field != nullptr && length > 0) {
    const void* terminator = std::memchr(field, '\0', static_cast<std::size_t>(length));
    copied = terminator != nullptr
                 ? static_cast<std::size_t>(static_cast<const char*>(terminator) - field)
                 : static_cast<std::size_t>(length);
    std::memmove(out, field, copied);
  }
  out[copied] = '\0';
  return out;
}
