// The air terminal device record (slots 46 to 51): its defaults, the
// update's device type, identity, systems, texts and results, the placement
// command, the refresh rules, the persisted values and the model parameters
// a placed device gets.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "Bl/RegistryAccess.h"
#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "bl/RoomSideTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

// The source name that each error report checked in NullRecordsAndArgumentsAreReported must carry
// beside its message and method name.
const char kSource[] = "Dialogs\\DlgVarAirTerminalDevice";

// Gives each test a record initialised by the loaded library, and hands the record's lists back to
// the library before the record's memory is released.
class AirTerminalDeviceTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // A fatal failure in the base setup leaves library_ unusable, so no record is created or
    // initialised.
    if (HasFatalFailure()) return;
    record_ = std::make_unique<AirTerminalDeviceDlgVar>();
    // InitVar leaves DuctworkSystemFile as it finds it, as the first test shows, so the fixture
    // empties it itself; otherwise the record would start with whatever the field held.
    std::memset(record_->DuctworkSystemFile, 0, sizeof(record_->DuctworkSystemFile));
    ASSERT_EQ(library_->AirTerminalDeviceDlgVar_InitVar(record_.get()), 0);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, so both pointers are checked before FreeVar is
    // called.
    if (record_ != nullptr && library_ != nullptr) {
      library_->AirTerminalDeviceDlgVar_FreeVar(record_.get());
    }
    record_.reset();
    LibraryTest::TearDown();
  }

  // Both database-check flags and the last argument stay false; only refresh varies. With refresh
  // true the device list and results are rebuilt, while with false the system list is rebuilt and
  // the other lists and results are kept.
  void Update(bool refresh = true) {
    ASSERT_EQ(
        library_->AirTerminalDeviceDlgVar_UpdateVar(record_.get(), false, false, refresh, false),
        0);
  }
  void UseSystems(const std::string& path) {
    CopyFixedText(record_->DuctworkSystemFile, path.c_str());
  }
  std::string Text(const char* field, std::size_t width) { return FixedFieldText(field, width); }

  // Owned by the fixture; TearDown frees the library's lists first, because resetting the pointer
  // alone would not release them.
  std::unique_ptr<AirTerminalDeviceDlgVar> record_;
};

// InitVar sets the numeric defaults and "0" heights and leaves every list null, but keeps the
// dialog's ductwork path even on a second call.
TEST_F(AirTerminalDeviceTest, InitGivesTheDefaultsAndLeavesTheDialogsFieldsAlone) {
  AirTerminalDeviceDlgVar& r = *record_;
  EXPECT_EQ(Copy(r.StateCommand3), -3);
  EXPECT_EQ(Copy(r.VSelectedSystemType), -1);
  EXPECT_EQ(Copy(r.LanguageID), 1512);
  EXPECT_EQ(Copy(r.ScaleFactor), 1.0);
  EXPECT_EQ(Copy(r.ViewDirection), 4);
  EXPECT_EQ(Copy(r.ConnectionOrientationLRUDValue), 4.0f);
  EXPECT_EQ(Copy(r.OrientationDownValue), 7.0f);
  EXPECT_EQ(Copy(r.DatabaseButton2Value), 2.0f);
  for (const char* height :
       {r.IHeightTop_mm, r.IHeightConnection_mm, r.IHeightBottom_mm, r.IEditHeightAdjustment_MM}) {
    EXPECT_EQ(Text(height, 8), "0");
  }
  EXPECT_EQ(Text(r.IEditUserCode, 16), "");
  // Lists stay null until an update builds them.
  EXPECT_EQ(Copy(r.DeviceTypeList), nullptr);
  EXPECT_EQ(Copy(r.Accessories), nullptr);

  // The dialog's ductwork file survives a second initialisation.
  UseSystems("/somewhere/systems.xml");
  // Re-initialising a used record must not clear the path the dialog entered.
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_InitVar(record_.get()), 0);
  EXPECT_EQ(Text(r.DuctworkSystemFile, 520), "/somewhere/systems.xml");
}

// IDs from 1500 to 1599 are kept; 1499 and 1600, one step outside each end, fall back to 1512.
TEST_F(AirTerminalDeviceTest, LanguageOutsideTheTextDatabaseRangeBecomesEnglish) {
  UseDemoDatabase();
  const std::pair<int, int> cases[] = {{1499, 1512}, {1500, 1500}, {1599, 1599}, {1600, 1512}};
  for (const auto& c : cases) {
    record_->LanguageID = c.first;
    Update();
    EXPECT_EQ(Copy(record_->LanguageID), c.second) << c.first;
  }
}

// With refresh on a fresh record the update chooses item 1, LUMAi-D, and copies it into family, ID
// and product key with class AED.
TEST_F(AirTerminalDeviceTest, FreshRecordWithRefreshChoosesTheExtractDevice) {
  UseDemoDatabase();
  UseSystems(WriteDuctworkFile());
  record_->VSelectedSystem = 11.9f;  // truncated to system 11
  Update();
  const AirTerminalDeviceDlgVar& r = *record_;
  EXPECT_EQ(Items(r.DeviceTypeList), (std::vector<Item>{{0, "LUMA-D"}, {1, "LUMAi-D"}}));
  EXPECT_EQ(Copy(r.DeviceTypeValue), 1.0f);
  EXPECT_EQ(Text(r.FamilyID, 32), "LUMAi-D");
  EXPECT_EQ(Text(r.ID, 32), "LUMAi-D");
  EXPECT_EQ(Text(r.ProductKey, 32), "LUMAi-D");
  EXPECT_EQ(Text(r.ClassID, 5), "AED");
  EXPECT_EQ(Items(r.SystemList), (std::vector<Item>{{11, "ETA-01"}}));
  // System 11 has type 1 in the written file, so the truncated selection found it.
  EXPECT_EQ(Copy(r.VSelectedSystemType), 1);
  EXPECT_EQ(Copy(r.StatePictureButton1), 1);
  // The database's parameters, and the drawn ones with detail 80 and
  // opacity 255.
  EXPECT_EQ(Text(r.qmdParamsOriginal, 512), "C=125;W=190;H=60;DETAIL=50;ALPHA=128;");
  EXPECT_EQ(Text(r.qmdParams, 512), "C=125;W=190;H=60;DETAIL=80;ALPHA=255;");
  // No accessories: the array is its end marker.
  ASSERT_NE(Copy(r.Accessories), nullptr);
  EXPECT_EQ(Copy(r.Accessories)[0].Text[0], '\0');
  // Fresh inputs: no flow and no user code, so nothing to place.
  EXPECT_EQ(Copy(r.StateCommand1), -2);
  // Command 3 keeps the -3 that InitVar gave it.
  EXPECT_EQ(Copy(r.StateCommand3), -3);
}

// Once a device has been chosen, value 0 switches to LUMA-D with class ASD, and the system list
// then offers supply systems 1 and 2 instead of extract system 11.
TEST_F(AirTerminalDeviceTest, SupplyDeviceOffersTheSupplySystems) {
  UseDemoDatabase();
  UseSystems(WriteDuctworkFile());
  Update();  // a device is chosen
  record_->DeviceTypeValue = 0.0f;
  Update();
  EXPECT_EQ(Text(record_->ID, 32), "LUMA-D");
  EXPECT_EQ(Text(record_->ClassID, 5), "ASD");
  EXPECT_EQ(Items(record_->SystemList), (std::vector<Item>{{1, "SUP-01"}, {2, "SUP-02"}}));
}

// 0.5 matches neither item value 0 nor 1, so the value stays and the identifiers remain those of
// the previous update.
TEST_F(AirTerminalDeviceTest, DeviceTypeThatNoItemHasKeepsTheIdentifiers) {
  UseDemoDatabase();
  Update();
  record_->DeviceTypeValue = 0.5f;
  Update();
  EXPECT_EQ(Copy(record_->DeviceTypeValue), 0.5f);
  EXPECT_EQ(Text(record_->FamilyID, 32), "LUMAi-D");
  EXPECT_EQ(Text(record_->ID, 32), "LUMAi-D");
  EXPECT_EQ(Text(record_->ClassID, 5), "AED");
}

// Value 7 matches no item, so the typed family OTHER stands; a family that is neither device gets
// class ASD and no system list at all.
TEST_F(AirTerminalDeviceTest, OtherFamiliesGetNoSystemsAndTheSupplyClass) {
  UseDemoDatabase();
  UseSystems(WriteDuctworkFile());
  Update();
  record_->DeviceTypeValue = 7.0f;
  CopyFixedText(record_->FamilyID, "OTHER");
  Update();
  EXPECT_EQ(Text(record_->ClassID, 5), "ASD");
  EXPECT_EQ(Copy(record_->SystemList), nullptr);
}

// The place command is enabled (1) only for a supply flow that parses as a number above zero and a
// user code of 1 to 10 characters; otherwise it is -2. Ten characters pass and eleven fail, and
// 0.5 l/s is enough.
TEST_F(AirTerminalDeviceTest, PlacementNeedsASupplyFlowAndAUserCodeOfOneToTenCharacters) {
  UseDemoDatabase();
  const struct {
    const char* supply;
    const char* code;
    int state;
  } cases[] = {
      {"40", "R101", 1}, {"0.5", "1234567890", 1}, {"40", "12345678901", -2}, {"40", "", -2},
      {"0", "R101", -2}, {"", "R101", -2},         {"-5", "R101", -2},        {"abc", "R101", -2},
  };
  for (const auto& c : cases) {
    CopyFixedText(record_->IEditSupply_l_s, c.supply);
    CopyFixedText(record_->IEditUserCode, c.code);
    // Refresh is off because only the command state is checked.
    Update(false);
    EXPECT_EQ(Copy(record_->StateCommand1), c.state) << "'" << c.supply << "' '" << c.code << "'";
  }
}

TEST_F(AirTerminalDeviceTest, ResultsLinesRepeatTheDeviceLineForEveryText) {
  // Device and family are one record, so the family's texts equal the
  // device's and are left out.
  UseProducts(R"({"class": "AED", "key": "LUMAi-D", "attributes": {
                    "9552": {"text": "Round valve"}}})");
  Update();
  EXPECT_EQ(Text(record_->deviceDescription, 512), "Round valve");
  // Device and family are the same record, so the family description stays empty.
  EXPECT_EQ(Text(record_->familyDescription, 512), "");
  // Numbered on from the count of the last read, the family description's
  // eleven bytes.
  EXPECT_EQ(Items(record_->ResultsList),
            (std::vector<Item>{{12, "   Air terminal device \t\t\t\t\t"},
                               {13, "\tDevice \t\t\tLUMAi-D, Round valve"}}));

  // A second text on the record adds a third line that joins both texts after the device, while
  // the numbering still starts at 12.
  UseProducts(R"({"class": "AED", "key": "LUMAi-D", "attributes": {
                    "9552": {"text": "Round valve"}, "1502": {"text": "Lock ring"}}})");
  Update();
  EXPECT_EQ(Items(record_->ResultsList),
            (std::vector<Item>{{12, "   Air terminal device \t\t\t\t\t"},
                               {13, "\tDevice \t\t\tLUMAi-D, Round valve"},
                               {14, "\tDevice \t\t\tLUMAi-D, Round valve, Lock ring"}}));

  UseProducts("");  // no texts at all: the title alone, numbered 1
  Update();
  EXPECT_EQ(Items(record_->ResultsList),
            (std::vector<Item>{{1, "   Air terminal device \t\t\t\t\t"}}));
}

TEST_F(AirTerminalDeviceTest, GermanResultsComeFromTheTextDatabase) {
  UseDemoDatabase();
  record_->LanguageID = 1503;  // German
  Update();
  const std::vector<Item> lines = Items(record_->ResultsList);
  // Title, device line and one more line; only the first two are compared.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "   Luftdurchlass \t\t\t\t\t");
  EXPECT_EQ(lines[1].text,
            "\tGerät \t\t\tLUMAi-D, Extract air ceiling valve DN 125 / Abluft-Deckenventil DN 125");
}

TEST_F(AirTerminalDeviceTest, ModelParametersFallBackToTheFamilyAndNeverStayFromAnotherDevice) {
  UseProducts(R"({"class": "ASD", "key": "LUMA-D", "attributes": {
                    "1507": {"text": "C=125;DETAIL=1;"}}},
                 {"class": "AED", "key": "LUMAi-D", "attributes": {}})");
  // With no parameters on the chosen device, both strings are empty rather than invented.
  Update();  // LUMAi-D has no parameters
  EXPECT_EQ(Text(record_->qmdParams, 512), "");

  // Identifiers kept from an earlier run name a device the database lacks:
  // the family's parameters stand in.
  record_->DeviceTypeValue = 0.5f;
  CopyFixedText(record_->FamilyID, "LUMA-D");
  CopyFixedText(record_->ID, "LUMA-D 125 X");
  // 0.5 keeps the typed identifiers; ID names no device in the database, so family LUMA-D's
  // parameters are used, DETAIL is raised to 80, and no ALPHA is added because the source has
  // none.
  Update();
  EXPECT_EQ(Text(record_->ClassID, 5), "ASD");
  EXPECT_EQ(Text(record_->qmdParamsOriginal, 512), "C=125;DETAIL=1;");
  EXPECT_EQ(Text(record_->qmdParams, 512), "C=125;DETAIL=80;");

  record_->DeviceTypeValue = 1.0f;  // back to LUMAi-D, which has none
  Update();
  // Both strings are cleared, so nothing from LUMA-D carries over to LUMAi-D.
  EXPECT_EQ(Text(record_->qmdParamsOriginal, 512), "");
  EXPECT_EQ(Text(record_->qmdParams, 512), "");
}

TEST_F(AirTerminalDeviceTest, WithoutRefreshOnlyTheSystemListIsRebuilt) {
  UseDemoDatabase();
  UseSystems(WriteDuctworkFile());
  record_->VSelectedSystem = 11.0f;
  Update();
  ASSERT_EQ(Copy(record_->VSelectedSystemType), 1);
  // The pointer is compared after the next update to show the list was neither rebuilt nor
  // reallocated.
  const ComboListData* deviceTypes = record_->DeviceTypeList;
  const std::vector<Item> results = Items(record_->ResultsList);
  // A note the update would rewrite, so it shows whether the texts were touched.
  CopyFixedText(record_->deviceNote, "kept");
  record_->VSelectedSystem = 5.0f;

  // Another file with one extract system.
  const std::string other = MakeTempDir("ductwork") + "/other.xml";
  // The root element here is S, and the system inside it is still read.
  WriteFile(other, R"(<S><DuctworkSystem ID="5" Name="ETA-05" TypeID="1" /></S>)");
  UseSystems(other);
  // Without refresh the device list, results and note stay as they were, but the system list is
  // read again from the new file.
  Update(false);
  EXPECT_EQ(Copy(record_->DeviceTypeList), deviceTypes);
  EXPECT_EQ(Items(record_->ResultsList), results);
  EXPECT_EQ(Text(record_->deviceNote, 512), "kept");
  EXPECT_EQ(Items(record_->SystemList), (std::vector<Item>{{5, "ETA-05"}}));
  EXPECT_EQ(Copy(record_->VSelectedSystemType), 1);  // not looked up again

  // A database check that has to open the chosen file rebuilds everything.
  record_->VSelectedSystem = 99.0f;
  CopyFixedText(record_->ZK_DB_Local_Name, library_->DatabasePath);
  std::string demo = library_->DatabasePath;
  // With the library's path cleared, the check finds the chosen local file not open and opens it,
  // which rebuilds everything although refresh is false.
  library_->DatabasePath[0] = '\0';
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_UpdateVar(record_.get(), true, false, false, false),
            0);
  EXPECT_EQ(std::string(library_->DatabasePath), demo);
  EXPECT_NE(Text(record_->deviceNote, 512), "kept");
  // System 99 is in neither file, so the lookup now gives -1.
  EXPECT_EQ(Copy(record_->VSelectedSystemType), -1);
}

// Each null argument produces exactly one error report naming the method; the capture is cleared
// between calls so every check sees only its own report. UpdateVar and FreeVar still return 0 on a
// null record.
TEST_F(AirTerminalDeviceTest, NullRecordsAndArgumentsAreReported) {
  ReportCapture capture;
  EXPECT_EQ(library_->AirTerminalDeviceDlgVar_UpdateVar(nullptr, true, true, true, false), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError,
                                   "C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kSource,
                                   "C_BLDll2::AirTerminalDeviceDlgVar_UpdateVar"));
  capture.Clear();
  EXPECT_EQ(library_->AirTerminalDeviceDlgVar_FreeVar(nullptr), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "C_BLDll2::DlgVar_FreeVar() : dlg == NULL",
                                   kSource, "C_BLDll2::AirTerminalDeviceDlgVar_FreeVar"));
  capture.Clear();
  EXPECT_FALSE(library_->AirTerminalDeviceDlgVarFixQModelParameters(nullptr));
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "(dlg == NULL) dlgVar == NULL", kSource,
                                   "C_BLDll2::AirTerminalDeviceDlgVarFixQModelParameters"));
  capture.Clear();
  AccessoryItem* items = nullptr;
  EXPECT_EQ(library_->AirTerminalDeviceGetAccessories(nullptr, record_.get()), -1);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "accItem==NULL", kSource,
                                   "C_BLDll2::AirTerminalDeviceGetAccessories"));
  capture.Clear();
  EXPECT_EQ(library_->AirTerminalDeviceGetAccessories(&items, nullptr), -1);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "dlgVar==NULL", kSource,
                                   "C_BLDll2::AirTerminalDeviceGetAccessories"));
  // The output pointer is left untouched when the record is null.
  EXPECT_EQ(items, nullptr);
}

// Keys beginning with D get 80 and keys beginning with A get 255, whatever other letters follow;
// other keys keep their values, and every entry ends with a semicolon, even the last one that had
// none.
TEST_F(AirTerminalDeviceTest, FixSetsEveryDParameterThenEveryAParameter) {
  CopyFixedText(record_->qmdParams, "DA=1;AD=2;X=3;A1=4");
  EXPECT_TRUE(library_->AirTerminalDeviceDlgVarFixQModelParameters(record_.get()));
  EXPECT_EQ(Text(record_->qmdParams, 512), "DA=80;AD=255;X=3;A1=255;");
}

// FreeVar sets each list to null, so the second call finds nothing to free and still returns 0.
TEST_F(AirTerminalDeviceTest, FreeReleasesEveryListAndASecondFreeFindsNothing) {
  UseDemoDatabase();
  UseSystems(WriteDuctworkFile());
  Update();
  ASSERT_NE(Copy(record_->SystemList), nullptr);
  EXPECT_EQ(library_->AirTerminalDeviceDlgVar_FreeVar(record_.get()), 0);
  EXPECT_EQ(Copy(record_->DeviceTypeList), nullptr);
  EXPECT_EQ(Copy(record_->SystemList), nullptr);
  EXPECT_EQ(Copy(record_->ResultsList), nullptr);
  EXPECT_EQ(Copy(record_->Accessories), nullptr);
  EXPECT_EQ(library_->AirTerminalDeviceDlgVar_FreeVar(record_.get()), 0);
}

// Shared values are stored under their plain names and the device's values with the ATD prefix;
// fields left at their defaults are written too, for example ATDIHeightBottom_mm as "0" and the
// empty extract flow as "".
TEST_F(AirTerminalDeviceTest, SavesAndLoadsEveryValueUnderItsName) {
  AirTerminalDeviceDlgVar& r = *record_;
  CopyFixedText(r.ZK_DB_Name, "mine.qpd");
  r.LanguageID = 1503;
  r.MarketAreaID = 7;
  r.VRadioGroupDatabase = 2.0f;
  r.DeviceTypeValue = 1.0f;
  r.ConnectionOrientationLRUDValue = 6.0f;
  CopyFixedText(r.IHeightTop_mm, "2700");
  CopyFixedText(r.IEditSupply_l_s, "40");
  CopyFixedText(r.IEditUserCode, "R101");
  r.VSelectedSystem = 11.0f;
  r.VSelectedSystemType = 1;
  CopyFixedText(r.ClassID, "AED");
  CopyFixedText(r.deviceDescription, "Round valve");
  float spectrum[10] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0};
  std::memcpy(r.RSoundAttenuation_dB, spectrum, sizeof(spectrum));
  // Saved with six significant digits as "1.23457e+06", so the value read back is 1234570.
  r.ScaleFactor = 1234567.0;
  r.ViewDirection = 2;
  CopyFixedText(r.IEditHeightAdjustment_MM, "55");  // not persisted
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_SaveToRegistry(record_.get(), nullptr), 0);

  const std::pair<const char*, const char*> stored[] = {
      {"ZK_DB_Name", "mine.qpd"},
      {"LanguageID", "1503"},
      {"MarketAreaID", "7"},
      {"VRadioGroupDatabase", "2"},
      {"ATDDeviceTypeValue", "1"},
      {"ATDConnectionOrientationLRUDValue", "6"},
      {"ATDVSelectedListResults", "0"},
      {"ATDIHeightTop_mm", "2700"},
      {"ATDIHeightBottom_mm", "0"},
      {"ATDIEditSupply_l_s", "40"},
      {"ATDIEditExtract_l_s", ""},
      {"ATDIEditUserCode", "R101"},
      {"ATDVRadioGroupPicture", "1"},
      {"ATDVSelectedSystem", "11"},
      {"ATDVSelectedSystemType", "1"},
      {"ATDClassID", "AED"},
      {"ATDdeviceDescription", "Round valve"},
      {"ATDRSoundAttenuation_dB0", "1"},
      {"ATDRSoundAttenuation_dB7", "8"},
      {"ATDRSoundAttenuation_dB9", "0"},
      {"ATDPictureMode", "1"},
      {"ATDScaleFactor", "1.23457e+06"},
      {"ATDViewDirection", "2"},
      {"ATDIEditHeightAdjustment_MM", ""},
  };
  // Each name's stored text must match exactly.
  for (const auto& value : stored) EXPECT_EQ(Stored(value.first), value.second) << value.first;

  auto loaded = std::make_unique<AirTerminalDeviceDlgVar>();
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_InitVar(loaded.get()), 0);
  // Loading into a freshly initialised record, so fields that are not persisted keep their InitVar
  // defaults, such as the "0" height adjustment.
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_LoadFromRegistry(loaded.get(), nullptr), 0);
  EXPECT_EQ(Copy(loaded->LanguageID), 1503);
  EXPECT_EQ(Copy(loaded->VSelectedSystem), 11.0f);
  EXPECT_EQ(Text(loaded->IEditUserCode, 16), "R101");
  EXPECT_EQ(Copy(loaded->ScaleFactor), 1234570.0);
  EXPECT_EQ(Text(loaded->IEditHeightAdjustment_MM, 8), "0");
  // All ten attenuation values come back, including the trailing zeros.
  EXPECT_EQ(std::memcmp(loaded->RSoundAttenuation_dB, spectrum, sizeof(spectrum)), 0);

  // A source name leaves the store and the record alone.
  r.LanguageID = 1512;
  EXPECT_EQ(library_->AirTerminalDeviceDlgVar_SaveToRegistry(record_.get(), "file.atd"), 0);
  EXPECT_EQ(Stored("LanguageID"), "1503");
  // Loading with a source name does not restore the stored 1503 either.
  EXPECT_EQ(library_->AirTerminalDeviceDlgVar_LoadFromRegistry(record_.get(), "file.atd"), 0);
  EXPECT_EQ(Copy(r.LanguageID), 1512);
}

// LanguageID and ZK_DB_Local_Name are stored under names that both records use, so the air
// terminal save overwrites the AHU's 1503 and path, while IEditSupply_LS has its own name and
// keeps its value.
TEST_F(AirTerminalDeviceTest, TheDialogSavedLastSetsTheSharedValuesForEveryKind) {
  auto ahu = std::make_unique<DlgVar>();
  ASSERT_EQ(library_->DlgVar_InitVar(ahu.get()), 0);
  ahu->LanguageID = 1503;
  CopyFixedText(ahu->ZK_DB_Local_Name, "/ahu.qpd");
  CopyFixedText(ahu->IEditSupply_LS, "150");
  ASSERT_EQ(library_->DlgVar_SaveToRegistry(ahu.get(), nullptr), 0);

  record_->LanguageID = 1512;
  CopyFixedText(record_->ZK_DB_Local_Name, "/atd.qpd");
  ASSERT_EQ(library_->AirTerminalDeviceDlgVar_SaveToRegistry(record_.get(), nullptr), 0);

  // Re-initialising before the load makes every value checked come from the store, not from the
  // assignments above.
  ASSERT_EQ(library_->DlgVar_InitVar(ahu.get()), 0);
  ASSERT_EQ(library_->DlgVar_LoadFromRegistry(ahu.get(), nullptr), 0);
  EXPECT_EQ(Copy(ahu->LanguageID), 1512);
  EXPECT_EQ(Text(ahu->ZK_DB_Local_Name, 260), "/atd.qpd");
  EXPECT_EQ(Text(ahu->IEditSupply_LS, 8), "150");  // the AHU's own values stay
}

}  // namespace
}  // namespace korrin_test
