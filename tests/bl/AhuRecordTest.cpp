// The air handling unit record as a whole: defaults, release of the lists
// the library built into it, and its persisted values in the settings store.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "Bl/RegistryAccess.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PRegistryApp.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace {

// Marker byte whose survival shows that the code under test left a byte untouched.
const unsigned char kFill = 0xAB;

// memcpy reads a value at any byte offset without alignment or aliasing trouble. Offsets come from
// offsetof.
template <typename T>
T Read(const DlgVar& record, std::size_t offset) {
  T value;
  std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof(T));
  return value;
}

template <typename T>
void Write(DlgVar* record, std::size_t offset, const T& value) {
  std::memcpy(reinterpret_cast<unsigned char*>(record) + offset, &value, sizeof(T));
}

const unsigned char* Bytes(const DlgVar& record) {
  return reinterpret_cast<const unsigned char*>(&record);
}

// True when the bytes [offset, offset + size) all equal value.
bool AllBytes(const DlgVar& record, std::size_t offset, std::size_t size, unsigned char value) {
  for (std::size_t i = 0; i < size; ++i) {
    if (Bytes(record)[offset + i] != value) return false;
  }
  return true;
}

// Fills every byte of the record with kFill except the two ductwork system
// sequences, which own memory and must stay valid objects.
void FillPlainBytes(DlgVar* record) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(record);
  std::memset(bytes, kFill, offsetof(DlgVar, SystemsForAHU));
  std::memset(bytes + offsetof(DlgVar, DatabaseMessage), kFill,
              sizeof(DlgVar) - offsetof(DlgVar, DatabaseMessage));
}

// Expands to three initializers (the field's name as text, its offset, its size) so table rows
// cannot mismatch them.
#define MEMBER(field) #field, offsetof(DlgVar, field), sizeof(DlgVar::field)

// The persisted values, named and laid out independently of the library's
// own table, so that a wrong name, kind or offset there shows up here.
enum class Kind { kText, kInt, kFloat, kDouble, kBool, kSpectrum };
struct Persisted {
  const char* valueName;
  Kind kind;
  const char* field;
  std::size_t offset;
  std::size_t size;
};
// 66 rows, checked by the round-trip test. The first six store under the bare name; every later
// name starts with AHU and may differ from the field name, as AHUIEditOutdoorAir_PA does for
// IEditOutdoorAir_PA. Row 65 is ViewDirection, which gives -1000 - 65 = -1065; row 52 is
// RSoundGenerationSupply_dB, whose band 3 is 52 + 1.5 = 53.5.
const Persisted kPersisted[] = {
    {"ZK_DB_Local_Name", Kind::kText, MEMBER(ZK_DB_Local_Name)},
    {"ZK_DB_Internet_Name", Kind::kText, MEMBER(ZK_DB_Internet_Name)},
    {"ZK_DB_Name", Kind::kText, MEMBER(ZK_DB_Name)},
    {"LanguageID", Kind::kInt, MEMBER(LanguageID)},
    {"MarketAreaID", Kind::kInt, MEMBER(MarketAreaID)},
    {"VRadioGroupDatabase", Kind::kFloat, MEMBER(VRadioGroupDatabase)},
    {"AHUIEditOutdoorAir_PA", Kind::kText, MEMBER(IEditOutdoorAir_PA)},
    {"AHUIEditSupplyAir_PA", Kind::kText, MEMBER(IEditSupplyAir_PA)},
    {"AHUIEditTotal_PA", Kind::kText, MEMBER(IEditTotal_PA)},
    {"AHUIEditExtractAir_PA", Kind::kText, MEMBER(IEditExtractAir_PA)},
    {"AHUIEditExhaustAir_PA", Kind::kText, MEMBER(IEditExhaustAir_PA)},
    {"AHUIEditTotal2_PA", Kind::kText, MEMBER(IEditTotal2_PA)},
    {"AHUIEditSupply_LS", Kind::kText, MEMBER(IEditSupply_LS)},
    {"AHUIEditExtract_LS", Kind::kText, MEMBER(IEditExtract_LS)},
    {"AHUIEditHeightFromBottom_MM", Kind::kText, MEMBER(IEditHeightFromBottom_MM)},
    {"AHUVSelectedUnitType", Kind::kFloat, MEMBER(VSelectedUnitType)},
    {"AHUVSelectedPreHeater", Kind::kFloat, MEMBER(VSelectedPreHeater)},
    {"AHUVSelectedAfterHeater", Kind::kFloat, MEMBER(VSelectedAfterHeater)},
    {"AHUVSelectedInspectionSide", Kind::kFloat, MEMBER(VSelectedInspectionSide)},
    {"AHUVSelectedSilencer", Kind::kFloat, MEMBER(VSelectedSilencer)},
    {"AHUVRadioGroupPicture", Kind::kFloat, MEMBER(VRadioGroupPicture)},
    {"AHUVSelectedSystemForAHU", Kind::kFloat, MEMBER(VSelectedSystemForAHU)},
    {"AHUVSelectedSupplyDuct", Kind::kFloat, MEMBER(VSelectedSupplyDuct)},
    {"AHUVSelectedOutdoorDuct", Kind::kFloat, MEMBER(VSelectedOutdoorDuct)},
    {"AHUVSelectedExtractDuct", Kind::kFloat, MEMBER(VSelectedExtractDuct)},
    {"AHUVSelectedExhaustDuct", Kind::kFloat, MEMBER(VSelectedExhaustDuct)},
    {"AHUVSelectedSystemTypeForAHU", Kind::kInt, MEMBER(VSelectedSystemTypeForAHU)},
    {"AHUVSelectedSystemTypeSupplyDuct", Kind::kInt, MEMBER(VSelectedSystemTypeSupplyDuct)},
    {"AHUVSelectedSystemTypeOutdoorDuct", Kind::kInt, MEMBER(VSelectedSystemTypeOutdoorDuct)},
    {"AHUVSelectedSystemTypeExtractDuct", Kind::kInt, MEMBER(VSelectedSystemTypeExtractDuct)},
    {"AHUVSelectedSystemTypeExhaustDuct", Kind::kInt, MEMBER(VSelectedSystemTypeExhaustDuct)},
    {"AHUFamilyID", Kind::kText, MEMBER(FamilyID)},
    {"AHUID", Kind::kText, MEMBER(ID)},
    {"AHUClassID", Kind::kText, MEMBER(ClassID)},
    {"AHUFamilyProductKey", Kind::kText, MEMBER(FamilyProductKey)},
    {"AHUProductKey", Kind::kText, MEMBER(ProductKey)},
    {"AHUqmdParams", Kind::kText, MEMBER(qmdParams)},
    {"AHUqmdParamsOriginal", Kind::kText, MEMBER(qmdParamsOriginal)},
    {"AHUfamilyNote", Kind::kText, MEMBER(familyNote)},
    {"AHUdeviceNote", Kind::kText, MEMBER(deviceNote)},
    {"AHUlastCeilingWithoutMountingPlateSelection", Kind::kBool,
     MEMBER(lastCeilingWithoutMountingPlateSelection)},
    {"AHUSupplyAirflowLs", Kind::kDouble, MEMBER(SupplyAirflowLs)},
    {"AHUExtractAirflowLs", Kind::kDouble, MEMBER(ExtractAirflowLs)},
    {"AHURPressureDemandOutdoor_Pa", Kind::kDouble, MEMBER(RPressureDemandOutdoor_Pa)},
    {"AHURPressureDemandSupply_Pa", Kind::kDouble, MEMBER(RPressureDemandSupply_Pa)},
    {"AHURPressureDemandExtract_Pa", Kind::kDouble, MEMBER(RPressureDemandExtract_Pa)},
    {"AHURPressureDemandExhaust_Pa", Kind::kDouble, MEMBER(RPressureDemandExhaust_Pa)},
    {"AHURFanspeedSupply", Kind::kDouble, MEMBER(RFanspeedSupply)},
    {"AHURFanspeedExtract", Kind::kDouble, MEMBER(RFanspeedExtract)},
    {"AHURVoltageSupply", Kind::kDouble, MEMBER(RVoltageSupply)},
    {"AHURVoltageExtract", Kind::kDouble, MEMBER(RVoltageExtract)},
    {"AHURSoundGenerationOutdoor_dB", Kind::kSpectrum, MEMBER(RSoundGenerationOutdoor_dB)},
    {"AHURSoundGenerationSupply_dB", Kind::kSpectrum, MEMBER(RSoundGenerationSupply_dB)},
    {"AHURSoundGenerationExtract_dB", Kind::kSpectrum, MEMBER(RSoundGenerationExtract_dB)},
    {"AHURSoundGenerationExhaust_dB", Kind::kSpectrum, MEMBER(RSoundGenerationExhaust_dB)},
    {"AHURSoundGenerationSurround_dB", Kind::kSpectrum, MEMBER(RSoundGenerationSurround_dB)},
    {"AHURSoundGenerationTotal_dB", Kind::kDouble, MEMBER(RSoundGenerationTotal_dB)},
    {"AHURSoundAttenuationOutdoor_dB", Kind::kSpectrum, MEMBER(RSoundAttenuationOutdoor_dB)},
    {"AHURSoundAttenuationSupply_dB", Kind::kSpectrum, MEMBER(RSoundAttenuationSupply_dB)},
    {"AHURSoundAttenuationExtract_dB", Kind::kSpectrum, MEMBER(RSoundAttenuationExtract_dB)},
    {"AHURSoundAttenuationExhaust_dB", Kind::kSpectrum, MEMBER(RSoundAttenuationExhaust_dB)},
    {"AHURSoundAttenuationSurround_dB", Kind::kSpectrum, MEMBER(RSoundAttenuationSurround_dB)},
    {"AHURSoundAttenuationTotal_dB", Kind::kDouble, MEMBER(RSoundAttenuationTotal_dB)},
    {"AHUPictureMode", Kind::kInt, MEMBER(PictureMode)},
    {"AHUScaleFactor", Kind::kDouble, MEMBER(ScaleFactor)},
    {"AHUViewDirection", Kind::kInt, MEMBER(ViewDirection)},
};

// The value number i gets (SetDistinctValue): a number of at most six
// significant digits, so that it survives the store exactly, or a text as
// long as its field allows.
int32_t DistinctInt(int i) { return -1000 - i; }
// A quarter is exact in binary and keeps the text short, for example 15.25.
float DistinctFloat(int i) { return static_cast<float>(i) + 0.25f; }
// For example 650.125 for i = 64, six significant digits.
double DistinctDouble(int i) { return 10.0 * i + 0.125; }
// Band b of value i is i + 0.5 b, exact in float and distinct across bands.
float DistinctBand(int i, int band) { return static_cast<float>(i) + 0.5f * band; }
// A prefix of "T<i>-" plus x's, cut to size - 1 characters to leave room for the terminator. Size
// 8 and i = 3 give "T3-xxxx". Fields up to 604 bytes are filled completely.
std::string DistinctText(int i, std::size_t size) {
  return ("T" + std::to_string(i) + "-" + std::string(600, 'x')).substr(0, size - 1);
}

template <typename T>
std::string Formatted(T value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A bool is written as the single byte 1. A spectrum is written as ten floats at 4-byte steps from
// the field's offset.
void SetDistinctValue(DlgVar* record, const Persisted& p, int i) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(record);
  switch (p.kind) {
    case Kind::kText: {
      CopyTerminatedText(reinterpret_cast<char*>(bytes + p.offset), p.size,
                         DistinctText(i, p.size).c_str());
      break;
    }
    case Kind::kInt:
      Write<int32_t>(record, p.offset, DistinctInt(i));
      break;
    case Kind::kFloat:
      Write<float>(record, p.offset, DistinctFloat(i));
      break;
    case Kind::kDouble:
      Write<double>(record, p.offset, DistinctDouble(i));
      break;
    case Kind::kBool:
      bytes[p.offset] = 1;
      break;
    case Kind::kSpectrum:
      for (int band = 0; band < 10; ++band) {
        Write<float>(record, p.offset + 4 * band, DistinctBand(i, band));
      }
      break;
  }
}

// The texts the store must hold for value number i, one per stored name.
std::vector<std::pair<std::string, std::string>> ExpectedTexts(const Persisted& p, int i) {
  switch (p.kind) {
    case Kind::kText:
      return {{p.valueName, DistinctText(i, p.size)}};
    case Kind::kInt:
      return {{p.valueName, std::to_string(DistinctInt(i))}};
    case Kind::kFloat:
      return {{p.valueName, Formatted(DistinctFloat(i))}};
    case Kind::kDouble:
      return {{p.valueName, Formatted(DistinctDouble(i))}};
    case Kind::kBool:
      return {{p.valueName, "1"}};
    case Kind::kSpectrum: {
      std::vector<std::pair<std::string, std::string>> texts;
      for (int band = 0; band < 10; ++band) {
        texts.emplace_back(p.valueName + std::to_string(band), Formatted(DistinctBand(i, band)));
      }
      return texts;
    }
  }
  // Never reached, since the switch covers every Kind; it satisfies the compiler.
  return {};
}

class AhuRecordTest : public korrin_test::LibraryRecordTest {
 protected:
  // A default-constructed record passed through InitVar, used as the baseline that loaded records
  // are compared with byte for byte.
  std::unique_ptr<DlgVar> FreshRecord() {
    auto record = std::make_unique<DlgVar>();
    library_->DlgVar_InitVar(record.get());
    return record;
  }

  // The unique_ptr takes ownership of what Get returns. The key selection uses EXPECT, so a
  // failure is recorded while the registry is still returned.
  static std::unique_ptr<PRegistryApp> OpenSettings() {
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    EXPECT_EQ(registry->SelectKey(SettingsKeyPath().c_str()), 0);
    return registry;
  }
  // Returns "<missing>" whenever ReadText reports failure, so absent values can be told apart from
  // empty texts.
  static std::string StoredText(const std::string& name) {
    std::string text;
    return OpenSettings()->ReadText(name.c_str(), text, 0) == 0 ? text : "<missing>";
  }
};

// The record gets one ductwork system before every plain byte is set to kFill. InitVar must then
// set each default, zero each pointer and text, empty some texts by their first byte only, and
// leave the user fields and the sequence untouched.
TEST_F(AhuRecordTest, InitVarWritesEveryDefaultAndLeavesTheUserFieldsAlone) {
  auto record = std::make_unique<DlgVar>();
  DuctworkSystem system{};
  system.ID = 7;
  ASSERT_TRUE(record->SystemsForAHU.push_back(system));
  FillPlainBytes(record.get());

  ASSERT_EQ(library_->DlgVar_InitVar(record.get()), 0);

  struct IntCase {
    const char* field;
    std::size_t offset;
    std::size_t size;
    int32_t expected;
  } ints[] = {
      {MEMBER(Reserved), 0},
      {MEMBER(StateDatabaseGroup), 1},
      {MEMBER(StateDatabaseButton1), 1},
      {MEMBER(StateDatabaseButton2), 1},
      {MEMBER(StateEditOutdoorAir_PA), 1},
      {MEMBER(StateEditSupplyAir_PA), 1},
      {MEMBER(StateEditTotal_PA), 1},
      {MEMBER(StateEditExtractAir_PA), 1},
      {MEMBER(StateEditExhaustAir_PA), 1},
      {MEMBER(StateEditTotal2_PA), 1},
      {MEMBER(StateEditSupply_LS), 1},
      {MEMBER(StateEditExtract_LS), 1},
      {MEMBER(StateEditHeightFromBottom_MM), 1},
      {MEMBER(StateUnitType), 1},
      {MEMBER(StatePreHeater), 1},
      {MEMBER(StateAfterHeater), 1},
      {MEMBER(StateInspectionSide), 1},
      {MEMBER(StateSilencer), 1},
      {MEMBER(StateAccessories), 1},
      {MEMBER(StateResults), 1},
      {MEMBER(StatePictureButton1), 1},
      {MEMBER(StatePictureButton2), 1},
      {MEMBER(StateSystemForAHU), 1},
      {MEMBER(StateSupplyDuct), 1},
      {MEMBER(StateOutdoorDuct), 1},
      {MEMBER(StateExtractDuct), 1},
      {MEMBER(StateExhaustDuct), 1},
      {MEMBER(VSelectedSystemTypeForAHU), 0},
      {MEMBER(VSelectedSystemTypeSupplyDuct), 0},
      {MEMBER(VSelectedSystemTypeOutdoorDuct), 0},
      {MEMBER(VSelectedSystemTypeExtractDuct), 0},
      {MEMBER(VSelectedSystemTypeExhaustDuct), 0},
      {MEMBER(StateCommand1), 1},
      {MEMBER(StateCommand2), 1},
      {MEMBER(StateCommand3), -3},
      {MEMBER(MarketAreaID), 0},
      {MEMBER(LanguageID), 1512},
      {MEMBER(PictureMode), 1},
      {MEMBER(ViewDirection), 4},
  };
  // Each field is read as int32_t whatever its size column says.
  for (const IntCase& c : ints) {
    EXPECT_EQ(Read<int32_t>(*record, c.offset), c.expected) << c.field;
  }

  struct FloatCase {
    const char* field;
    std::size_t offset;
    std::size_t size;
    float expected;
  } floats[] = {
      {MEMBER(VRadioGroupDatabase), 1.0f},     {MEMBER(DatabaseButton1Value), 1.0f},
      {MEMBER(DatabaseButton2Value), 2.0f},    {MEMBER(VSelectedUnitType), 0.0f},
      {MEMBER(VSelectedPreHeater), 0.0f},      {MEMBER(VSelectedAfterHeater), 0.0f},
      {MEMBER(VSelectedInspectionSide), 0.0f}, {MEMBER(VSelectedSilencer), 0.0f},
      {MEMBER(VSelectedListResults), 0.0f},    {MEMBER(VRadioGroupPicture), 1.0f},
      {MEMBER(PictureButton1Value), 1.0f},     {MEMBER(PictureButton2Value), 2.0f},
      {MEMBER(VSelectedSystemForAHU), 0.0f},   {MEMBER(VSelectedSupplyDuct), 0.0f},
      {MEMBER(VSelectedOutdoorDuct), 0.0f},    {MEMBER(VSelectedExtractDuct), 0.0f},
      {MEMBER(VSelectedExhaustDuct), 0.0f},
  };
  for (const FloatCase& c : floats) {
    EXPECT_EQ(Read<float>(*record, c.offset), c.expected) << c.field;
  }
  // ScaleFactor is the only double with a nonzero default.
  EXPECT_EQ(Read<double>(*record, offsetof(DlgVar, ScaleFactor)), 1.0);

  // A member's bytes, or a named run of members.
  struct FieldRange {
    const char* field;
    std::size_t offset;
    std::size_t size;
  };

  // Pointers, whole texts and the result block are zero bytes.
  const FieldRange zeros[] = {
      {MEMBER(UnitTypeList)},
      {MEMBER(PreHeaterList)},
      {MEMBER(AfterHeaterList)},
      {MEMBER(InspectionSideList)},
      {MEMBER(SilencerList)},
      {MEMBER(Accessories)},
      {MEMBER(ResultsList)},
      {MEMBER(SystemForAHUList)},
      {MEMBER(SupplyDuctList)},
      {MEMBER(OutdoorDuctList)},
      {MEMBER(ExtractDuctList)},
      {MEMBER(ExhaustDuctList)},
      {MEMBER(IEditOutdoorAir_PA)},
      {MEMBER(IEditSupplyAir_PA)},
      {MEMBER(IEditTotal_PA)},
      {MEMBER(IEditExtractAir_PA)},
      {MEMBER(IEditExhaustAir_PA)},
      {MEMBER(IEditTotal2_PA)},
      {MEMBER(IEditSupply_LS)},
      {MEMBER(IEditExtract_LS)},
      {MEMBER(IEditHeightFromBottom_MM)},
      {MEMBER(FamilyID)},
      {MEMBER(ID)},
      {MEMBER(ClassID)},
      {MEMBER(FamilyProductKey)},
      {MEMBER(ProductKey)},
      {MEMBER(qmdParams)},
      {MEMBER(qmdParamsOriginal)},
      {MEMBER(familyNote)},
      {MEMBER(deviceNote)},
      {"SupplyAirflowLs..RSoundAttenuationTotal_dB", offsetof(DlgVar, SupplyAirflowLs),
       offsetof(DlgVar, LanguageID) - offsetof(DlgVar, SupplyAirflowLs)},
  };
  // Zeroing the range from SupplyAirflowLs up to LanguageID assumes the result fields lie between
  // them in the layout.
  for (const FieldRange& c : zeros) {
    EXPECT_TRUE(AllBytes(*record, c.offset, c.size, 0)) << c.field;
  }

  // Texts emptied by their first character only keep the rest of their bytes.
  const FieldRange firstChars[] = {
      {MEMBER(ZK_DB_Local_Name)},
      {MEMBER(ZK_DB_Internet_Name)},
      {MEMBER(ZK_DB_Name)},
      {MEMBER(DatabaseMessage)},
  };
  for (const FieldRange& c : firstChars) {
    EXPECT_EQ(Bytes(*record)[c.offset], 0) << c.field;
    EXPECT_TRUE(AllBytes(*record, c.offset + 1, c.size - 1, kFill)) << c.field;
  }

  // The user's own fields are not InitVar's business.
  EXPECT_EQ(Bytes(*record)[offsetof(DlgVar, lastCeilingWithoutMountingPlateSelection)], kFill);
  EXPECT_TRUE(AllBytes(*record, offsetof(DlgVar, DuctworkSystemFile),
                       sizeof(DlgVar::DuctworkSystemFile), kFill));
  // The sequence still holds its element with ID 7, and the other sequence stays empty.
  ASSERT_EQ(record->SystemsForAHU.size(), 1u);
  EXPECT_EQ(record->SystemsForAHU.at(0).ID, 7);
  EXPECT_TRUE(record->DuctworkSystems.empty());
}

// Each of the 11 lists gets two items yet adds one live block, and the accessory array adds the
// twelfth. FreeVar must release all 12 and null each pointer. A second call then finds only null
// pointers and changes nothing.
TEST_F(AhuRecordTest, FreeVarReleasesEveryListOnceAndIsHarmlessTwice) {
  const std::size_t before = MT_LiveBlocks();
  const std::size_t lists[] = {
      offsetof(DlgVar, UnitTypeList),     offsetof(DlgVar, PreHeaterList),
      offsetof(DlgVar, AfterHeaterList),  offsetof(DlgVar, InspectionSideList),
      offsetof(DlgVar, SilencerList),     offsetof(DlgVar, ResultsList),
      offsetof(DlgVar, SystemForAHUList), offsetof(DlgVar, SupplyDuctList),
      offsetof(DlgVar, OutdoorDuctList),  offsetof(DlgVar, ExtractDuctList),
      offsetof(DlgVar, ExhaustDuctList),
  };
  for (std::size_t offset : lists) {
    // The pointer members may be unaligned in the record, so each is reached through a PackedField
    // over its raw address.
    PackedField<ComboListData*> list(reinterpret_cast<unsigned char*>(record_.get()) + offset);
    ASSERT_EQ(library_->InsertComboListDataItem(list.get(), 1.0, -1, "first"), 0);
    ASSERT_EQ(library_->InsertComboListDataItem(list.get(), 2.0, -1, "second"), 0);
  }
  CopyFixedText(record_->qmdParams, sizeof(record_->qmdParams), "KAT=1;");
  {
    auto accessories = KORRIN_PACKED_FIELD(record_.get(), Accessories);
    ASSERT_EQ(library_->GetAccessories(accessories.get(), record_.get()), 0);
  }
  ASSERT_EQ(MT_LiveBlocks(), before + 12);

  EXPECT_EQ(library_->DlgVar_FreeVar(record_.get()), 0);
  EXPECT_EQ(MT_LiveBlocks(), before);
  for (std::size_t offset : lists) {
    EXPECT_EQ(Read<ComboListData*>(*record_, offset), nullptr) << offset;
  }
  EXPECT_EQ(Read<AccessoryItem*>(*record_, offsetof(DlgVar, Accessories)), nullptr);

  EXPECT_EQ(library_->DlgVar_FreeVar(record_.get()), 0);
  EXPECT_EQ(MT_LiveBlocks(), before);
}

// FreeVar on null returns 0 and InitVar on null returns -1, and both report. Save on null returns
// -1 and Load on null returns 0, and neither reports, so only two messages appear.
TEST_F(AhuRecordTest, NullRecordsAreReported) {
  korrin_test::ReportCapture capture;
  EXPECT_EQ(library_->DlgVar_FreeVar(nullptr), 0);
  EXPECT_EQ(library_->DlgVar_InitVar(nullptr), -1);
  EXPECT_EQ(library_->DlgVar_SaveToRegistry(nullptr, nullptr), -1);
  EXPECT_EQ(library_->DlgVar_LoadFromRegistry(nullptr, nullptr), 0);
  const auto reports = capture.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, PDebugReport::kError);
  EXPECT_EQ(reports[0].message, "C_BLDll2::DlgVar_FreeVar() : dlg == NULL");
  EXPECT_EQ(reports[0].source, "Dialogs\\DlgVar");
  EXPECT_EQ(reports[0].function, "C_BLDll2::DlgVar_FreeVar");
  EXPECT_EQ(reports[1].message, "C_BLDll2::DlgVar_InitVar() : dlg == NULL");
}

TEST_F(AhuRecordTest, SaveAndLoadRoundTripEveryPersistedValue) {
  ASSERT_EQ(sizeof(kPersisted) / sizeof(kPersisted[0]), 66u);
  for (std::size_t i = 0; i < 66; ++i) {
    SetDistinctValue(record_.get(), kPersisted[i], static_cast<int>(i));
  }
  // A null source writes every value into the settings store.
  ASSERT_EQ(library_->DlgVar_SaveToRegistry(record_.get(), nullptr), 0);

  // Each value lies under its own name as the text of its kind; spectra as
  // ten numbered values.
  for (std::size_t i = 0; i < 66; ++i) {
    const Persisted& p = kPersisted[i];
    for (const auto& expected : ExpectedTexts(p, static_cast<int>(i))) {
      EXPECT_EQ(StoredText(expected.first), expected.second) << p.field;
    }
    if (p.kind == Kind::kSpectrum) {
      // A spectrum has exactly ten bands, so an eleventh name must be absent.
      EXPECT_EQ(StoredText(p.valueName + std::string("10")), "<missing>") << p.field;
    }
  }
  EXPECT_EQ(StoredText("AHUViewDirection"), "-1065");
  EXPECT_EQ(StoredText("AHURSoundGenerationSupply_dB3"), "53.5");

  auto loaded = FreshRecord();
  // An empty source name loads from the store like a null one, unlike the named source at
  // "project.xml".
  ASSERT_EQ(library_->DlgVar_LoadFromRegistry(loaded.get(), ""), 0);
  for (const Persisted& p : kPersisted) {
    EXPECT_EQ(std::memcmp(Bytes(*loaded) + p.offset, Bytes(*record_) + p.offset, p.size), 0)
        << p.field;
  }
  // Everything else is as InitVar left it in both.
  EXPECT_EQ(std::memcmp(Bytes(*loaded), Bytes(*record_), sizeof(DlgVar)), 0);
}

// Six significant digits lose the last digit: 1234567 is stored as "1.23457e+06" and reads back as
// 1234570. The float 7654321 reads back as 7654320.
TEST_F(AhuRecordTest, StoredNumbersKeepSixSignificantDigits) {
  record_->RFanspeedSupply = 1234567.0;
  record_->VSelectedUnitType = 7654321.0f;
  ASSERT_EQ(library_->DlgVar_SaveToRegistry(record_.get(), nullptr), 0);
  EXPECT_EQ(StoredText("AHURFanspeedSupply"), "1.23457e+06");
  auto loaded = FreshRecord();
  ASSERT_EQ(library_->DlgVar_LoadFromRegistry(loaded.get(), nullptr), 0);
  EXPECT_EQ(Read<double>(*loaded, offsetof(DlgVar, RFanspeedSupply)), 1234570.0);
  EXPECT_EQ(Read<float>(*loaded, offsetof(DlgVar, VSelectedUnitType)), 7654320.0f);
}

// Saving to a named source still returns 0 but writes nothing to the store. Loading from it leaves
// the record byte-equal to a fresh one, even after a real save.
TEST_F(AhuRecordTest, ANamedSourceTouchesNeitherStoreNorRecord) {
  for (std::size_t i = 0; i < 66; ++i) {
    SetDistinctValue(record_.get(), kPersisted[i], static_cast<int>(i));
  }
  EXPECT_EQ(library_->DlgVar_SaveToRegistry(record_.get(), "project.xml"), 0);
  EXPECT_EQ(StoredText("AHUViewDirection"), "<missing>");
  EXPECT_EQ(StoredText("LanguageID"), "<missing>");

  ASSERT_EQ(library_->DlgVar_SaveToRegistry(record_.get(), nullptr), 0);
  auto loaded = FreshRecord();
  auto untouched = FreshRecord();
  EXPECT_EQ(library_->DlgVar_LoadFromRegistry(loaded.get(), "project.xml"), 0);
  EXPECT_EQ(std::memcmp(Bytes(*loaded), Bytes(*untouched), sizeof(DlgVar)), 0);
}

// Stored texts are parsed into the record: "3" into PictureMode and "1" over the 2 set before.
// ViewDirection has no stored value and keeps its default of 4. ScaleFactor's "abc" does not
// parse, so it keeps 1.0.
TEST_F(AhuRecordTest, LoadKeepsDefaultsOfMissingValuesAndParsesStoredTexts) {
  {
    auto registry = OpenSettings();
    registry->WriteText("AHUPictureMode", "3");
    registry->WriteText("VRadioGroupDatabase", "1");
    registry->WriteText("AHUScaleFactor", "abc");
  }
  record_->VRadioGroupDatabase = 2.0f;
  ASSERT_EQ(library_->DlgVar_LoadFromRegistry(record_.get(), nullptr), 0);
  EXPECT_EQ(Read<int32_t>(*record_, offsetof(DlgVar, PictureMode)), 3);
  EXPECT_EQ(Read<float>(*record_, offsetof(DlgVar, VRadioGroupDatabase)), 1.0f);
  EXPECT_EQ(Read<int32_t>(*record_, offsetof(DlgVar, ViewDirection)), 4);
  EXPECT_EQ(Read<double>(*record_, offsetof(DlgVar, ScaleFactor)), 1.0);
  EXPECT_EQ(Read<int32_t>(*record_, offsetof(DlgVar, LanguageID)), 1512);
}

// XDG_CONFIG_HOME points below a plain file, so the settings key cannot be selected. The save
// fails with -1, and the load returns 0 with the record exactly as InitVar left it.
TEST_F(AhuRecordTest, AnUnselectableSettingsKeyFailsTheSaveAndLeavesTheLoadedRecord) {
  const std::string blocker = korrin_test::MakeTempDir("blocked") + "/not-a-directory";
  korrin_test::WriteFile(blocker, "plain file");
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);

  korrin_test::ReportCapture capture;
  record_->ViewDirection = 9;
  EXPECT_EQ(library_->DlgVar_SaveToRegistry(record_.get(), nullptr), -1);
  auto loaded = FreshRecord();
  auto untouched = FreshRecord();
  EXPECT_EQ(library_->DlgVar_LoadFromRegistry(loaded.get(), nullptr), 0);
  EXPECT_EQ(std::memcmp(Bytes(*loaded), Bytes(*untouched), sizeof(DlgVar)), 0);
  // Both are skipped without a message: the save's result says it.
  EXPECT_TRUE(capture.Reports().empty()) << capture.Messages();
}

}  // namespace
