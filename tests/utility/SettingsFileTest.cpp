// The settings file format: escaping of every byte and the faults that make
// a file damaged.
#include <gtest/gtest.h>

#include <string>

#include "UtilityLib/SettingsFile.h"

namespace {

using korrin_util::EscapeSettingsText;
using korrin_util::ParseSettings;
using korrin_util::SerializeSettings;
using korrin_util::SettingsField;
using korrin_util::SettingsKeys;
using korrin_util::SettingsParseError;
using korrin_util::UnescapeSettingsText;

// Every serialized file starts with this line. Parsing rejects a non-empty file that lacks it or
// names another format.
const std::string kHeader = "# Korrin settings store, format 1\n";

TEST(SettingsFileTest, EveryByteSurvivesEveryPlace) {
  std::string all;
  // Byte 0 is left out because "\x00" is a rejected escape, so a zero byte cannot be stored in any
  // field.
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  for (SettingsField field : {SettingsField::kKey, SettingsField::kName, SettingsField::kValue}) {
    std::string written = EscapeSettingsText(all, field);
    EXPECT_EQ(written.find('\n'), std::string::npos);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    std::string back;
    ASSERT_TRUE(UnescapeSettingsText(written, &back));
    EXPECT_EQ(back, all);
  }
}

TEST(SettingsFileTest, EscapesOnlyWhatWouldBreakTheLine) {
  struct Case {
    std::string text;
    SettingsField field;
    std::string written;
  };
  // '=' is escaped only in names, where it would split name from value, and ']' only in keys,
  // where it would close the section. A leading '#' or '[' is escaped in names but not in values.
  // Backslashes are doubled. Control bytes become \n, \r, \t or \xHH with upper-case hex. Edge
  // spaces in values become \x20. UTF-8 bytes pass through unchanged.
  const Case cases[] = {
      {"Korrin_19d.qpd", SettingsField::kValue, "Korrin_19d.qpd"},
      {"a=b]c", SettingsField::kValue, "a=b]c"},
      {"a=b]c", SettingsField::kName, "a\\x3Db]c"},
      {"a=b]c", SettingsField::kKey, "a=b\\x5Dc"},
      {"#x", SettingsField::kName, "\\x23x"},
      {"[x", SettingsField::kName, "\\x5Bx"},
      {"#x", SettingsField::kValue, "#x"},
      {"Software\\Korrin", SettingsField::kKey, "Software\\\\Korrin"},
      {"l1\nl2\r\t\x01\x7F", SettingsField::kValue, "l1\\nl2\\r\\t\\x01\\x7F"},
      {" padded ", SettingsField::kValue, "\\x20padded\\x20"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC",
       SettingsField::kValue,
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeSettingsText(c.text, c.field), c.written) << c.text;
  }
}

TEST(SettingsFileTest, BadEscapesAreRejected) {
  // In order: a lone backslash, an unknown escape letter, \x with no digits, \x with one digit, a
  // non-hex digit, an escaped zero byte, and a trailing backslash.
  for (const char* written : {"\\", "a\\q", "\\x", "\\x4", "\\xG1", "\\x00", "end\\"}) {
    std::string text;
    EXPECT_FALSE(UnescapeSettingsText(written, &text)) << written;
  }
}

TEST(SettingsFileTest, WrittenFileReadsBackTheSameKeys) {
  SettingsKeys keys;
  keys["Software\\Korrin\\Korrin\\General\\Settings"]["ZK_DB_Name"] = "Korrin_19d.qpd";
  keys["Software\\Korrin\\Korrin\\General\\Settings"]["Empty"] = "";
  keys["odd]key"]["name=with=equals"] = "value\nwith\\newline";
  // A key with no values must also survive the round trip.
  keys["No values"];
  std::string bytes = SerializeSettings(keys);
  EXPECT_EQ(bytes.compare(0, kHeader.size(), kHeader), 0);
  EXPECT_NE(bytes.find("\nZK_DB_Name=Korrin_19d.qpd\n"), std::string::npos) << bytes;

  SettingsKeys back;
  SettingsParseError error;
  ASSERT_TRUE(ParseSettings(bytes, &back, &error)) << error.line << " " << error.reason;
  EXPECT_EQ(back, keys);
}

TEST(SettingsFileTest, AcceptsCommentsBlankLinesAndForeignLineEnds) {
  SettingsKeys keys;
  SettingsParseError error;
  // Empty input needs no header and gives no keys.
  ASSERT_TRUE(ParseSettings("", &keys, &error));
  EXPECT_TRUE(keys.empty());
  // CRLF line ends and comments are accepted. The second A=2 replaces A=1, and a repeated [K] adds
  // to the same key. The space after '=' is kept. Only the first '=' splits a line, so C holds
  // "x=y". The last line is read without a line end.
  std::string text =
      "# Korrin settings store, format 1\r\n\r\n# note\n[K]\r\nA=1\r\n"
      "A=2\n[K]\nB= spaced\n[L]\nC=x=y";  // no final line end
  ASSERT_TRUE(ParseSettings(text, &keys, &error)) << error.line << " " << error.reason;
  SettingsKeys expected;
  expected["K"]["A"] = "2";
  expected["K"]["B"] = " spaced";
  expected["L"]["C"] = "x=y";
  EXPECT_EQ(keys, expected);
}

TEST(SettingsFileTest, DamagedFilesNameTheFirstBadLine) {
  struct Case {
    std::string bytes;
    int line;
    std::string reason;
  };
  const Case cases[] = {
      {"[K]\nA=1\n", 1, "header"},
      {"# Korrin settings store, format 2\n", 1, "header"},
      {kHeader + "A=1\n", 2, "before any section"},
      {kHeader + "[K]\nA=1\njust text\n", 4, "not a section"},
      {kHeader + "[K]\nA=bad\\q\n", 3, "bad escape"},
      {kHeader + "[K\n", 2, "closing"},
      {kHeader + "[]\n", 2, "empty key"},
      {kHeader + "[a]b]\n", 2, "']'"},
      {kHeader + "[K]\n=1\n", 3, "empty name"},
      {kHeader + "[K]\nA=1" + std::string(1, '\0') + "\n", 3, "zero byte"},
  };
  for (const Case& c : cases) {
    SettingsKeys keys;
    SettingsParseError error;
    EXPECT_FALSE(ParseSettings(c.bytes, &keys, &error)) << c.bytes;
    EXPECT_EQ(error.line, c.line) << c.bytes;
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
  }
}

}  // namespace
