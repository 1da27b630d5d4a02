// The diagrams' words: the shipped text database (built into the program
// directory) holds every one of them in English exactly as PressureLib's
// built-in fallback reads, and in German; without a text database the
// built-in English ones show.
#include <gtest/gtest.h>

#include <string>

#include "PressureLib/DiagramTexts.h"
#include "UtilityLib/TextAPI.h"

namespace {

TEST(DiagramTextsTest, ShippedTextsMatchTheBuiltInEnglishAndAreTranslated) {
  const std::string bin = KORRIN_BIN_DIR;
  const int handle =
      TextAPI_Open((bin + "/Korrin_Text.db").c_str(), (bin + "/Korrin_Text.ddq").c_str());
  ASSERT_NE(handle, 0) << "no text database in " << bin;
  for (int number = kTextFanDiagramSubtitle; number <= kTextTotalLwA; ++number) {
    SCOPED_TRACE(number);
    const DiagramText text = static_cast<DiagramText>(number);
    const std::string builtIn = DiagramWord(0, text);
    ASSERT_FALSE(builtIn.empty());
    TextAPI_SetLanguage(handle, kTextLanguageEnglish);
    EXPECT_EQ(DiagramWord(handle, text), builtIn);
    TextAPI_SetLanguage(handle, 1503);
    const std::string german = DiagramWord(handle, text);
    EXPECT_FALSE(german.empty());
    // Only the symbols read the same in both languages.
    if (text != kTextPowerBars) {
      EXPECT_NE(german, builtIn);
    }
  }
  TextAPI_Close(handle);
  EXPECT_EQ(DiagramWord(0, kTextOperatingPoint), "Operating point");
  EXPECT_EQ(DiagramWord(0, static_cast<DiagramText>(kTextTotalLwA + 1)), "");
}

}  // namespace
