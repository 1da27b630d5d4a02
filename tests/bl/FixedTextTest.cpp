// Copies into fixed-width fields: zero padding, full fields without a
// terminator, and cuts that never split a UTF-8 character.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Bl/FixedText.h"

namespace {

const std::string kEAcute = "\xC3\xA9";        // 2 bytes
const std::string kEuro = "\xE2\x82\xAC";      // 3 bytes
const std::string kClef = "\xF0\x9D\x84\x9E";  // 4 bytes

struct CutCase {
  std::string text;
  std::size_t limit;  // bytes of text that fit
  std::string kept;
};

// Cuts at a limit of 6 text bytes, for every character width.
const CutCase kCuts[] = {
    {"abc", 6, "abc"},
    {"abcdef", 6, "abcdef"},
    {"abcdefgh", 6, "abcdef"},
    {"abcde" + kEAcute, 6, "abcde"},
    {"abcd" + kEAcute, 6, "abcd" + kEAcute},
    {"abcd" + kEuro, 6, "abcd"},
    {"abc" + kEuro, 6, "abc" + kEuro},
    {"abc" + kClef, 6, "abc"},
    {"ab" + kClef + "x", 6, "ab" + kClef},
    {"a" + kClef + "xyz", 6, "a" + kClef + "x"},
    // Not UTF-8 at all: cut where the limit falls.
    {"abcde\x80\x80\x80\x80", 6, "abcde\x80"},
    {"\x80\x80\x80\x80\x80\x80\x80", 6, "\x80\x80\x80\x80\x80\x80"},
    // A lead byte whose character the text itself leaves unfinished.
    {"abcde\xE2", 6, "abcde"},
};

TEST(FixedTextTest, FixedFieldIsFilledAndPaddedWithZeros) {
  for (const CutCase& c : kCuts) {
    SCOPED_TRACE(c.text);
    char field[8];
    std::memset(field, '#', sizeof(field));
    EXPECT_EQ(CopyFixedText(field, c.limit, c.text.c_str()), c.kept.size());
    EXPECT_EQ(std::string(field, c.limit), c.kept + std::string(c.limit - c.kept.size(), '\0'));
    EXPECT_EQ(field[c.limit], '#');  // nothing beyond the field
  }
}

TEST(FixedTextTest, TerminatedCopyKeepsRoomForTheTerminator) {
  for (const CutCase& c : kCuts) {
    SCOPED_TRACE(c.text);
    char out[8];
    std::memset(out, '#', sizeof(out));
    EXPECT_EQ(CopyTerminatedText(out, c.limit + 1, c.text.c_str()), c.kept.size());
    EXPECT_EQ(std::string(out, c.limit + 1),
              c.kept + std::string(c.limit + 1 - c.kept.size(), '\0'));
    EXPECT_EQ(out[c.limit + 1], '#');
  }
}

TEST(FixedTextTest, SourceMayBeAnUnterminatedFieldOfTheSameWidth) {
  // Exactly six bytes on the heap, so that reading a seventh is caught.
  std::unique_ptr<char[]> source(new char[6]);
  std::memcpy(source.get(), "abcdef", 6);
  char field[6];
  EXPECT_EQ(CopyFixedText(field, sizeof(field), source.get()), 6u);
  EXPECT_EQ(FixedFieldText(field, sizeof(field)), "abcdef");
  char out[6];
  EXPECT_EQ(CopyTerminatedText(out, sizeof(out), source.get()), 5u);
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(FixedFieldText(source.get(), 6), "abcdef");
}

TEST(FixedTextTest, NullTextClearsAndEmptyTargetsAreLeftAlone) {
  char field[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(CopyFixedText(field, sizeof(field), nullptr), 0u);
  EXPECT_EQ(std::string(field, 4), std::string(4, '\0'));
  char out[3] = {'x', 'y', 'z'};
  EXPECT_EQ(CopyTerminatedText(out, 0, "abc"), 0u);
  EXPECT_EQ(out[0], 'x');
  EXPECT_EQ(CopyTerminatedText(out, 1, "abc"), 0u);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(out[1], 'y');
  EXPECT_EQ(CopyFixedText(nullptr, 4, "abc"), 0u);
  EXPECT_EQ(FixedFieldText(nullptr, 4), "");
}

TEST(FixedTextTest, FieldNarrowerThanACharacterStaysEmpty) {
  char field[2] = {'#', '#'};
  EXPECT_EQ(CopyFixedText(field, 2, kEuro.c_str()), 0u);
  EXPECT_EQ(std::string(field, 2), std::string(2, '\0'));
}

}  // namespace
