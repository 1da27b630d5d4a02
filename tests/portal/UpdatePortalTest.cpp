// The update portal's settings, addresses and answer, read without a
// network: UTF-16 answers of any quality become valid UTF-8, and only
// database file names of this program that are no paths are offered.
#include "Dialogs/UpdatePortal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Bl/RegistryAccess.h"
#include "Bl/XmlDocument.h"
#include "UtilityLib/PRegistryApp.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// Each unpaired surrogate becomes one replacement character. In "two high surrogates", only the
// first unit is lost, and the following valid pair still decodes to four bytes.
TEST(Utf16ToUtf8Test, ConvertsEveryPlaneAndReplacesBrokenSurrogates) {
  const struct {
    const char* name;
    std::u16string units;
    std::string expected;
  } cases[] = {
      {"ASCII", u"Korrin_20a.qpd", "Korrin_20a.qpd"},
      {"two-byte", u"\u00e4\u00df", "\xC3\xA4\xC3\x9F"},
      {"three-byte", u"\u20ac", "\xE2\x82\xAC"},
      {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"lone high surrogate", std::u16string{u'a', char16_t(0xD83D), u'b'},
       "a\xEF\xBF\xBD" "b"},
      {"lone low surrogate", std::u16string{char16_t(0xDE00), u'b'}, "\xEF\xBF\xBD" "b"},
      {"high surrogate at the end", std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
      {"two high surrogates", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    // All cases share one loop, so the trace names the failing case in the report.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.units.data(), c.units.size()), c.expected);
  }
}

TEST(DecodeUpdatePortalAnswerTest, HonoursAndDropsTheByteOrderMark) {
  const std::u16string littleEndian = u"\uFEFF<a>\u00e4</a>";
  EXPECT_EQ(DecodeUpdatePortalAnswer(littleEndian.c_str()), "<a>\xC3\xA4</a>");
  const std::u16string plain = u"<a/>";
  EXPECT_EQ(DecodeUpdatePortalAnswer(plain.c_str()), "<a/>");
  // Big-endian text read in little-endian order: the mark reads 0xFFFE.
  std::u16string swapped;
  // Swaps the two bytes of every unit: 0xFEFF becomes 0xFFFE and 0x00E4 becomes 0xE400. The
  // decoder must recognize the swapped mark and swap back to produce the same UTF-8 as the
  // little-endian input.
  for (char16_t unit : littleEndian) swapped += char16_t((unit << 8) | (unit >> 8));
  EXPECT_EQ(DecodeUpdatePortalAnswer(swapped.c_str()), "<a>\xC3\xA4</a>");
  // An empty answer and a null pointer both decode to an empty string rather than failing.
  EXPECT_EQ(DecodeUpdatePortalAnswer(u""), "");
  EXPECT_EQ(DecodeUpdatePortalAnswer(nullptr), "");
}

// The prefix is compared without regard to case and must end in an underscore. Spaces, plus and
// ampersand are accepted, while any slash, backslash, "..", line break or leading space rejects
// the name.
TEST(OfferedDatabaseFileNameTest, AcceptsOnlyPrefixedPlainNames) {
  const struct {
    std::string name;
    bool offered;
  } cases[] = {
      {"Korrin_20a.qpd", true},
      {"KORRIN_20A.QPD", true},
      {"kOrRiN_x", true},
      {"Korrin_", true},
      {"Korrin_new db+1&x.qpd", true},
      {"Korrin", false},
      {"Korrin.qpd", false},
      {"Korrin-20a.qpd", false},
      {" Korrin_20a.qpd", false},
      {"Other_20a.qpd", false},
      {"", false},
      {"Korrin_../x.qpd", false},
      {"Korrin_a/b.qpd", false},
      {"Korrin_a\\b.qpd", false},
      {"Korrin_..qpd", false},
      {"Korrin_a\nb.qpd", false},
      {"Korrin_" + std::string(252, 'x'), true},  // 259 bytes: fits a field
      {"Korrin_" + std::string(253, 'x'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsOfferedDatabaseFileName(c.name), c.offered) << c.name;
  }
}

// Wraps product fragments in the answer's root element and XML declaration, as the portal answer
// arrives after decoding.
std::string Answer(const std::string& products) {
  return "<?xml version=\"1.0\" encoding=\"utf-16\"?><ArrayOfUpdates>" + products +
         "</ArrayOfUpdates>";
}

// Only a Name inside FileUpdate counts, so the valid name under Other is skipped. Refused names
// are passed over, the first accepted one is returned with its case kept, and the later Korrin_20b
// is never reached.
TEST(FindOfferedDatabaseFileNameTest, FirstOfferedNameInDocumentOrderWins) {
  EXPECT_EQ(FindOfferedDatabaseFileName(Answer(
                "<products><FileUpdate><Name>Other.qpd</Name></FileUpdate>"
                "<Other><Name>Korrin_skip.qpd</Name></Other>"
                "<FileUpdate><Name>Korrin_a/b.qpd</Name></FileUpdate>"
                "<FileUpdate><Version>3</Version><Name>korrin_20a.qpd</Name></FileUpdate>"
                "<FileUpdate><Name>Korrin_20b.qpd</Name></FileUpdate></products>")),
            "korrin_20a.qpd");
  // Non-ASCII UTF-8 bytes in the name are returned unchanged.
  EXPECT_EQ(FindOfferedDatabaseFileName(
                Answer("<products><FileUpdate><Name>Korrin_\xC3\xA4.qpd</Name></FileUpdate>"
                       "</products>")),
            "Korrin_\xC3\xA4.qpd");
  // An answer that is well formed but offers nothing gives an empty string, unlike the damaged
  // answers below, which throw.
  EXPECT_EQ(FindOfferedDatabaseFileName(Answer("<products/>")), "");
  EXPECT_EQ(FindOfferedDatabaseFileName(
                Answer("<products><FileUpdate><Name>Old.qpd</Name></FileUpdate></products>")),
            "");
}

// Covers text that is not XML, unclosed elements, a root without a products element, and a
// FileUpdate without a Name.
TEST(FindOfferedDatabaseFileNameTest, DamagedAnswersThrow) {
  const char* const answers[] = {
      "",
      "plain text",
      "<ArrayOfUpdates><products>",
      "<ArrayOfUpdates><files/></ArrayOfUpdates>",
      "<ArrayOfUpdates><products><FileUpdate><V>1</V></FileUpdate></products></ArrayOfUpdates>",
  };
  for (const char* answer : answers) {
    EXPECT_THROW(FindOfferedDatabaseFileName(answer), xml::Exception) << answer;
  }
}

TEST(UpdatePortalUrlTest, QueryAndDownloadAddresses) {
  EXPECT_EQ(UpdatePortalQueryUrl("https://portal.test"),
            "https://portal.test/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad");
  EXPECT_EQ(UpdatePortalDownloadUrl("https://portal.test", "Korrin_20a.qpd"),
            "https://portal.test/downloadPublicFiles.ashx?file=Korrin_20a.qpd&type=db_for_AC");
  // Spaces, ampersand, equals, slash and question mark in the file name are percent-encoded, so
  // the name cannot add query parameters or path segments; dots are left as they are.
  EXPECT_EQ(UpdatePortalDownloadUrl("https://portal.test", "Korrin_a b&type=x/../?.qpd"),
            "https://portal.test/downloadPublicFiles.ashx"
            "?file=Korrin_a%20b%26type%3Dx%2F..%2F%3F.qpd&type=db_for_AC");
}

class UpdatePortalSettingsTest : public testing::Test {
 protected:
  // Both variables are cleared before and after each test, so a value set here never reaches
  // another test.
  void SetUp() override {
    unsetenv(kPortalUrlVariable);
    unsetenv(kPortalCaBundleVariable);
  }
  void TearDown() override {
    unsetenv(kPortalUrlVariable);
    unsetenv(kPortalCaBundleVariable);
  }
  static void Store(const char* name, const char* value) {
    // The unique_ptr deletes the registry object when Store returns.
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    // An ASSERT in this helper only returns from Store; the calling test goes on, with the failure
    // already recorded.
    ASSERT_EQ(registry->SelectKey(SettingsKeyPath().c_str()), 0);
    ASSERT_EQ(registry->WriteText(name, value), 0);
  }

 private:
  ScopedSettingsDirectory settings_;  // every test starts with empty settings
};

TEST_F(UpdatePortalSettingsTest, DefaultsWithoutSettings) {
  const UpdatePortalSettings settings = ReadUpdatePortalSettings();
  // With empty settings and no variables, the built-in address applies and no CA bundle is used.
  EXPECT_EQ(settings.baseUrl, "https://update.korrin.example");
  EXPECT_EQ(settings.caBundle, "");
}

TEST_F(UpdatePortalSettingsTest, StoredValuesApplyAndTheEnvironmentWins) {
  // Both trailing slashes are stripped from the stored address, as the expectation below shows.
  Store("UpdatePortalUrl", "https://stored.test//");
  Store("UpdatePortalCaBundle", "/stored/ca.pem");
  UpdatePortalSettings settings = ReadUpdatePortalSettings();
  EXPECT_EQ(settings.baseUrl, "https://stored.test");
  EXPECT_EQ(settings.caBundle, "/stored/ca.pem");

  // Each variable overrides its stored setting on its own, and the single trailing slash is
  // stripped as well.
  setenv(kPortalUrlVariable, "https://environment.test/", 1);
  setenv(kPortalCaBundleVariable, "/environment/ca.pem", 1);
  settings = ReadUpdatePortalSettings();
  EXPECT_EQ(settings.baseUrl, "https://environment.test");
  EXPECT_EQ(settings.caBundle, "/environment/ca.pem");

  // An empty variable counts as unset.
  setenv(kPortalUrlVariable, "", 1);
  // The URL falls back to the stored value, not to the built-in default.
  EXPECT_EQ(ReadUpdatePortalSettings().baseUrl, "https://stored.test");
}

}  // namespace
}  // namespace korrin_test
