// The connection part record (slots 40 to 45): its defaults, the update's
// type and identity, the open and plugged connections, the collar length
// held within its model's limits, the refresh rules, the persisted values
// and the model parameters the part hands to its model.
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

// Source that the library's reports from this record's functions carry, as the null-argument test
// expects.
const char kSource[] = "Dialogs\\DlgVarConnectionPart";

// A part of class AXW whose family names model M; the model's collar
// length may lie between CL1 = 50 and CL2 = 200.
std::string PartWithParameters(
    const std::string& params,
    const std::string& model = R"(param CL = 1\nparam CL1 = 50\nparam CL2 = 200\n)") {
  // Product text for UseProducts: model M of class QMD, whose box height is CL, and part RDA75101
  // of class AXW with attribute 1525 holding "M" and 1507 the given parameter text.
  return R"({"class": "QMD", "key": "M", "model": {"text": "korrin-model 1\n)" + model +
         R"(box at (0, 0, 0) size (10, 10, CL)\n"}},
    {"class": "AXW", "key": "RDA75101", "attributes": {
       "1525": {"text": "M"}, "1507": {"text": ")" +
         params + R"("}}})";
}

// Each test owns one ConnectionPartDlgVar, initialised through the library in SetUp and freed
// through it in TearDown.
class ConnectionPartTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // After a fatal failure in the base set-up the test stops without a record.
    if (HasFatalFailure()) return;
    record_ = std::make_unique<ConnectionPartDlgVar>();
    ASSERT_EQ(library_->ConnectionPartDlgVar_InitVar(record_.get()), 0);
  }
  void TearDown() override {
    // The record is freed through the library before the base teardown, and only when both exist.
    if (record_ != nullptr && library_ != nullptr) {
      library_->ConnectionPartDlgVar_FreeVar(record_.get());
    }
    record_.reset();
    LibraryTest::TearDown();
  }

  // The update takes checkDatabase second and refresh fourth, with the other two flags false;
  // every update here must return 0.
  void Update(bool refresh = true, bool checkDatabase = false) {
    ASSERT_EQ(library_->ConnectionPartDlgVar_UpdateVar(record_.get(), checkDatabase, false, refresh,
                                                       false),
              0);
  }
  // An update with the database check, the library's open database being
  // the record's choice, so that only the collar length is checked.
  void UpdateCheckingDatabase(bool refresh = false) {
    CopyFixedText(record_->ZK_DB_Local_Name, library_->DatabasePath);
    Update(refresh, true);
  }
  // Collar length and model parameters read back from their fixed-width text fields.
  std::string Collar() { return FixedFieldText(record_->ICollarLength_mm); }
  std::string Params() { return FixedFieldText(record_->qmdParams); }

  std::unique_ptr<ConnectionPartDlgVar> record_;
};

TEST_F(ConnectionPartTest, InitGivesTheDefaults) {
  const ConnectionPartDlgVar& r = *record_;
  EXPECT_EQ(Copy(r.DeviceTypeValue), 0.0f);
  EXPECT_EQ(Copy(r.ConnectionOrientationLRUDValue), 4.0f);
  // -2 marks a connection as not available; both start so until an update reads the part's
  // parameters.
  EXPECT_EQ(Copy(r.StateConnectionP2), -2);
  EXPECT_EQ(Copy(r.StateConnectionP3), -2);
  EXPECT_FALSE(r.PluggedConnections[0]);
  EXPECT_FALSE(r.PluggedConnections[1]);
  EXPECT_EQ(FixedFieldText(r.ICollarLength_mm), "0");
  EXPECT_EQ(FixedFieldText(r.IEditHeightAdjustment_MM), "0");
  EXPECT_EQ(Copy(r.VSelectedSystemType), -1);
  EXPECT_EQ(Copy(r.StateCommand3), -3);
  // 1512 gives the English results text seen in the refresh test, 1503 the German one.
  EXPECT_EQ(Copy(r.LanguageID), 1512);
}

TEST_F(ConnectionPartTest, FreshRecordWithRefreshChoosesTheFirstPartWithEverySystem) {
  UseDemoDatabase();
  CopyFixedText(record_->DuctworkSystemFile, WriteDuctworkFile().c_str());
  // With refresh on and DeviceTypeValue still 0, the update fills the lists from the database and
  // takes the first device type.
  Update();
  const ConnectionPartDlgVar& r = *record_;
  // Items are numbered from 1, so DeviceTypeValue 1.0 selects RDA75101.
  EXPECT_EQ(Items(r.DeviceTypeList), (std::vector<Item>{{1, "RDA75101"}, {2, "RDA75125"}}));
  EXPECT_EQ(Copy(r.DeviceTypeValue), 1.0f);
  // The chosen key goes into all four identity fields.
  for (const char* field : {r.FamilyID, r.ID, r.FamilyProductKey, r.ProductKey}) {
    EXPECT_EQ(FixedFieldText(field, 32), "RDA75101");
  }
  EXPECT_EQ(FixedFieldText(r.ClassID), "AXW");
  EXPECT_EQ(Items(r.SystemList).size(), 5u);  // every type
  EXPECT_EQ(Copy(r.StateConnectionP2), 1);
  EXPECT_EQ(Copy(r.StateConnectionP3), 1);
  EXPECT_EQ(Copy(r.StateCommand1), 1);
  // The product's own collar length fills the empty input.
  EXPECT_EQ(Collar(), "50");
  // The first results line is the part's label, indented by three blanks and followed by five
  // tabs.
  EXPECT_EQ(Items(r.ResultsList).at(0).text, "   Connection part \t\t\t\t\t");
  record_->LanguageID = 1503;  // German
  Update();
  EXPECT_EQ(Items(r.ResultsList).at(0).text, "   Anschlussstück \t\t\t\t\t");
  // The accessory list exists after the update, and its first item has empty text.
  ASSERT_NE(Copy(r.Accessories), nullptr);
  EXPECT_EQ(Copy(r.Accessories)[0].Text[0], '\0');
}

TEST_F(ConnectionPartTest, ConnectionsFollowTheParameterText) {
  // A connection named in the text is available (state 1), an absent one -2; value 0 means
  // plugged, 1 open, and StateCommand1 is 1 only while an available connection is open, e.g.
  // "P2=0;P3=1;" leaves P3 open.
  const struct {
    const char* params;
    int stateP2, stateP3;
    bool pluggedP2, pluggedP3;
    int command;
  } cases[] = {
      {"D=100;", -2, -2, false, false, -2},  // nothing to connect
      {"P2=0;P3=1;", 1, 1, true, false, 1}, {"P2=0;P3=0;", 1, 1, true, true, -2},
      {"P2=1;", 1, -2, false, false, 1},    {"P3=0;", -2, 1, false, true, -2},
  };
  for (const auto& c : cases) {
    UseProducts(PartWithParameters(c.params));
    // An update keeps a non-empty parameter text, so it is cleared to make each case read the new
    // product's text.
    std::memset(record_->qmdParams, 0, sizeof(record_->qmdParams));
    Update();
    EXPECT_EQ(Copy(record_->StateConnectionP2), c.stateP2) << c.params;
    EXPECT_EQ(Copy(record_->StateConnectionP3), c.stateP3) << c.params;
    EXPECT_EQ(record_->PluggedConnections[0], c.pluggedP2) << c.params;
    EXPECT_EQ(record_->PluggedConnections[1], c.pluggedP3) << c.params;
    EXPECT_EQ(Copy(record_->StateCommand1), c.command) << c.params;
  }
}

TEST_F(ConnectionPartTest, PluggingWritesTheConnectionParameters) {
  UseProducts(PartWithParameters("P2=1;P3=1;CL=80;"));
  Update();
  EXPECT_EQ(Params(), "P2=1;P3=1;CL=80;");
  // PluggedConnections[1] stands for P3: plugging it writes P3=0 while P2 stays open, so the
  // command stays 1.
  record_->PluggedConnections[1] = true;
  Update(false);
  EXPECT_EQ(Params(), "P2=1;P3=0;CL=80;");
  EXPECT_EQ(Copy(record_->StateCommand1), 1);
  record_->PluggedConnections[0] = true;
  Update(false);
  EXPECT_EQ(Params(), "P2=0;P3=0;CL=80;");
  EXPECT_EQ(Copy(record_->StateCommand1), -2);  // nothing left to connect
  // The edited text survives a refresh: only the original is read again.
  Update(true);
  EXPECT_EQ(Params(), "P2=0;P3=0;CL=80;");
  EXPECT_EQ(FixedFieldText(record_->qmdParamsOriginal), "P2=1;P3=1;CL=80;");
  EXPECT_TRUE(record_->PluggedConnections[0]);
}

TEST_F(ConnectionPartTest, CollarLengthIsHeldWithinTheModelsLimits) {
  UseProducts(PartWithParameters("CL=100;"));
  Update();
  // Lengths below CL1 = 50 rise to 50 and above CL2 = 200 fall to 200; "0" and "abc" take the
  // product's CL = 100, while "-7" is read as a number and rises to 50.
  const struct {
    const char* typed;
    const char* held;
  } cases[] = {{"0", "100"}, {"30", "50"},   {"250", "200"}, {"120", "120"},
               {"50", "50"}, {"200", "200"}, {"abc", "100"}, {"-7", "50"}};
  for (const auto& c : cases) {
    CopyFixedText(record_->ICollarLength_mm, c.typed);
    // The database check is what holds the length; this update runs without refresh.
    UpdateCheckingDatabase();
    EXPECT_EQ(Collar(), c.held) << c.typed;
    // The model parameters get the held length; CL matches by prefix.
    EXPECT_EQ(Params(), std::string("CL=") + c.held + ";") << c.typed;
  }
  // Without a database check the typed length stays as it is.
  CopyFixedText(record_->ICollarLength_mm, "999");
  Update(false);
  EXPECT_EQ(Collar(), "999");
}

TEST_F(ConnectionPartTest, LimitsThatTheModelDoesNotGiveFallBack) {
  // No CL1: the shortest length is 0; no CL2: the longest is the product's.
  UseProducts(PartWithParameters("CL=100;", R"(param CL = 1\n)"));
  // The outputs start at -1 so that the zero minimum below must have been written by the call.
  double length = 0, minimum = -1, maximum = -1;
  ASSERT_TRUE(
      library_->GetCollarLengthLimits("RDA75101", "RDA75101", "AXW", &length, &minimum, &maximum));
  // Length and maximum both come from the product's CL = 100 and the minimum is 0, so a typed 150
  // is held at 100.
  EXPECT_EQ(length, 100);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 100);
  Update();
  CopyFixedText(record_->ICollarLength_mm, "150");
  UpdateCheckingDatabase();
  EXPECT_EQ(Collar(), "100");

  // A product without CL has no limits: the length becomes "0".
  UseProducts(PartWithParameters("P2=1;"));
  // Without CL the call returns false, and the held collar length then becomes "0".
  EXPECT_FALSE(
      library_->GetCollarLengthLimits("RDA75101", "RDA75101", "AXW", &length, &minimum, &maximum));
  CopyFixedText(record_->ICollarLength_mm, "150");
  UpdateCheckingDatabase();
  EXPECT_EQ(Collar(), "0");
}

TEST_F(ConnectionPartTest, TheFamilysParametersStandInForTheProducts) {
  UseProducts(
      R"({"class": "QMD", "key": "M", "model": {"text": "korrin-model 1\nparam CL = 1\nparam CL2 = 90\nbox at (0, 0, 0) size (1, 1, CL)\n"}},
    {"class": "AXW", "key": "FAM", "attributes": {"1525": {"text": "M"}, "1507": {"text": "CL=60;"}}},
    {"class": "AXW", "key": "PART", "attributes": {}})");
  double length = 0, minimum = -1, maximum = -1;
  // PART has no attributes, so its family FAM supplies CL=60 and model M, whose CL2 = 90 is the
  // maximum and whose missing CL1 gives 0.
  ASSERT_TRUE(library_->GetCollarLengthLimits("PART", "FAM", "AXW", &length, &minimum, &maximum));
  EXPECT_EQ(length, 60);
  EXPECT_EQ(minimum, 0);
  EXPECT_EQ(maximum, 90);
}

TEST_F(ConnectionPartTest, FixSetsTheOpenConnectionsAndEveryCollarParameter) {
  CopyFixedText(record_->qmdParams, "P2=1;P3=1;CL=5;CL1=1;CL2=9;D=100;");
  record_->StateConnectionP2 = 1;
  record_->StateConnectionP3 = -2;  // not available: left alone
  record_->PluggedConnections[0] = true;
  record_->PluggedConnections[1] = true;
  CopyFixedText(record_->ICollarLength_mm, "70");
  // The call returns 1: the available, plugged P2 becomes 0, P3 at -2 keeps its 1 although
  // plugged, and CL, CL1 and CL2 all take the typed 70, with D=100 untouched.
  EXPECT_EQ(library_->ConnectionPartDlgVarFixQModelParameters(record_.get()), 1);
  EXPECT_EQ(Params(), "P2=0;P3=1;CL=70;CL1=70;CL2=70;D=100;");
  // A collar length of 0 leaves CL alone.
  CopyFixedText(record_->ICollarLength_mm, "0");
  CopyFixedText(record_->qmdParams, "CL=5;");
  EXPECT_EQ(library_->ConnectionPartDlgVarFixQModelParameters(record_.get()), 1);
  EXPECT_EQ(Params(), "CL=5;");
}

TEST_F(ConnectionPartTest, NullArgumentsAreReported) {
  ReportCapture capture;
  // With a null record the update still returns 0 but files one error report naming the function.
  EXPECT_EQ(library_->ConnectionPartDlgVar_UpdateVar(nullptr, true, true, true, false), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError,
                                   "C_BLDll2::DlgVar_UpdateVar() : dlg == NULL", kSource,
                                   "C_BLDll2::ConnectionPartDlgVar_UpdateVar"));
  capture.Clear();
  // Freeing a null record likewise returns 0 with one error report.
  EXPECT_EQ(library_->ConnectionPartDlgVar_FreeVar(nullptr), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "C_BLDll2::DlgVar_FreeVar() : dlg == NULL",
                                   kSource, "C_BLDll2::ConnectionPartDlgVar_FreeVar"));
  capture.Clear();
  EXPECT_EQ(library_->ConnectionPartDlgVarFixQModelParameters(nullptr), 0);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "(dlg == NULL) dlgVar == NULL", kSource,
                                   "C_BLDll2::ConnectionPartDlgVarFixQModelParameters"));
  // Each of the three keys being null makes the limits call return false with a report naming that
  // key.
  const struct {
    const char *product, *family, *recordClass, *message;
  } calls[] = {{nullptr, "F", "AXW", "ProductKey==NULL"},
               {"P", nullptr, "AXW", "FamilyProductKey==NULL"},
               {"P", "F", nullptr, "ClassID==NULL"}};
  for (const auto& call : calls) {
    capture.Clear();
    double value = 0;
    EXPECT_FALSE(library_->GetCollarLengthLimits(call.product, call.family, call.recordClass,
                                                 &value, &value, &value));
    EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, call.message, kSource,
                                     "C_BLDll2::GetCollarLengthLimits"));
  }
  capture.Clear();
  // A null accessory item is refused with -1 rather than 0.
  EXPECT_EQ(library_->ConnectionPartGetAccessories(nullptr, record_.get()), -1);
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "accItem==NULL", kSource,
                                   "C_BLDll2::ConnectionPartGetAccessories"));
}

TEST_F(ConnectionPartTest, SavesAndLoadsThePluggedConnectionsAndTheCollarLength) {
  ConnectionPartDlgVar& r = *record_;
  r.DeviceTypeValue = 2.0f;
  r.ConnectionOrientationLRUDValue = 7.0f;
  r.PluggedConnections[0] = false;
  r.PluggedConnections[1] = true;
  CopyFixedText(r.ICollarLength_mm, "120");
  CopyFixedText(r.ID, "RDA75125");
  CopyFixedText(r.IEditHeightAdjustment_MM, "55");  // not persisted
  // Saving with a null second argument returns 0; the values are then read back by name through
  // Stored.
  ASSERT_EQ(library_->ConnectionPartDlgVar_SaveToRegistry(record_.get(), nullptr), 0);
  // Names carry a CP prefix except LanguageID; floats are stored without decimals (2.0 as "2"),
  // booleans as "0" or "1", values not set here such as ViewDirection "4" too, and the height
  // adjustment as an empty string.
  const std::pair<const char*, const char*> stored[] = {
      {"CPDeviceTypeValue", "2"},       {"CPConnectionOrientationLRUDValue", "7"},
      {"CPPluggedConnections0", "0"},   {"CPPluggedConnections1", "1"},
      {"CPICollarLength_mm", "120"},    {"CPID", "RDA75125"},
      {"CPRSoundAttenuation_dB9", "0"}, {"CPViewDirection", "4"},
      {"LanguageID", "1512"},           {"CPIEditHeightAdjustment_MM", ""},
  };
  for (const auto& value : stored) EXPECT_EQ(Stored(value.first), value.second) << value.first;

  auto loaded = std::make_unique<ConnectionPartDlgVar>();
  ASSERT_EQ(library_->ConnectionPartDlgVar_InitVar(loaded.get()), 0);
  // Loading goes into a freshly initialised record, so fields not persisted keep their defaults,
  // as the height adjustment's "0" shows.
  ASSERT_EQ(library_->ConnectionPartDlgVar_LoadFromRegistry(loaded.get(), nullptr), 0);
  EXPECT_FALSE(loaded->PluggedConnections[0]);
  EXPECT_TRUE(loaded->PluggedConnections[1]);
  EXPECT_EQ(FixedFieldText(loaded->ICollarLength_mm), "120");
  EXPECT_EQ(Copy(loaded->ConnectionOrientationLRUDValue), 7.0f);
  EXPECT_EQ(FixedFieldText(loaded->IEditHeightAdjustment_MM), "0");
}

TEST_F(ConnectionPartTest, SecondPartFromTheDemoDatabaseComesWithP3Plugged) {
  UseDemoDatabase();
  Update();
  // Device type 2 selects RDA75125; clearing the parameter text and the collar length lets the
  // update take that part's own values, collar 80 and P3 plugged.
  record_->DeviceTypeValue = 2.0f;
  std::memset(record_->qmdParams, 0, sizeof(record_->qmdParams));
  CopyFixedText(record_->ICollarLength_mm, "0");
  Update();
  EXPECT_EQ(FixedFieldText(record_->ID), "RDA75125");
  EXPECT_FALSE(record_->PluggedConnections[0]);
  EXPECT_TRUE(record_->PluggedConnections[1]);
  EXPECT_EQ(Collar(), "80");
  // The demo model allows 20 to 250 mm.
  CopyFixedText(record_->ICollarLength_mm, "300");
  UpdateCheckingDatabase();
  EXPECT_EQ(Collar(), "250");
}

}  // namespace
}  // namespace korrin_test
