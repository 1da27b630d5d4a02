// The shipped sources (data/text) and the database the build makes of them:
// every text the library uses exists in English and German, and the English
// texts read exactly as the library and its users expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UtilityLib/TextAPI.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"
#include "textdb/TextDbCompiler.h"
#include "textdb/TextDbTestSupport.h"
#include "textdb/TextSource.h"

namespace {

const int16_t kGerman = 1503;

// The texts the library fetches, in English.
const std::map<int, std::string>& RequiredEnglishTexts() {
  static const std::map<int, std::string> texts = {
      {1, "Korrin"},
      {2, "Ventilation product selection"},
      {3, "Korrin_Readme.txt"},
      {8011, "dB"},
      {8017, "mm"},
      {10028, "No unit found!"},
      {10029, "Inspection side left"},
      {10030, "Inspection side right"},
      {10032, "Ceiling mounting plate"},
      {10037, "The product database could not be opened:"},
      {10038,
       "The newest product database could not be fetched from the update portal. The local "
       "product database stays in use."},
      {10039, "No heater"},
      {10041, "Electric heater"},
      {10042, "Water heater"},
      {10046, "With silencer"},
      {10047, "Without silencer"},
      {10068, "Reduction box"},
      {10069, "Air handling unit"},
      {10070, "Distribution box"},
      {10071, "Connection part"},
      {10072, "Device"},
      {10075, "Air terminal device"},
  };
  return texts;
}

std::vector<std::string> ShippedSources() {
  std::string dir = std::string(KORRIN_SOURCE_DIR) + "/data/text";
  std::vector<std::string> paths;
  for (const std::string& name : korrin_test::DirectoryEntries(dir, "", ".txt")) {
    paths.push_back(dir + "/" + name);
  }
  return paths;
}

// Checks the texts of an opened shipped database.
void ExpectShippedTexts(int handle) {
  ASSERT_GT(handle, 0);
  ASSERT_EQ(TextAPI_SetLanguage(handle, kTextLanguageEnglish), kTextLanguageEnglish);
  for (const auto& text : RequiredEnglishTexts()) {
    EXPECT_STREQ(TextAPI_Str(handle, text.first), text.second.c_str()) << text.first;
  }
  TextAPI_SetLanguage(handle, kGerman);
  // The program name and the read-me file name are the same in every
  // language; 10028 too, because the library compares a unit ID with it.
  for (int same : {1, 3, 10028}) {
    EXPECT_EQ(TextAPI_Str(handle, same), RequiredEnglishTexts().at(same)) << same;
  }
  EXPECT_STRNE(TextAPI_Str(handle, 2), RequiredEnglishTexts().at(2).c_str());
  EXPECT_STRNE(TextAPI_Str(handle, 10069), RequiredEnglishTexts().at(10069).c_str());
  TextAPI_SetLanguage(handle, kTextLanguageEnglish);
}

// The numbers each language's shipped sources define.
std::map<int, std::set<uint32_t>> ShippedNumbersByLanguage() {
  std::map<int, std::set<uint32_t>> numbersByLanguage;
  for (const std::string& path : ShippedSources()) {
    korrin_textdb::LanguageSource source;
    std::vector<std::string> errors;
    EXPECT_TRUE(korrin_textdb::ReadTextSource(path, &source, &errors))
        << path << ": " << ::testing::PrintToString(errors);
    for (const auto& text : source.texts) numbersByLanguage[source.language].insert(text.number);
  }
  return numbersByLanguage;
}

// Each language's own source defines every required number, so no German
// text silently falls back to English.
TEST(ShippedTexts, EnglishAndGermanSourcesDefineEveryRequiredNumber) {
  ASSERT_FALSE(ShippedSources().empty());
  std::map<int, std::set<uint32_t>> numbersByLanguage = ShippedNumbersByLanguage();
  for (int language : {static_cast<int>(kTextLanguageEnglish), static_cast<int>(kGerman)}) {
    for (const auto& text : RequiredEnglishTexts()) {
      EXPECT_EQ(numbersByLanguage[language].count(static_cast<uint32_t>(text.first)), 1u)
          << "language " << language << " lacks text " << text.first;
    }
  }
}

// The front-end's own words (23001 to 23099) are said in English and in
// German alike: every number one language has, the other has too.
TEST(ShippedTexts, TheFrontEndsOwnWordsExistInEnglishAndGerman) {
  std::map<int, std::set<uint32_t>> numbersByLanguage;
  for (const auto& language : ShippedNumbersByLanguage()) {
    for (uint32_t number : language.second) {
      if (number >= 23001 && number <= 23099) numbersByLanguage[language.first].insert(number);
    }
  }
  EXPECT_FALSE(numbersByLanguage[kTextLanguageEnglish].empty());
  EXPECT_EQ(numbersByLanguage[kTextLanguageEnglish], numbersByLanguage[kGerman]);
}

TEST(ShippedTexts, CompileAndReadBack) {
  std::string dir = korrin_test::MakeTempDir("textdb-shipped");
  std::vector<std::string> errors;
  ASSERT_TRUE(korrin_textdb::CompileTextDatabase(ShippedSources(), dir + "/Korrin_Text.db",
                                                 dir + "/Korrin_Text.ddq", &errors))
      << ::testing::PrintToString(errors);
  int handle = TextAPI_Open((dir + "/Korrin_Text.db").c_str(), (dir + "/Korrin_Text.ddq").c_str());
  ExpectShippedTexts(handle);
  TextAPI_Close(handle);
}

// The pair the build put into the program directory.
TEST(ShippedTexts, BuiltProgramDirectoryDatabaseOpens) {
  std::string data = std::string(KORRIN_BIN_DIR) + "/Korrin_Text.db";
  std::string index = std::string(KORRIN_BIN_DIR) + "/Korrin_Text.ddq";
  if (!korrin_test::PathExists(data) || !korrin_test::PathExists(index)) {
    GTEST_SKIP() << "the build has not compiled the text database into " << KORRIN_BIN_DIR;
  }
  korrin_test::ReportCapture capture;
  int handle = TextAPI_Open(data.c_str(), index.c_str());
  ExpectShippedTexts(handle);
  TextAPI_Close(handle);
  EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
}

}  // namespace
