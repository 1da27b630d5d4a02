// The export's common writers: Base64 against RFC 4648 and a bit-by-bit
// reference, and the number texts of the property, vector and spectrum
// writers as the saved file shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Bl/XmlDocument.h"
#include "Dialogs/ExportToACAD.h"
#include "UtilityLib/Strings.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace korrin_test {
namespace {

// Base64 written the slow way: six bits at a time.
std::string ReferenceBase64(const std::vector<unsigned char>& bytes) {
  // The alphabet is indexed by the 6-bit group value, from 0 for 'A' to 63 for '/'.
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t bits = bytes.size() * 8;
  // One pass per 6-bit group, so the count is bits/6 rounded up; the loop after this one then pads
  // with '=' to a multiple of four characters.
  for (std::size_t at = 0; at < bits; at += 6) {
    int value = 0;
    for (std::size_t b = at; b < at + 6; ++b) {
      // Bit b sits in byte b/8, most significant bit first, and bits past the end read as 0. For
      // "f" (0x66, 01100110) the groups are 011001 = 25 'Z' and 100000 = 32 'g', and padding then
      // gives "Zg==".
      const int bit = b < bits ? (bytes[b / 8] >> (7 - b % 8)) & 1 : 0;
      value = value * 2 + bit;
    }
    out += alphabet[value];
  }
  while (out.size() % 4 != 0) out += '=';
  return out;
}

std::string Encoded(const std::vector<unsigned char>& bytes) {
  // Eight spare zero bytes past Base64Length, so a write beyond the returned count shows up as a
  // non-zero byte.
  std::string out(Base64Length(bytes.size()) + 8, '\0');
  const std::size_t written = Base64Encode(&out[0], bytes.data(), bytes.size());
  // Only bytes from the returned count on are checked, and they must all still be zero.
  EXPECT_EQ(out.find_first_not_of('\0', written), std::string::npos) << "wrote past its count";
  out.resize(written);
  return out;
}

TEST(Base64EncodeTest, MatchesTheStandardVectorsAndAReferenceForEveryLengthAndByte) {
  const struct {
    const char* in;
    const char* out;
  } vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                 {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    const std::string in = v.in;
    EXPECT_EQ(Encoded(std::vector<unsigned char>(in.begin(), in.end())), v.out) << v.in;
  }
  // Every byte value in every position of a group, and lengths 0 to 100.
  std::vector<unsigned char> all;
  // Because 7 is odd, i*7 mod 256 runs through all 256 values within each block of 256 indices.
  // Adding i/256 gives each of the three blocks a different ordering.
  for (int i = 0; i < 3 * 256; ++i) all.push_back(static_cast<unsigned char>(i * 7 + i / 256));
  EXPECT_EQ(Encoded(all), ReferenceBase64(all));
  // The fixed seed makes the random lengths the same on every run.
  std::mt19937 random(14);
  for (std::size_t length = 0; length <= 100; ++length) {
    std::vector<unsigned char> bytes(length);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    EXPECT_EQ(Encoded(bytes), ReferenceBase64(bytes)) << length;
  }
}

TEST(Base64EncodeTest, OneGeometryNodeGivesFortyCharactersEndingInTwoPads) {
  // 28 bytes are 224 bits, which need 38 characters (224/6 rounded up), padded to 40. Since 28 mod
  // 3 is 1, the last group carries two pads.
  std::vector<unsigned char> node(28, 0xA5);
  const std::string text = Encoded(node);
  EXPECT_EQ(text.size(), 40u);
  EXPECT_EQ(text.substr(38), "==");
  // The first '=' found is at 38, so no pad appears before the final two.
  EXPECT_EQ(text.find('=', 0), 38u);
}

class ExportWritersTest : public LibraryTest {
 protected:
  // The parent element's text as saved, after the writer ran on it.
  template <class Write>
  std::string Written(Write write) {
    // The writer fills a detached Block, which is linked into the document only afterwards. The
    // printed text uses four-space indents and a closing newline.
    xml::Document document;
    const ExportContext context{*library_, document};
    xml::Element parent = document.CreateElement("Block");
    write(context, parent);
    document.LinkEndChild(parent);
    return document.Print();
  }
};

TEST_F(ExportWritersTest, PropertyWritesInfoAndUnitsOnlyWhenNotEmpty) {
  const struct {
    const char* text;
    const char* info;
    const char* units;
    const char* saved;
  } cases[] = {
      {"41.67", "Supply air flow", "l/s",
       "<Block>\n    <prop id=\"P\" info=\"Supply air flow\" units=\"l/s\">41.67</prop>\n</Block>\n"},
      {"x", "", "", "<Block>\n    <prop id=\"P\">x</prop>\n</Block>\n"},
      {"x", "", "dB", "<Block>\n    <prop id=\"P\" units=\"dB\">x</prop>\n</Block>\n"},
      {"", "Note", "", "<Block>\n    <prop id=\"P\" info=\"Note\"></prop>\n</Block>\n"},
      {"a<b & \"c\"", "", "", "<Block>\n    <prop id=\"P\">a&lt;b &amp; &quot;c&quot;</prop>\n</Block>\n"},
  };
  for (const auto& c : cases) {
    // Per the table, info and units become attributes only when non-empty, empty text still gives
    // open and close tags, and <, & and " are saved as entities.
    EXPECT_EQ(Written([&](const ExportContext& context, xml::Element parent) {
                SetXData_Property(context, parent, "P", c.text, c.info, c.units);
              }),
              c.saved)
        << c.text;
  }
}

TEST_F(ExportWritersTest, PropertyWithANullArgumentIsReportedAndNotWritten) {
  // Pass 0, 1 and 2 make id, text and info null in turn, with units always "".
  for (int missing = 0; missing < 3; ++missing) {
    // A new capture on each pass, so each pass counts only its own report and break.
    ReportCapture capture(PDebug::kBreakBit);
    const std::string saved = Written([&](const ExportContext& context, xml::Element parent) {
      SetXData_Property(context, parent, missing == 0 ? nullptr : "P",
                        missing == 1 ? nullptr : "t", missing == 2 ? nullptr : "i", "");
    });
    // A refused property leaves the Block empty, saved as a self-closing element.
    EXPECT_EQ(saved, "<Block />\n");
    EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError,
                                     "(id==NULL||text==NULL||info==NULL) Wrong parameters",
                                     "Dialogs\\ExportToACAD", "SetXData_Property"));
    EXPECT_EQ(capture.DebugBreaks(), 1);
  }
}

// Whole components print with no decimals, even 1000000, while fractional ones get six: 1.0/3
// gives 0.333333 and -1234.5 gives -1234.500000.
TEST_F(ExportWritersTest, VectorComponentsHaveSixDecimalsOnlyWhenFractional) {
  const struct {
    double v[3];
    const char* text;
  } cases[] = {{{125, 0, 0}, "125 0 0"},
               {{0.5, 2, -3}, "0.500000 2 -3"},
               {{-0.25, 1, 0}, "-0.250000 1 0"},
               {{1e6, -1234.5, 1.0 / 3}, "1000000 -1234.500000 0.333333"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](const ExportContext& context, xml::Element parent) {
                SetXData_Vector(context, parent, "V", c.v, "", "");
              }),
              std::string("<Block>\n    <prop id=\"V\">") + c.text + "</prop>\n</Block>\n");
  }
}

TEST_F(ExportWritersTest, SpectrumWritesEightRoundedBandsAndMissingOnesAsZero) {
  // NULLDOUBLE is narrowed to float to match the band array type.
  const float missing = static_cast<float>(NULLDOUBLE);
  const struct {
    float bands[10];
    const char* text;
  } cases[] = {
      {{missing, missing, missing, missing, missing, missing, missing, missing, 0, 0},
       "0 0 0 0 0 0 0 0"},
      {{41.6f, 55, 50, 45.4f, 40, 35, 30, 25, 99, 99}, "42 55 50 45 40 35 30 25"},
      {{-3.7f, 0, 0, 0, 0, 0, 0, missing, 0, 0}, "-4 0 0 0 0 0 0 0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Written([&](const ExportContext& context, xml::Element parent) {
                // Only the first eight of the ten bands are written, so the 99s never show. Each
                // band is rounded to the nearest whole number (41.6 to 42, 45.4 to 45, -3.7 to
                // -4), and a missing band is written as 0.
                SetXData_Spectrum(context, parent, "S", c.bands, "To supply duct", "dB");
              }),
              std::string("<Block>\n    <prop id=\"S\" info=\"To supply duct\" units=\"dB\">") +
                  c.text + "</prop>\n</Block>\n");
  }
  // A null band array writes nothing. Unlike a null property argument, no report is checked here.
  EXPECT_EQ(Written([&](const ExportContext& context, xml::Element parent) {
              SetXData_Spectrum(context, parent, "S", nullptr, "", "dB");
            }),
            "<Block />\n");
}

TEST_F(ExportWritersTest, ContentWritersRefuseANullRecord) {
  ReportCapture capture(PDebug::kBreakBit);
  int results[4] = {0, 0, 0, 0};
  const std::string saved = Written([&](const ExportContext& context, xml::Element block) {
    // Each overload is handed a null record of its own type.
    results[0] = SetXData(context, block, static_cast<const DlgVar*>(nullptr), 1);
    results[1] = SetXData(context, block, static_cast<const AirTerminalDeviceDlgVar*>(nullptr), 1);
    results[2] = SetXData(context, block, static_cast<const ConnectionPartDlgVar*>(nullptr), 1);
    results[3] = SetXData(context, block, static_cast<const DistributionBoxDlgVar*>(nullptr), 1);
  });
  EXPECT_EQ(saved, "<Block />\n");
  // Every overload signals the refusal by returning -1.
  for (int result : results) EXPECT_EQ(result, -1);
  ASSERT_EQ(capture.reports().size(), 4u);
  for (const PDebugReport& report : capture.reports()) {
    EXPECT_EQ(report.message, "(DlgVar==NULL) DlgVar==NULL");
    EXPECT_EQ(report.source, "Dialogs\\ExportToACAD");
    EXPECT_EQ(report.function, "SetXData");
  }
  // One debug break per refused call, four in all.
  EXPECT_EQ(capture.DebugBreaks(), 4);
}

}  // namespace
}  // namespace korrin_test
