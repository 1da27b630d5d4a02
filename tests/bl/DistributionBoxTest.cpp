// The distribution box record (slots 34 to 39): its defaults, the update's
// box type and identity, the outlets, the orientation switches each type
// allows, the reduction box, the sound attenuation, the persisted values
// and the model parameters the box hands to its model.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "bl/LibraryFixture.h"
#include "bl/RoomSideTestSupport.h"
#include "support/ReportCapture.h"

namespace korrin_test {

namespace {

// The source every error report of the box calls carries; the null-argument test requires it in
// each captured report.
const char kSource[] = "Dialogs\\DlgVarDistributionBox";

// The first box type with the parameters, and attributes besides them.
std::string BoxWith(const std::string& params, const std::string& more = "") {
  // Builds a product record of class AXW for the first box type, with the parameter text under
  // attribute 1507 and any further attributes after it. For example, BoxWith("P2=1;") gives
  // {"class": "AXW", "key": "RDK 12575/6, H=160", "attributes": {"1507": {"text": "P2=1;"}}}, and
  // a second argument is joined inside "attributes" after a comma.
  return R"({"class": "AXW", "key": "RDK 12575/6, H=160", "attributes": {"1507": {"text": ")" +
         params + "\"}" + (more.empty() ? "" : ", " + more) + "}}";
}

// Takes all ten attenuation bands from the record, so comparisons also cover the two trailing
// bands that the database values never reach.
std::vector<float> Spectrum(const DistributionBoxDlgVar& record) {
  float bands[10];
  std::memcpy(bands, record.RSoundAttenuation_dB, sizeof(bands));
  return std::vector<float>(bands, bands + 10);
}

// Each test starts from a record that has only been through InitVar; TearDown hands it back to
// FreeVar.
class DistributionBoxTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // If the library fixture failed, library_ cannot be used, so no record is made and the test
    // stops here.
    if (HasFatalFailure()) return;
    record_ = std::make_unique<DistributionBoxDlgVar>();
    ASSERT_EQ(library_->DistributionBoxDlgVar_InitVar(record_.get()), 0);
  }
  void TearDown() override {
    // Both pointers can be null when SetUp stopped early; FreeVar is only called for a record
    // InitVar was given.
    if (record_ != nullptr && library_ != nullptr) {
      library_->DistributionBoxDlgVar_FreeVar(record_.get());
    }
    record_.reset();
    LibraryTest::TearDown();
  }
  // With checkDatabase the record is first pointed at the library's database path, so the update
  // can compare against it; refresh becomes the fourth argument of UpdateVar.
  void Update(bool refresh = true, bool checkDatabase = false) {
    if (checkDatabase) CopyFixedText(record_->ZK_DB_Local_Name, library_->DatabasePath);
    ASSERT_EQ(library_->DistributionBoxDlgVar_UpdateVar(record_.get(), checkDatabase, false,
                                                        refresh, false),
              0);
  }
  std::string Params() { return FixedFieldText(record_->qmdParams); }

  std::unique_ptr<DistributionBoxDlgVar> record_;
};

// The values InitVar alone gives, before any update has looked at a database: all fifteen
// connection slots are disabled (-2) and unplugged.
TEST_F(DistributionBoxTest, InitGivesTheDefaults) {
  const DistributionBoxDlgVar& r = *record_;
  EXPECT_EQ(Copy(r.StateConnectionOrientationF), 1);
  EXPECT_TRUE(r.ConnectionOrientationFValue);
  EXPECT_TRUE(r.ConnectionOrientationFlValue);
  EXPECT_EQ(Copy(r.ConnectionOrientationLRValue), 4.0f);
  EXPECT_EQ(Copy(r.OrientationValue2), 6.0f);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(Copy(r.StateConnections[i]), -2) << i;
    EXPECT_FALSE(r.PluggedConnections[i]) << i;
  }
  EXPECT_FALSE(r.ReductionBoxSelected);
  EXPECT_EQ(FixedFieldText(r.IHeightTop_mm), "0");
  EXPECT_EQ(Copy(r.StateCommand3), -3);
  EXPECT_EQ(Copy(r.ViewDirection), 4);
}

// The demo database lists four box types and a fresh record takes the first. The update forces the
// F switch on and fixes it (state -2), even though the test turned it off, while the Fl switch,
// set to -2 beforehand, becomes enabled.
TEST_F(DistributionBoxTest, FreshRecordWithRefreshChoosesTheSmallBoxWithItsFSwitchFixed) {
  UseDemoDatabase();
  CopyFixedText(record_->DuctworkSystemFile, WriteDuctworkFile().c_str());
  record_->ConnectionOrientationFValue = false;
  record_->StateConnectionOrientationFl = -2;
  Update();
  const DistributionBoxDlgVar& r = *record_;
  EXPECT_EQ(Items(r.DeviceTypeList), (std::vector<Item>{{1, "RDK 12575/6, H=160"},
                                                        {2, "RDK 12575/6, H=200"},
                                                        {3, "RDK 16075/10"},
                                                        {4, "RDK 18075/15"}}));
  EXPECT_EQ(Copy(r.DeviceTypeValue), 1.0f);
  EXPECT_EQ(FixedFieldText(r.ID), "RDK 12575/6, H=160");
  EXPECT_EQ(FixedFieldText(r.ClassID), "AXW");
  EXPECT_EQ(Copy(r.StateConnectionOrientationF), -2);
  EXPECT_TRUE(r.ConnectionOrientationFValue);
  EXPECT_EQ(Copy(r.StateConnectionOrientationFl), 1);
  EXPECT_EQ(Items(r.SystemList).size(), 5u);  // every type
  // Six outlets, P2 to P7, all open.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Copy(r.StateConnections[i]), i < 6 ? 1 : -2) << i;
  EXPECT_EQ(Copy(r.StateCommand1), 1);
  // Eight bands come from the database; the last two stay 0.
  EXPECT_EQ(Spectrum(r), (std::vector<float>{2, 4, 7, 9, 12, 14, 13, 11, 0, 0}));
  EXPECT_EQ(Items(r.ResultsList).at(0).text, "   Distribution box \t\t\t\t\t");
  // The reduction box is offered, not chosen.
  ASSERT_NE(Copy(r.Accessories), nullptr);
  EXPECT_EQ(FixedFieldText(Copy(r.Accessories)[0].Text), "Reduction box");
  EXPECT_FALSE(Copy(r.Accessories)[0].Checked);
  // An empty text ends the accessory list, so the reduction box is the only item.
  EXPECT_EQ(Copy(r.Accessories)[1].Text[0], '\0');
}

// Type 4 (the largest box) enables both switches and all fifteen outlets; a type outside the list
// of four leaves the switch states alone.
TEST_F(DistributionBoxTest, LargeBoxesEnableBothSwitchesAndOtherTypesKeepThem) {
  UseDemoDatabase();
  Update();
  record_->DeviceTypeValue = 4.0f;
  // Empties the first type's parameters before the second update, which then takes the newly
  // chosen type's.
  std::memset(record_->qmdParams, 0, sizeof(record_->qmdParams));
  Update();
  EXPECT_EQ(FixedFieldText(record_->ID), "RDK 18075/15");
  EXPECT_EQ(Copy(record_->StateConnectionOrientationF), 1);
  EXPECT_EQ(Copy(record_->StateConnectionOrientationFl), 1);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Copy(record_->StateConnections[i]), 1) << i;

  // An identifier that is none of the four leaves the switches as they are.
  record_->DeviceTypeValue = 9.0f;
  CopyFixedText(record_->ID, "RDK OTHER");
  record_->StateConnectionOrientationF = -2;
  record_->ConnectionOrientationFValue = false;
  Update();
  EXPECT_EQ(Copy(record_->StateConnectionOrientationF), -2);
  EXPECT_FALSE(record_->ConnectionOrientationFValue);
}

// Slot 1 is P3 and slot 0 is P2. Plugging one outlet rewrites its entry to 0 and keeps the command
// enabled. Plugging the box's other outlet as well disables it (-2).
TEST_F(DistributionBoxTest, PluggingP3ChangesItsStateParametersAndTheCommand) {
  UseProducts(BoxWith("P2=1;P3=1;DIR=1;"));
  Update();
  ASSERT_EQ(Copy(record_->StateConnections[1]), 1);
  record_->PluggedConnections[1] = true;
  Update(false);
  EXPECT_EQ(Params(), "P2=1;P3=0;DIR=1;");
  EXPECT_EQ(Copy(record_->StateCommand1), 1);
  record_->PluggedConnections[0] = true;
  Update(false);
  Update(true);  // the plugs survive a refresh: they live in qmdParams
  EXPECT_TRUE(record_->PluggedConnections[0]);
  EXPECT_TRUE(record_->PluggedConnections[1]);
  EXPECT_EQ(Params(), "P2=0;P3=0;DIR=1;");
  EXPECT_EQ(Copy(record_->StateCommand1), -2);
}

// The parameters are rebuilt from qmdParamsOriginal each time, so the edited text is dropped.
// Trace: P2 (slot 0, open, unplugged) stays 1; P16 (slot 14, plugged) becomes 0; DIR becomes 2
// with the F switch off; VRS becomes 1 with the reduction box chosen; H=160 passes through
// unchanged.
TEST_F(DistributionBoxTest, FixAlwaysStartsAgainFromTheOriginalText) {
  CopyFixedText(record_->qmdParamsOriginal, "P2=1;P16=1;DIR=1;VRS=0;H=160;");
  CopyFixedText(record_->qmdParams, "EDITED=1;");
  record_->StateConnections[0] = 1;
  record_->StateConnections[14] = 1;
  record_->PluggedConnections[14] = true;
  record_->ConnectionOrientationFValue = false;
  record_->ReductionBoxSelected = true;
  EXPECT_EQ(library_->DistributionBoxDlgVarFixQModelParameters(record_.get()), 1);
  EXPECT_EQ(Params(), "P2=1;P16=0;DIR=2;VRS=1;H=160;");
  // Without DIR and VRS in the original nothing of them is added.
  CopyFixedText(record_->qmdParamsOriginal, "P2=1;");
  EXPECT_EQ(library_->DistributionBoxDlgVarFixQModelParameters(record_.get()), 1);
  EXPECT_EQ(Params(), "P2=1;");
}

// The accessory tick is only taken over by an update that also checks the database. It is then
// written into VRS.
TEST_F(DistributionBoxTest, ReductionBoxFollowsTheTickedAccessoryAndTheParameters) {
  UseProducts(BoxWith("P2=1;VRS=0;"));
  Update();
  ASSERT_EQ(FixedFieldText(Copy(record_->Accessories)[0].Text), "Reduction box");
  EXPECT_FALSE(record_->ReductionBoxSelected);
  // The dialog ticks the item; an update with the database check takes it.
  Copy(record_->Accessories)[0].Checked = true;
  Update(false, true);
  EXPECT_TRUE(record_->ReductionBoxSelected);
  EXPECT_EQ(Params(), "P2=1;VRS=1;");
  EXPECT_TRUE(Copy(record_->Accessories)[0].Checked);
  // With refresh as well, VRS of the parameters sets it again: still 1.
  Update(true, true);
  EXPECT_TRUE(record_->ReductionBoxSelected);
  // Unticked without the database check: not taken.
  Copy(record_->Accessories)[0].Checked = false;
  // Without the database check the unticked item is ignored and the earlier choice stays.
  Update(false);
  EXPECT_TRUE(record_->ReductionBoxSelected);

  // A box without VRS offers no accessory.
  UseProducts(BoxWith("P2=1;"));
  // Clears the old parameters, so the update takes the new product's text without VRS.
  std::memset(record_->qmdParams, 0, sizeof(record_->qmdParams));
  Update();
  EXPECT_EQ(Copy(record_->Accessories)[0].Text[0], '\0');
}

// Each byte of attribute 1654 becomes one band. Fewer than eight bytes leave the remaining bands
// 0, and a missing attribute zeroes all ten.
TEST_F(DistributionBoxTest, AttenuationBytesBecomeTheFirstEightBands) {
  const struct {
    std::string attribute;
    std::vector<float> bands;
  } cases[] = {
      {R"("1654": {"u8": [1, 2, 3, 4, 5, 6, 7, 8]})", {1, 2, 3, 4, 5, 6, 7, 8, 0, 0}},
      {R"("1654": {"u8": [255, 0, 128, 4, 5, 6, 7, 200]})", {255, 0, 128, 4, 5, 6, 7, 200, 0, 0}},
      {"", std::vector<float>(10, 0.0f)},  // none in the database
      {R"("1654": {"u8": [9, 9]})", {9, 9, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    UseProducts(BoxWith("P2=1;", c.attribute));
    // Every band is primed with 5 first, so a band the update did not write would still show 5.
    float stale[10] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    std::memcpy(record_->RSoundAttenuation_dB, stale, sizeof(stale));
    Update();
    EXPECT_EQ(Spectrum(*record_), c.bands) << c.attribute;
  }
}

// Language 1503 switches the heading and the accessory to the German texts. The device line
// combines the key with both descriptions.
TEST_F(DistributionBoxTest, GermanTextsComeFromTheTextDatabase) {
  UseDemoDatabase();
  record_->LanguageID = 1503;
  Update();
  EXPECT_EQ(Items(record_->ResultsList).at(0).text, "   Verteilerkasten \t\t\t\t\t");
  EXPECT_EQ(Items(record_->ResultsList).at(1).text,
            "\tGerät \t\t\tRDK 12575/6, H=160, Distribution box 125/6, 160 mm high / "
            "Verteilerkasten 125/6, 160 mm hoch");
  EXPECT_EQ(FixedFieldText(Copy(record_->Accessories)[0].Text), "Reduzierkasten");
}

// Each entry point returns its failure value (0, 0, -1) and leaves exactly one error report naming
// itself.
TEST_F(DistributionBoxTest, NullArgumentsAreReported) {
  ReportCapture capture;
  EXPECT_EQ(library_->DistributionBoxDlgVar_UpdateVar(nullptr, true, true, true, false), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError,
                                   "C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kSource,
                                   "C_BLDll2::DistributionBoxDlgVar_UpdateVar"));
  capture.Clear();
  EXPECT_EQ(library_->DistributionBoxDlgVarFixQModelParameters(nullptr), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "(dlg == NULL) dlgVar == NULL", kSource,
                                   "C_BLDll2::DistributionBoxDlgVarFixQModelParameters"));
  capture.Clear();
  AccessoryItem* items = nullptr;
  EXPECT_EQ(library_->DistributionBoxGetAccessories(&items, nullptr), -1);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "dlgVar==NULL", kSource,
                                   "C_BLDll2::DistributionBoxGetAccessories"));
  // A failed call leaves the caller's pointer untouched.
  EXPECT_EQ(items, nullptr);
}

// The save writes each value under a DB-prefixed name, with booleans as 0 or 1 and floats as
// whole-number text. A second record that was only initialised gets its values back from the
// store.
TEST_F(DistributionBoxTest, SavesAndLoadsTheSwitchesPlugsAndReductionBox) {
  DistributionBoxDlgVar& r = *record_;
  r.DeviceTypeValue = 3.0f;
  r.ConnectionOrientationLRValue = 5.0f;
  r.ConnectionOrientationFValue = false;
  r.ConnectionOrientationFlValue = true;
  r.PluggedConnections[0] = true;
  r.PluggedConnections[14] = true;
  r.ReductionBoxSelected = true;
  float spectrum[10] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0};
  std::memcpy(r.RSoundAttenuation_dB, spectrum, sizeof(spectrum));
  ASSERT_EQ(library_->DistributionBoxDlgVar_SaveToRegistry(record_.get(), nullptr), 0);
  const std::pair<const char*, const char*> stored[] = {
      {"DBDeviceTypeValue", "3"},
      {"DBConnectionOrientationLRValue", "5"},
      {"DBConnectionOrientationFValue", "0"},
      {"DBConnectionOrientationFlValue", "1"},
      {"DBPluggedConnections0", "1"},
      {"DBPluggedConnections1", "0"},
      {"DBPluggedConnections14", "1"},
      {"DBReductionBoxSelected", "1"},
      {"DBRSoundAttenuation_dB7", "8"},
      {"DBScaleFactor", "1"},
      {"VRadioGroupDatabase", "1"},
  };
  for (const auto& value : stored) EXPECT_EQ(Stored(value.first), value.second) << value.first;

  // A separate record shows the values are read from storage, not carried over in memory.
  auto loaded = std::make_unique<DistributionBoxDlgVar>();
  ASSERT_EQ(library_->DistributionBoxDlgVar_InitVar(loaded.get()), 0);
  ASSERT_EQ(library_->DistributionBoxDlgVar_LoadFromRegistry(loaded.get(), nullptr), 0);
  EXPECT_FALSE(loaded->ConnectionOrientationFValue);
  EXPECT_TRUE(loaded->PluggedConnections[14]);
  EXPECT_FALSE(loaded->PluggedConnections[13]);
  EXPECT_TRUE(loaded->ReductionBoxSelected);
  EXPECT_EQ(Copy(loaded->ConnectionOrientationLRValue), 5.0f);
  EXPECT_EQ(Spectrum(*loaded), std::vector<float>(spectrum, spectrum + 10));
}

}  // namespace
}  // namespace korrin_test
