// Typed settings access and the table-driven save and load of packed
// records. Every test works in a settings store of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "Bl/RegistryAccess.h"
#include "support/FileModes.h"
#include "support/TestEnvironment.h"

namespace {

// A record laid out like the selection records: byte-packed, so every number
// after the leading byte sits at an odd or otherwise misaligned offset.
#pragma pack(push, 1)
struct PackedRecord {
  // The one-byte lead puts count at offset 1. The other offsets follow: name at 5, level at 14,
  // flow at 18, enabled at 26, spectrum at 27, bands at 67 and disabled at 70, for 71 bytes in all
  // with no padding.
  char lead;
  int32_t count;
  char name[9];
  float level;
  double flow;
  bool enabled;
  float spectrum[10];
  bool bands[3];
  bool disabled;
};
#pragma pack(pop)

// Each entry names a stored value, its kind, the record offset, and a width or element count for
// texts and arrays. lead has no entry, so save and load never touch it.
const RegField kFields[] = {
    {"Count", RegFieldKind::kInt, offsetof(PackedRecord, count), 0},
    {"Name", RegFieldKind::kText, offsetof(PackedRecord, name), 9},
    {"Level", RegFieldKind::kFloat, offsetof(PackedRecord, level), 0},
    {"Flow", RegFieldKind::kDouble, offsetof(PackedRecord, flow), 0},
    {"Enabled", RegFieldKind::kBool, offsetof(PackedRecord, enabled), 0},
    {"AHURSoundGenerationSupply_dB", RegFieldKind::kFloatArray,
     offsetof(PackedRecord, spectrum), 10},
    {"Band", RegFieldKind::kBoolArray, offsetof(PackedRecord, bands), 3},
    {"Disabled", RegFieldKind::kBool, offsetof(PackedRecord, disabled), 0},
};
const std::size_t kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

PackedRecord SampleRecord() {
  PackedRecord record;
  // Zeroing first makes every byte defined, so the byte comparisons of a round trip are reliable;
  // bands[1] stays false.
  std::memset(&record, 0, sizeof(record));
  record.lead = 'L';
  record.count = -42;
  std::strcpy(record.name, "AHU 7");
  record.level = 12.5f;
  record.flow = 1234.5;
  record.enabled = true;
  for (int i = 0; i < 10; ++i) record.spectrum[i] = 40.0f + 0.5f * static_cast<float>(i);
  record.bands[0] = true;
  record.bands[2] = true;
  record.disabled = false;
  return record;
}

// Every byte of the record a different non-zero value, bool bytes included.
PackedRecord PatternRecord() {
  PackedRecord record;
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
  // The values run modulo 256. At Enabled, offset 26 holds 26 * 37 + 11 = 973, which is 205. At
  // bands[2], offset 69 holds 2564, which is 4. Neither is 0 or 1.
  for (std::size_t i = 0; i < sizeof(record); ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
  return record;
}

bool SameBytes(const PackedRecord& a, const PackedRecord& b) {
  // Comparing raw bytes is valid because the packed record has no padding.
  return std::memcmp(&a, &b, sizeof(PackedRecord)) == 0;
}

class RegistryAccessTest : public testing::Test {
 protected:
  // A store object with the settings key selected.
  static std::unique_ptr<PRegistryApp> OpenSettings() {
    // The unique_ptr owns the returned store object, so each helper call opens and closes a store
    // of its own. Tests close their own store object before reading through StoredText.
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    EXPECT_NE(registry, nullptr);
    if (registry) {
      EXPECT_EQ(registry->SelectKey(SettingsKeyPath().c_str()), 0);
    }
    return registry;
  }
  static void StoreRaw(const char* name, const char* text) {
    // Writes raw text, bypassing the typed writers, so the readers can be fed any text.
    OpenSettings()->WriteText(name, text);
  }
  // The stored text of name, or "<missing>".
  static std::string StoredText(const std::string& name) {
    std::string text;
    return OpenSettings()->ReadText(name.c_str(), text, 0) == 0 ? text : "<missing>";
  }

  // Gives each test an empty settings store of its own.
  korrin_test::ScopedSettingsDirectory settings_;  // empty settings per test
};

TEST_F(RegistryAccessTest, SettingsKeyPath) {
  EXPECT_EQ(SettingsKeyPath(), "Software\\Korrin\\Korrin\\General\\Settings");
}

TEST_F(RegistryAccessTest, RecordRoundTripRestoresEveryKind) {
  const PackedRecord saved = SampleRecord();
  // A null source name on save and an empty one on load both mean the settings store is used; a
  // real name skips it.
  ASSERT_EQ(SaveRecordToRegistry(&saved, kFields, kFieldCount, nullptr), 0);
  PackedRecord loaded;
  std::memset(&loaded, 0, sizeof(loaded));
  // lead has no table entry and is not loaded, so it is preset to match the saved record.
  loaded.lead = 'L';
  loaded.bands[1] = true;  // stored as false: must be cleared
  ASSERT_EQ(LoadRecordFromRegistry(&loaded, kFields, kFieldCount, ""), 0);
  EXPECT_TRUE(SameBytes(saved, loaded));
}

TEST_F(RegistryAccessTest, ValuesAreStoredAsClassicTexts) {
  PackedRecord record = SampleRecord();
  record.level = 1234567.0f;
  ASSERT_EQ(SaveRecordToRegistry(&record, kFields, kFieldCount, ""), 0);

  EXPECT_EQ(StoredText("Count"), "-42");
  EXPECT_EQ(StoredText("Name"), "AHU 7");
  // A float is stored with six significant digits, so 1234567 becomes "1.23457e+06" and reloads as
  // 1234570.
  EXPECT_EQ(StoredText("Level"), "1.23457e+06");
  EXPECT_EQ(StoredText("Flow"), "1234.5");
  EXPECT_EQ(StoredText("Enabled"), "1");
  EXPECT_EQ(StoredText("Disabled"), "0");
  EXPECT_EQ(StoredText("Band0"), "1");
  EXPECT_EQ(StoredText("Band1"), "0");
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Element i is stored under the name plus i, for example i = 3 gives 41.5 as "41.5". There is
    // no value under the bare name and none under index 10.
    EXPECT_EQ(StoredText("AHURSoundGenerationSupply_dB" + std::to_string(i)),
              std::to_string(40 + i / 2) + (i % 2 ? ".5" : ""));
  }
  EXPECT_EQ(StoredText("AHURSoundGenerationSupply_dB10"), "<missing>");
  EXPECT_EQ(StoredText("AHURSoundGenerationSupply_dB"), "<missing>");

  PackedRecord loaded = SampleRecord();
  ASSERT_EQ(LoadRecordFromRegistry(&loaded, kFields, kFieldCount, nullptr), 0);
  const float level = loaded.level;  // packed: compared through a copy
  EXPECT_EQ(level, 1234570.0f);
}

TEST_F(RegistryAccessTest, TextsAreStoredInTheClassicFormatWhateverTheGlobalLocale) {
  struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  // Installs a locale with ',' decimals and '.' grouping and keeps the previous one, which
  // locale::global returns.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  auto registry = OpenSettings();
  EXPECT_EQ(RegWriteValue(registry.get(), "Flow", 12345.5), 0);
  EXPECT_EQ(RegWriteValue(registry.get(), "Count", 1234567), 0);
  double flow = 0.0;
  // The read also happens under the comma locale, so reading as well as writing uses the classic
  // format.
  EXPECT_EQ(RegReadValue(registry.get(), "Flow", &flow), 0);
  // The locale is restored before the checks, so a failed check cannot leave it changed for later
  // tests.
  std::locale::global(previous);
  registry.reset();
  EXPECT_EQ(flow, 12345.5);
  EXPECT_EQ(StoredText("Flow"), "12345.5");
  EXPECT_EQ(StoredText("Count"), "1234567");
}

TEST_F(RegistryAccessTest, LoadWithNothingStoredLeavesTheRecordByteIdentical) {
  const PackedRecord original = PatternRecord();
  PackedRecord record = original;
  // With nothing stored the load still returns 0 and changes no byte, not even the non-0/1 bool
  // bytes.
  ASSERT_EQ(LoadRecordFromRegistry(&record, kFields, kFieldCount, nullptr), 0);
  EXPECT_TRUE(SameBytes(record, original));
}

TEST_F(RegistryAccessTest, SavingAnUninitialisedRecordStoresBoolsAsOneOrZero) {
  const PackedRecord record = PatternRecord();
  ASSERT_EQ(SaveRecordToRegistry(&record, kFields, kFieldCount, nullptr), 0);
  // Any non-zero bool byte is stored as "1".
  EXPECT_EQ(StoredText("Enabled"), "1");
  EXPECT_EQ(StoredText("Band2"), "1");
}

TEST_F(RegistryAccessTest, ReadValueTakesOnlyALeadingNumberOfTheType) {
  struct Case {
    const char* text;
    float expectedFloat;  // starting from 5
    int expectedInt;      // starting from 5
    bool expectedBool;    // starting from true
  } cases[] = {
      {"abc", 5.0f, 5, true},   {"12abc", 12.0f, 12, true}, {"-2.5", -2.5f, -2, true},
      {" 7", 7.0f, 7, true},    {"", 5.0f, 5, true},         {"0", 0.0f, 0, false},
      {"1", 1.0f, 1, true},     {"2", 2.0f, 2, true},        {"1e+40", 5.0f, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StoreRaw("Value", c.text);
    auto registry = OpenSettings();
    float f = 5.0f;
    int i = 5;
    bool b = true;
    double d = 5.0;
    EXPECT_EQ(RegReadValue(registry.get(), "Value", &f), 0);
    EXPECT_EQ(RegReadValue(registry.get(), "Value", &i), 0);
    EXPECT_EQ(RegReadValue(registry.get(), "Value", &b), 0);
    EXPECT_EQ(RegReadValue(registry.get(), "Value", &d), 0);
    EXPECT_EQ(f, c.expectedFloat);
    EXPECT_EQ(i, c.expectedInt);
    EXPECT_EQ(b, c.expectedBool);
  }
}

TEST_F(RegistryAccessTest, MissingValuesAndMissingStoreLeaveFieldsUnchanged) {
  auto registry = OpenSettings();
  float f = 3.0f;
  char text[8] = "keep";
  // A missing value returns -1 and leaves the float and the text as they were. A null store is
  // refused with -1.
  EXPECT_EQ(RegReadValue(registry.get(), "NotThere", &f), -1);
  EXPECT_EQ(RegReadText(registry.get(), "NotThere", text, sizeof(text)), -1);
  EXPECT_EQ(f, 3.0f);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(RegReadValue(nullptr, "Value", &f), -1);
  EXPECT_EQ(RegWriteValue(nullptr, "Value", 1.0f), -1);
  EXPECT_EQ(RegWriteText(nullptr, "Value", "x", 2), -1);
  EXPECT_EQ(RegReadText(nullptr, "Value", text, sizeof(text)), -1);
  EXPECT_EQ(f, 3.0f);
}

TEST_F(RegistryAccessTest, TextsRoundTripUpToTheirTerminatorOrWidth) {
  const char unterminated[] = {'a', 'b', 'c', 'd', 'e', 'f'};
  const char shortText[] = {'x', 'y', '\0', 'z'};
  {
    auto registry = OpenSettings();
    // At width 4 the unterminated text is cut to "abcd", and the embedded terminator stops "xy".
    EXPECT_EQ(RegWriteText(registry.get(), "Cut", unterminated, 4), 0);
    EXPECT_EQ(RegWriteText(registry.get(), "Short", shortText, 4), 0);
  }
  EXPECT_EQ(StoredText("Cut"), "abcd");
  EXPECT_EQ(StoredText("Short"), "xy");

  // A text that fills its field comes back whole; a shorter one is
  // terminated and the rest of the field cleared.
  char field[4];
  std::memset(field, '#', sizeof(field));
  auto registry = OpenSettings();
  EXPECT_EQ(RegReadText(registry.get(), "Cut", field, sizeof(field)), 0);
  EXPECT_EQ(std::string(field, sizeof(field)), "abcd");
  EXPECT_EQ(RegReadText(registry.get(), "Short", field, sizeof(field)), 0);
  EXPECT_EQ(std::string(field, sizeof(field)), std::string("xy\0\0", 4));
}

TEST_F(RegistryAccessTest, ArraysUseOneValuePerElement) {
  const float values[3] = {1.5f, 2.0f, -3.25f};
  const bool flags[2] = {true, false};
  {
    auto registry = OpenSettings();
    EXPECT_EQ(RegWriteArray(registry.get(), "Curve", values, 3), 0);
    EXPECT_EQ(RegWriteArray(registry.get(), "Flag", flags, 2), 0);
    // A count of 0 or a null store returns -1, and nothing is stored for that name.
    EXPECT_EQ(RegWriteArray(registry.get(), "Empty", values, 0), -1);
    EXPECT_EQ(RegWriteArray(nullptr, "Curve", values, 3), -1);
  }
  EXPECT_EQ(StoredText("Curve2"), "-3.25");
  EXPECT_EQ(StoredText("Flag1"), "0");
  EXPECT_EQ(StoredText("Empty0"), "<missing>");

  auto registry = OpenSettings();
  float loaded[4] = {9.0f, 9.0f, 9.0f, 9.0f};
  // The last element has no stored value: the result is the last read's.
  EXPECT_EQ(RegReadArray(registry.get(), "Curve", loaded, 4), -1);
  EXPECT_EQ(loaded[0], 1.5f);
  EXPECT_EQ(loaded[2], -3.25f);
  EXPECT_EQ(loaded[3], 9.0f);
  bool loadedFlags[2] = {false, true};
  EXPECT_EQ(RegReadArray(registry.get(), "Flag", loadedFlags, 2), 0);
  EXPECT_TRUE(loadedFlags[0]);
  EXPECT_FALSE(loadedFlags[1]);
  // Reading zero elements is refused like writing them.
  EXPECT_EQ(RegReadArray(registry.get(), "Flag", loadedFlags, 0), -1);
}

TEST_F(RegistryAccessTest, ASourceNameMeansTheSettingsAreNotTouched) {
  const PackedRecord record = SampleRecord();
  // A non-empty source name makes the save return 0 without even creating the store file.
  EXPECT_EQ(SaveRecordToRegistry(&record, kFields, kFieldCount, "drawing.dwg"), 0);
  EXPECT_FALSE(korrin_test::PathExists(PRegistryApp::StorePath()));

  ASSERT_EQ(SaveRecordToRegistry(&record, kFields, kFieldCount, nullptr), 0);
  const PackedRecord original = PatternRecord();
  PackedRecord loaded = original;
  // The settings saved just above hold values, yet the load ignores them and leaves the record
  // unchanged.
  EXPECT_EQ(LoadRecordFromRegistry(&loaded, kFields, kFieldCount, "drawing.dwg"), 0);
  EXPECT_TRUE(SameBytes(loaded, original));
}

TEST_F(RegistryAccessTest, UnselectableKeyFailsTheSaveAndLoadsNothing) {
  const std::string blocker = korrin_test::MakeTempDir("blocked") + "/not-a-directory";
  // A file placed at the settings directory's path makes key selection fail.
  korrin_test::WriteFile(blocker, "a file where the settings directory would be");
  settings_.Use(blocker);
  {
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    ASSERT_LT(registry->SelectKey(SettingsKeyPath().c_str()), 0);
  }
  const PackedRecord record = SampleRecord();
  EXPECT_EQ(SaveRecordToRegistry(&record, kFields, kFieldCount, nullptr), -1);
  const PackedRecord original = PatternRecord();
  PackedRecord loaded = original;
  // The load returns 0 even though nothing could be read, and the record stays byte-identical.
  EXPECT_EQ(LoadRecordFromRegistry(&loaded, kFields, kFieldCount, nullptr), 0);
  EXPECT_TRUE(SameBytes(loaded, original));
}

TEST_F(RegistryAccessTest, MissingRecordOrTableIsRefused) {
  PackedRecord record = SampleRecord();
  EXPECT_EQ(SaveRecordToRegistry(nullptr, kFields, kFieldCount, nullptr), -1);
  EXPECT_EQ(SaveRecordToRegistry(&record, nullptr, kFieldCount, nullptr), -1);
  // A missing record or table makes the save return -1 but the load return 0.
  EXPECT_EQ(LoadRecordFromRegistry(nullptr, kFields, kFieldCount, nullptr), 0);
  EXPECT_EQ(LoadRecordFromRegistry(&record, nullptr, kFieldCount, nullptr), 0);
}

// The store batches the writes of a save; the save has only worked when
// they reach the file, so a commit that fails (here: a directory where no
// new file can be made) fails the save.
TEST_F(RegistryAccessTest, SaveFailsWhenTheCommitFails) {
  // An earlier value is stored first, so the directory exists and a partial save would be visible.
  StoreRaw("Count", "7");
  const std::string directory = settings_.directory() + "/Korrin";
  // Mode 0500 lets nothing new be created in the directory while the save runs.
  ASSERT_EQ(chmod(directory.c_str(), 0500), 0);
  const PackedRecord record = SampleRecord();
  int result = 0;
  {
    korrin_test::ScopedFileModesEnforced readOnly;
    result = SaveRecordToRegistry(&record, kFields, kFieldCount, nullptr);
  }
  // The mode is restored before the checks, so the directory stays usable even if a check fails.
  ASSERT_EQ(chmod(directory.c_str(), 0700), 0);
  EXPECT_LT(result, 0);
  EXPECT_EQ(StoredText("Count"), "7");
  // Count keeps its old value and Name is absent, so the failed save left none of its writes
  // behind.
  EXPECT_EQ(StoredText("Name"), "<missing>");
}

}  // namespace
