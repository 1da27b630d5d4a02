// Number-to-text conversion: rounding half up, missing values, buffer
// bounds and the warning for a strange number of decimals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Bl/Converter.h"
#include "UtilityLib/Strings.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::ReportCapture;

std::string Convert(double value, int decimals, int size = 64) {
  BL_Converter converter;
  // The buffer is pre-filled with 'x', so a missing terminator shows up as trailing x's in the
  // result, and std::string adds its own terminator one past size, so c_str() below always stops.
  std::string out(static_cast<std::size_t>(size), 'x');
  EXPECT_EQ(converter.NumberToString(value, &out[0], size, decimals), 0);
  // c_str() cuts at the first NUL the converter wrote, so only the converted text is returned,
  // never the leftover fill.
  return std::string(out.c_str());
}

TEST(ConverterTest, OwnerIsSetOnlyByInitialize) {
  BL_Converter converter;
  EXPECT_EQ(converter.Owner(), nullptr);
  // The converter's own address serves only as a distinct pointer to compare against; Owner() must
  // return exactly what Initialize was given.
  C_BLDll2* owner = reinterpret_cast<C_BLDll2*>(&converter);  // never dereferenced
  converter.Initialize(owner);
  EXPECT_EQ(converter.Owner(), owner);
}

TEST(ConverterTest, RoundsHalfUpToTheGivenDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {2.5, 0, "3"},         {-2.5, 0, "-2"},        {-2.6, 0, "-3"},
      {123.456, 2, "123.46"}, {123.454, 2, "123.45"}, {0.125, 2, "0.13"},
      {7.0, 3, "7.000"},     {-0.4, 0, "0"},         {-32767.0, 0, "-32767"},
  };
  // Half up means toward positive infinity, not away from zero: -2.5 gives "-2" while -2.6 gives
  // "-3". -0.4 rounds to zero and shows no minus sign, and 0.125 at two decimals gives "0.13".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " / " + std::to_string(c.decimals));
    EXPECT_EQ(Convert(c.value, c.decimals), c.expected);
  }
}

TEST(ConverterTest, MissingValuesGiveAnEmptyText) {
  // NULLDOUBLE and -32768.0 both count as missing and give an empty text, while -32767.0 in the
  // other tests is still converted.
  EXPECT_EQ(Convert(NULLDOUBLE, 2), "");
  EXPECT_EQ(Convert(-32768.0, 2), "");
  BL_Converter converter;
  EXPECT_EQ(converter.NumberToText(NULLDOUBLE, 8000), "");
  EXPECT_EQ(converter.NumberToText(-32768.0, 8012), "");
}

TEST(ConverterTest, TextUsesTheDecimalsOfTheUnit) {
  struct Case {
    double value;
    int unit;
    const char* expected;
  } cases[] = {
      {123.456, 8000, "123.46"}, {123.456, 8006, "123"},   {123.456, -3, "123"},
      {123.4567, -2, "123.457"}, {123.456, 8005, "123.456"}, {123.456, 8007, "123.5"},
      {123.456, 8012, "123"},    {123.456, 8026, "123.46"}, {123.456, 8029, "123"},
      {123.456, 8030, "123.46"}, {123.456, 0, "123.46"},    {-32767.0, 8012, "-32767"},
  };
  // NumberToText takes its decimals from DecimalsForUnit. For example, unit 8006 gives 0 decimals
  // and so "123", unit -2 gives 3 and so "123.457", and unit 0 falls to the default of 2, giving
  // "123.46".
  BL_Converter converter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(converter.NumberToText(c.value, c.unit), c.expected);
  }
}

TEST(ConverterTest, DecimalsForUnitGroups) {
  struct Case {
    int unit;
    int decimals;
  } cases[] = {
      {-3, 0},   {-2, 3},   {-1, 2},   {8000, 2}, {8002, 2}, {8003, 0}, {8004, 0},
      {8005, 3}, {8006, 0}, {8007, 1}, {8008, 0}, {8009, 1}, {8011, 0}, {8012, 0},
      {8013, 1}, {8014, 0}, {8015, 1}, {8016, 2}, {8017, 0}, {8018, 1}, {8019, 0},
      {8020, 2}, {8026, 2}, {8027, 0}, {8029, 0}, {8030, 2}, {7999, 2},
  };
  // Units not in any group, such as 7999, get the default of two decimals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(BL_Converter::DecimalsForUnit(c.unit), c.decimals);
  }
}

TEST(ConverterTest, TextIsCutToTheBuffer) {
  BL_Converter converter;
  // 1e40 with two decimals would need 44 characters, but the text comes back cut to 31. Its
  // leading 17 digits are those of the nearest double to 1e40.
  const std::string huge = converter.NumberToText(1e40, 8000);
  EXPECT_EQ(huge.size(), 31u);
  EXPECT_EQ(huge.substr(0, 17), "10000000000000000");

  char tiny[4] = {'x', 'y', 'z', 'w'};
  // A size of 1 leaves room only for the terminator, so the text is empty and tiny[1] keeps its
  // 'y'.
  EXPECT_EQ(converter.NumberToString(5.0, tiny, 1, 2), 0);
  EXPECT_EQ(tiny[0], '\0');
  EXPECT_EQ(tiny[1], 'y');  // nothing beyond the given size is written

  char padded[16];
  std::memset(padded, 'x', sizeof(padded));
  // After the "3", every remaining byte up to the given size is set to NUL, not just the one after
  // the text.
  EXPECT_EQ(converter.NumberToString(3.0, padded, sizeof(padded), 0), 0);
  EXPECT_EQ(std::string(padded, sizeof(padded)), std::string("3") + std::string(15, '\0'));
}

TEST(ConverterTest, NullBufferIsRefused) {
  BL_Converter converter;
  // A null buffer gives -1 instead of 0.
  EXPECT_EQ(converter.NumberToString(1.0, nullptr, 32, 2), -1);
}

TEST(ConverterTest, StrangeDecimalsAreReportedAndStillConverted) {
  // The test runs once with the break bit and once without; the report is the same either way, and
  // only the break bit adds a debug break.
  for (int result : {0, PDebug::kBreakBit}) {
    SCOPED_TRACE(result);
    ReportCapture capture(result);
    // 50 decimals is outside the accepted range 0 to 49, yet the text is still built in full:
    // "1.5" followed by 49 zeros, 50 decimals in all.
    EXPECT_EQ(Convert(1.5, 50, 128), "1." + std::string(50, '0').replace(0, 1, "5"));
    EXPECT_TRUE(capture.OnlyReportIs(
        PDebugReport::kWarning, "ASSERT(NumberOfDecimals >= 0 && NumberOfDecimals < 50) strange",
        "Bl\\Converter", "BL_Converter::NumberToString"));
    EXPECT_EQ(capture.DebugBreaks(), result == PDebug::kBreakBit ? 1 : 0);
  }
}

TEST(ConverterTest, NegativeDecimalsRoundToTensAndHundredsShownWithSixDecimals) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {123.456, -1, "120.000000"}, {125.0, -1, "130.000000"},  {-125.0, -1, "-120.000000"},
      {123.456, -2, "100.000000"}, {150.0, -2, "200.000000"},  {49.9, -2, "0.000000"},
      {1234.5, -3, "1000.000000"},
      // 10^-400 is no number: the value cannot be rounded there and stays.
      {7.25, -400, "7.250000"},
  };
  // Negative decimals round to 10^-decimals, half up: 125 at -1 gives 130, -125 gives -120, and
  // 49.9 at -2 gives 0. The result is then printed with six decimals, and each case makes exactly
  // one report.
  for (const Case& c : cases) {
    ReportCapture capture;
    EXPECT_EQ(Convert(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    EXPECT_EQ(capture.Reports().size(), 1u);
  }
}

TEST(ConverterTest, HugeValuesWithManyDecimalsStayInsideTheBuffers) {
  ReportCapture capture;
  // 301 digits, the point and 49 decimals.
  const std::string text = Convert(1e300, 49, 1024);
  // 1e300 prints as 301 digits, then the point and 49 zeros, which is 351 characters and fits in
  // 1024.
  EXPECT_EQ(text.size(), 351u);
  EXPECT_EQ(text.substr(text.size() - 50), "." + std::string(49, '0'));
  // Far more decimals than any buffer holds: the text is cut, never overrun.
  EXPECT_EQ(Convert(1.0, 5000, 1024).size(), 1023u);
  EXPECT_EQ(Convert(-1e299, 2000, 40).size(), 39u);
  // Only the 5000 and 2000 decimal calls are reported; 49 is below the warning limit.
  EXPECT_EQ(capture.Reports().size(), 2u);
}

TEST(ConverterTest, ValuesBelowTheWarningLimitAreNotReported) {
  ReportCapture capture;
  EXPECT_EQ(Convert(1.0, 0), "1");
  EXPECT_EQ(Convert(1.0, 49, 128), "1." + std::string(49, '0'));
  // 0 and 49 are the two ends of the range that passes without a warning.
  EXPECT_TRUE(capture.Reports().empty());
}

}  // namespace
