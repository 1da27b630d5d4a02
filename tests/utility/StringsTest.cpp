// Text helpers: splitting, fixed-field copies and the program directory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "UtilityLib/Strings.h"
#include "support/TestEnvironment.h"

namespace {

// gwgetsubstring returns nonzero when part index exists and copies at most maxLength - 1 bytes of
// it, without splitting a UTF-8 character. For "a\xC3\xA9z" with maxLength 3, two bytes of room
// cannot hold "a" plus the two-byte character, so only "a" is copied. A missing part still leaves
// an empty string.
TEST(GwGetSubstringTest, PartsOfASeparatedText) {
  struct Case {
    const char* source;
    char separator;
    int index;
    int maxLength;
    int exists;
    const char* expected;
  };
  const Case cases[] = {
      {"a;bc;d", ';', 0, 10, 1, "a"},
      {"a;bc;d", ';', 1, 10, 1, "bc"},
      {"a;bc;d", ';', 2, 10, 1, "d"},
      {"a;bc;d", ';', 3, 10, 0, ""},
      {"a;;d", ';', 1, 10, 1, ""},  // empty part in the middle exists
      {";a", ';', 0, 10, 1, ""},    // empty first part exists
      {"a;b;", ';', 2, 10, 0, ""},  // nothing after a final separator
      {"a;b;", ';', 1, 10, 1, "b"},
      {"", ';', 0, 10, 0, ""},
      {"whole", ';', 0, 10, 1, "whole"},
      {"whole", ';', 1, 10, 0, ""},
      {"x,y", ',', 1, 10, 1, "y"},
      {"x,y", ';', 0, 10, 1, "x,y"},
      {"abcdef;g", ';', 0, 4, 1, "abc"},  // at most maxLength - 1 characters
      {"abcdef;g", ';', 0, 1, 1, ""},
      {"a\xC3\xA9z;g", ';', 0, 3, 1, "a"},  // never half of "é"
      {"a\xC3\xA9z;g", ';', 0, 4, 1, "a\xC3\xA9"},
      {"\xE2\x82\xAC\xE2\x82\xAC", ';', 0, 6, 1, "\xE2\x82\xAC"},  // "€€" into 5 bytes
      {"a;b", ';', -1, 10, 0, ""},
      {nullptr, ';', 0, 10, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source ? c.source : "(null)") + " part " + std::to_string(c.index) +
                 " max " + std::to_string(c.maxLength));
    char out[16];
    // The '#' fill shows whether a terminator was written.
    std::memset(out, '#', sizeof(out));
    int exists = gwgetsubstring(out, c.source, c.separator, c.index, c.maxLength);
    EXPECT_EQ(exists != 0, c.exists != 0);
    EXPECT_STREQ(out, c.expected);
  }
}

// With maxLength 0 the buffer is not touched, and a null buffer makes the call return 0.
TEST(GwGetSubstringTest, NoRoomLeavesTheBufferAlone) {
  char out[4] = "old";
  EXPECT_EQ(gwgetsubstring(out, "a;b", ';', 0, 0), 0);
  EXPECT_STREQ(out, "old");
  EXPECT_EQ(gwgetsubstring(nullptr, "a;b", ';', 0, 4), 0);
}

// gwmakesz copies up to length bytes of a field that may lack a terminator, stops at a NUL, always
// terminates, and returns out. A null field gives "".
TEST(GwMakeSzTest, TerminatedCopyOfAFixedField) {
  struct Case {
    const char* field;
    int length;
    const char* expected;
  };
  const char full[4] = {'A', 'B', 'C', 'D'};  // fills its field: no terminator
  const Case cases[] = {
      {full, 4, "ABCD"}, {full, 2, "AB"}, {"AB\0D", 4, "AB"},
      {"", 4, ""},       {full, 0, ""},   {nullptr, 4, ""},
  };
  for (const Case& c : cases) {
    char out[8];
    std::memset(out, '#', sizeof(out));
    EXPECT_EQ(gwmakesz(out, c.field, c.length), out);
    EXPECT_STREQ(out, c.expected);
  }
}

// The directory is returned without a trailing slash.
TEST(GetProgramDirectoryTest, DirectoryOfTheRunningProgram) {
  std::string expected = korrin_test::ProgramDir();
  char buffer[4096];
  ASSERT_EQ(GetProgramDirectory(nullptr, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(buffer, expected);
  EXPECT_NE(expected.back(), '/');

  // Exactly enough room, and one byte too little.
  int exact = static_cast<int>(expected.size()) + 1;
  ASSERT_EQ(GetProgramDirectory(nullptr, buffer, exact), 0);
  EXPECT_EQ(buffer, expected);
  std::memset(buffer, '#', sizeof(buffer));
  // One byte short fails and leaves an empty string.
  EXPECT_EQ(GetProgramDirectory(nullptr, buffer, exact - 1), -1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetProgramDirectory(nullptr, nullptr, 100), -1);
}

TEST(NoValueMarksTest, SurviveCopiesAndStayApartFromOrdinaryValues) {
  // volatile forces a real store and load, so the comparison checks the stored value itself.
  volatile double copiedDouble = NULLDOUBLE;
  volatile float copiedFloat = NULLFLOAT;
  EXPECT_TRUE(copiedDouble == NULLDOUBLE);
  EXPECT_TRUE(copiedFloat == NULLFLOAT);
  // The markers lie far below the values ordinary data takes.
  EXPECT_LT(NULLDOUBLE, -1.0e+200);
  EXPECT_LT(NULLFLOAT, -1.0e+20f);
  EXPECT_STREQ(gw_szAppname, "Korrin");
}

}  // namespace
