// Base64 of the export's geometry decoded back to its bytes; text that is not
// whole, padded only at its end and of the alphabet is refused.
#include <gtest/gtest.h>

#include <string>

#include "OutputLib/Base64Decode.h"

namespace {

TEST(Base64DecodeTest, DecodesStandardBase64AndRefusesOtherText) {
  const struct {
    const char* text;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"", true, ""},
      {"TWFu", true, "Man"},
      {"TWE=", true, "Ma"},
      {"TQ==", true, "M"},
      {"+/+/", true, "\xfb\xff\xbf"},
      {"TWF", false, ""},       // not whole groups
      {"TQ==TWFu", false, ""},  // padding before the end
      {"T===", false, ""},      // more padding than a group allows
      {"TW=u", false, ""},      // a character after padding
      {"TW-u", false, ""},      // outside the alphabet (URL-safe form)
      {"TWFu\n", false, ""},    // no line breaks
  };
  for (const auto& c : cases) {
    std::string bytes = "earlier";
    EXPECT_EQ(output::DecodeBase64(c.text, &bytes), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.text;
    }
  }
}

}  // namespace
