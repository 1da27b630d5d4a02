// TextAPI on compiled fixtures: languages and the English fallback, missing
// texts, pointer lifetime, handles and concurrent use.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "UtilityLib/TextAPI.h"
#include "support/ReportCapture.h"
#include "textdb/TextDbTestSupport.h"

namespace {

// The language code used for German throughout these tests.
const int16_t kGerman = 1503;

class TextApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test compiles its own fixture and opens it; a failed assertion here means the test body
    // does not run.
    paths_ = korrin_test::CompileEnglishGermanFixture();
    handle_ = TextAPI_Open(paths_.data.c_str(), paths_.index.c_str());
    ASSERT_GT(handle_, 0);
  }
  void TearDown() override {
    // A failed open leaves handle 0, which is not closed.
    if (handle_ > 0) TextAPI_Close(handle_);
  }

  korrin_test::TextDbPaths paths_;
  int handle_ = 0;
};

TEST_F(TextApiTest, StartsInEnglishAndSwitchesLanguageWithFallback) {
  EXPECT_STREQ(TextAPI_Str(handle_, 2), "Ventilation product selection");

  // SetLanguage returns the language selected before the call. The sequence German, 1550, 42,
  // English therefore returns English, German, 1550, 42 in turn, so even the out-of-range 42 is
  // kept as the current setting.
  EXPECT_EQ(TextAPI_SetLanguage(handle_, kGerman), kTextLanguageEnglish);
  EXPECT_STREQ(TextAPI_Str(handle_, 2), "Auswahl von Lüftungsprodukten");
  EXPECT_STREQ(TextAPI_Str(handle_, 1), "Korrin");
  // German lacks 3 and 100: their English texts stand in.
  EXPECT_STREQ(TextAPI_Str(handle_, 3), "Korrin_Readme.txt");
  EXPECT_STREQ(TextAPI_Str(handle_, 100), "English only");

  // A valid language without texts, and one outside the valid range, both
  // select English texts.
  EXPECT_EQ(TextAPI_SetLanguage(handle_, 1550), kGerman);
  EXPECT_STREQ(TextAPI_Str(handle_, 2), "Ventilation product selection");
  EXPECT_EQ(TextAPI_SetLanguage(handle_, 42), 1550);
  EXPECT_STREQ(TextAPI_Str(handle_, 2), "Ventilation product selection");
  EXPECT_EQ(TextAPI_SetLanguage(handle_, kTextLanguageEnglish), 42);
}

TEST_F(TextApiTest, NumberWithoutTextGivesEmptyTextSilently) {
  korrin_test::ReportCapture capture;
  TextAPI_SetLanguage(handle_, kGerman);
  // Covers zero, negatives, gaps between defined numbers, a number the shipped texts define but
  // the fixture lacks, and both int extremes.
  for (int number : {0, -1, 4, 99, 101, 10028, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(number);
    const char* text = TextAPI_Str(handle_, number);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
  }
  // A missing text is a normal result, not a misuse, so nothing is reported.
  EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
}

TEST_F(TextApiTest, PointersStayValidUntilClose) {
  const char* english = TextAPI_Str(handle_, 2);
  TextAPI_SetLanguage(handle_, kGerman);
  const char* german = TextAPI_Str(handle_, 2);
  const char* fallback = TextAPI_Str(handle_, 100);
  // Many further fetches, language switches and another database opened and
  // closed must not move or change earlier texts.
  int other = TextAPI_Open(paths_.data.c_str(), paths_.index.c_str());
  // A second handle on the same files checks that opening and closing another database leaves this
  // one's texts in place.
  ASSERT_GT(other, 0);
  for (int round = 0; round < 100; ++round) {
    TextAPI_SetLanguage(handle_, round % 2 ? kGerman : kTextLanguageEnglish);
    for (int number = 0; number < 110; ++number) TextAPI_Str(handle_, number);
    TextAPI_Str(other, round);
  }
  TextAPI_Close(other);
  EXPECT_STREQ(english, "Ventilation product selection");
  EXPECT_STREQ(german, "Auswahl von Lüftungsprodukten");
  EXPECT_STREQ(fallback, "English only");
  TextAPI_SetLanguage(handle_, kTextLanguageEnglish);
  // Fetching the same text again returns the very same pointer.
  EXPECT_EQ(TextAPI_Str(handle_, 2), english);
}

TEST_F(TextApiTest, HandlesAreIndependentAndNotReusedAfterClose) {
  int second = TextAPI_Open(paths_.data.c_str(), paths_.index.c_str());
  ASSERT_GT(second, 0);
  // Two opens of the same files get distinct handles, each with its own language setting.
  EXPECT_NE(second, handle_);
  TextAPI_SetLanguage(handle_, kGerman);
  EXPECT_STREQ(TextAPI_Str(second, 2), "Ventilation product selection");
  // Modes have no visible effect.
  TextAPI_SetMode(second, 0, 2);
  TextAPI_SetMode(second, 1, 3);
  EXPECT_STREQ(TextAPI_Str(second, 2), "Ventilation product selection");

  TextAPI_Close(second);
  int third = TextAPI_Open(paths_.data.c_str(), paths_.index.c_str());
  EXPECT_GT(third, 0);
  // A closed handle's number is not handed out again, so a stale handle cannot reach a later
  // database.
  EXPECT_NE(third, second);
  TextAPI_Close(third);

  korrin_test::ReportCapture capture;
  // The stale handle now gets an empty text and exactly one report.
  EXPECT_STREQ(TextAPI_Str(second, 2), "");
  EXPECT_EQ(capture.reports().size(), 1u);
}

TEST(TextApiHandles, CallsWithAHandleThatIsNotOpenAreHarmless) {
  korrin_test::ReportCapture capture;
  for (int handle : {-1, 12345, INT_MAX}) {
    SCOPED_TRACE(handle);
    // Cleared for each handle, so the counts below cover only this handle's four calls.
    capture.Clear();
    EXPECT_STREQ(TextAPI_Str(handle, 1), "");
    EXPECT_EQ(TextAPI_SetLanguage(handle, 1503), 0);
    TextAPI_SetMode(handle, 0, 2);
    TextAPI_Close(handle);
    // Each misuse is told once, as a warning.
    EXPECT_EQ(capture.reports().size(), 4u) << capture.Messages();
    EXPECT_EQ(capture.ErrorCount(), 0u);
  }
  // 0 is what a failed open returns; closing it is a silent no-op.
  capture.Clear();
  TextAPI_Close(0);
  EXPECT_TRUE(capture.reports().empty());
}

TEST(TextApiHandles, ConcurrentOpenFetchAndClose) {
  korrin_test::TextDbPaths paths = korrin_test::CompileEnglishGermanFixture();
  std::vector<std::thread> threads;
  // One counter per thread, sized before the threads start, so no two threads write the same
  // element.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&paths, &failures, t]() {
      for (int round = 0; round < 40; ++round) {
        int handle = TextAPI_Open(paths.data.c_str(), paths.index.c_str());
        if (handle <= 0) {
          ++failures[t];
          continue;
        }
        // Alternates the language by round and staggers it by thread, so threads in the same round
        // pick different languages.
        bool german = (round + t) % 2 == 0;
        TextAPI_SetLanguage(handle, german ? kGerman : kTextLanguageEnglish);
        std::string text = TextAPI_Str(handle, 2);
        if (text != (german ? "Auswahl von Lüftungsprodukten" : "Ventilation product selection"))
          ++failures[t];
        // The English fallback must also hold while other threads open and close handles.
        if (std::string(TextAPI_Str(handle, 100)) != "English only") ++failures[t];
        TextAPI_Close(handle);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
