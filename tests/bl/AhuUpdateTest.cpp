// The update of the air handling unit record (DlgVar_UpdateVar): the
// language, when the database is opened and the lists rebuilt, what follows
// an empty family, the placement command's height limit, the system type
// lookup and the family that a scan without a chosen unit type leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "support/TestEnvironment.h"

namespace {

const int kLeft = 10029;
const int kRight = 10030;
const int kWithoutSilencer = 10047;

// A packed record member as a value: the test macros bind their arguments
// to references, which a packed member must not be bound to.
template <typename T>
T Copy(T member) {
  return member;
}

std::vector<std::string> ListTexts(const ComboListData* list) {
  std::vector<std::string> texts;
  for (const ComboListData* item = list; item != nullptr && item->Value != NULLFLOAT; ++item) {
    texts.push_back(FixedFieldText(item->Text));
  }
  return texts;
}

// The first results line containing every part, or "" when there is none.
std::string ResultsLine(const DlgVar& record, const std::vector<std::string>& parts) {
  for (const std::string& line : ListTexts(record.ResultsList)) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return line;
  }
  return "";
}

// A ductwork system file with supply system 7, outdoor system 8 and extract
// system 9; returns its path.
std::string WriteDuctworkFile() {
  const std::string path = korrin_test::MakeTempDir("ductwork") + "/systems.xml";
  korrin_test::WriteFile(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<DuctworkSystems>
  <DuctworkSystem ID="7" Name="SUP-07" TypeID="0" />
  <DuctworkSystem ID="8" Name="ODA-08" TypeID="3" />
  <DuctworkSystem ID="9" Name="ETA-09" TypeID="1" />
</DuctworkSystems>
)");
  return path;
}

// The records of one family of one unit, the family's product code code.
std::string MarkerFamily(const std::string& code) {
  std::string records = R"({"class": "AFA", "key": "$", "attributes": {"1150": {"int32": [2]},
     "1505": {"text": "$"}}, "members": ["$ R"]},
    {"class": "AFA", "key": "$ R", "attributes": {"1150": {"int32": [1]},
     "1507": {"text": "TYP=R;SIL=0;EPH=0;WPH=0;EAH=0;WAH=0;KAT=0;D=160;"}}})";
  for (std::size_t at = records.find('$'); at != std::string::npos;
       at = records.find('$', at + code.size())) {
    records.replace(at, 1, code);
  }
  return records;
}

class AhuUpdateTest : public korrin_test::LibraryRecordTest {
 protected:
  void Update(bool refresh, bool checkDatabaseA = false, bool checkDatabaseB = false) {
    ASSERT_EQ(
        library_->DlgVar_UpdateVar(record_.get(), checkDatabaseA, checkDatabaseB, false, refresh),
        0);
  }

  // Every input a placement needs: flows, pressures (with the totals the
  // dialog adds up), height and a silencer choice.
  void EnterCompleteSelection() {
    CopyFixedText(record_->IEditSupply_LS, "150");
    CopyFixedText(record_->IEditExtract_LS, "140");
    CopyFixedText(record_->IEditOutdoorAir_PA, "50");
    CopyFixedText(record_->IEditSupplyAir_PA, "100");
    CopyFixedText(record_->IEditTotal_PA, "150");
    CopyFixedText(record_->IEditExtractAir_PA, "100");
    CopyFixedText(record_->IEditExhaustAir_PA, "50");
    CopyFixedText(record_->IEditTotal2_PA, "150");
    CopyFixedText(record_->IEditHeightFromBottom_MM, "0");
    record_->VSelectedSilencer = kWithoutSilencer;
  }
};

TEST_F(AhuUpdateTest, LanguageOutsideTheRangeBecomesEnglish) {
  UseDemoDatabase();
  record_->VSelectedUnitType = 1;
  const struct {
    int32_t language;
    int32_t expected;
    const char* inspectionSideLeft;  // null: not checked
  } cases[] = {
      {42, 1512, "Inspection side left"},
      {1499, 1512, "Inspection side left"},
      {1600, 1512, "Inspection side left"},
      {1503, 1503, "Revisionsseite links"},
      {1599, 1599, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // German beforehand, so that selecting English shows in the texts.
    TextAPI_SetLanguage(library_->TextHandle, 1503);
    record_->LanguageID = c.language;
    Update(/*refresh=*/true);
    EXPECT_EQ(Copy(record_->LanguageID), c.expected);
    EXPECT_EQ(TextAPI_SetLanguage(library_->TextHandle, 1503), c.expected);
    if (c.inspectionSideLeft != nullptr) {
      ASSERT_FALSE(ListTexts(record_->InspectionSideList).empty());
      EXPECT_EQ(ListTexts(record_->InspectionSideList)[0], c.inspectionSideLeft);
    }
  }
}

TEST_F(AhuUpdateTest, WithoutRefreshTheListsStayButEverythingElseIsRebuilt) {
  UseDemoDatabase();
  record_->VSelectedUnitType = 2;  // KORRIN 410 QV: ceiling plate optional
  record_->VSelectedInspectionSide = kRight;
  Update(/*refresh=*/true);
  ASSERT_EQ(FixedFieldText(record_->ID), "KORRIN 410 QV R");
  ASSERT_EQ(ListTexts(record_->UnitTypeList).size(), 7u);
  ASSERT_NE(record_->Accessories, nullptr);
  ASSERT_FALSE(record_->Accessories[0].Checked);
  ASSERT_EQ(Copy(record_->SystemForAHUList), nullptr);

  // The unit type and option lists (packed members: read by value).
  auto lists = [this] {
    return std::vector<ComboListData*>{record_->UnitTypeList, record_->PreHeaterList,
                                       record_->AfterHeaterList, record_->InspectionSideList,
                                       record_->SilencerList};
  };
  const std::vector<ComboListData*> pointers = lists();
  std::vector<std::vector<std::string>> texts;
  for (ComboListData* list : pointers) texts.push_back(ListTexts(list));

  // Changes that a refresh would show in the lists (150 l/s is beyond the
  // largest family), and changes the rest of the update must follow.
  CopyFixedText(record_->IEditSupply_LS, "150");
  record_->VSelectedInspectionSide = kLeft;
  record_->lastCeilingWithoutMountingPlateSelection = true;
  CopyFixedText(record_->DuctworkSystemFile, WriteDuctworkFile().c_str());
  record_->StateUnitType = 0;
  record_->StatePictureButton1 = 0;
  record_->StateCommand2 = 0;
  Update(/*refresh=*/false);

  const std::vector<ComboListData*> after = lists();
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i], pointers[i]);
    EXPECT_EQ(ListTexts(after[i]), texts[i]);
  }
  EXPECT_EQ(FixedFieldText(record_->ID), "KORRIN 410 QV L");
  EXPECT_TRUE(record_->Accessories[0].Checked);
  EXPECT_EQ(ListTexts(record_->SystemForAHUList),
            (std::vector<std::string>{"SUP-07", "ODA-08", "ETA-09"}));
  EXPECT_EQ(ListTexts(record_->SupplyDuctList), std::vector<std::string>{"SUP-07"});
  EXPECT_EQ(Copy(record_->StateUnitType), 1);
  EXPECT_EQ(Copy(record_->StatePictureButton1), 1);
  EXPECT_EQ(Copy(record_->StateCommand2), 1);
  EXPECT_NE(ResultsLine(*record_, {"Air flow (l/s)", "150.00"}), "");
  EXPECT_NE(ResultsLine(*record_, {"Description", "KORRIN 410 QV L"}), "");

  // The kept unit type list was indeed out of date.
  Update(/*refresh=*/true);
  EXPECT_EQ(ListTexts(record_->UnitTypeList).size(), 6u);
}

TEST_F(AhuUpdateTest, WithoutDatabaseChecksNoDatabaseIsOpened) {
  ASSERT_EQ(library_->DatabaseHandle, -1);
  Update(/*refresh=*/true);
  EXPECT_EQ(library_->DatabaseHandle, -1);
  EXPECT_EQ(std::string(library_->DatabasePath), "");
  EXPECT_EQ(FixedFieldText(record_->DatabaseMessage), "");
  EXPECT_EQ(ListTexts(record_->UnitTypeList), std::vector<std::string>{"No unit found!"});

  // A check opens the default database and rebuilds the lists unasked.
  Update(/*refresh=*/false, /*checkDatabaseA=*/true);
  EXPECT_GE(library_->DatabaseHandle, 0);
  EXPECT_EQ(ListTexts(record_->UnitTypeList).size(), 7u);
}

TEST_F(AhuUpdateTest, DatabaseCheckOpensAnotherLocalFileAndRebuildsTheLists) {
  const std::string marker =
      korrin_test::CompileProductFixture(korrin_test::ProductSource(MarkerFamily("KORRIN 999 MARK")));
  const std::string demo = std::string(library_->ProgramDirectory) + "/Korrin_19d.qpd";
  const struct {
    const char* name;
    bool checkA;
    bool checkB;
    bool chooseMarker;  // else the open demo file stays the choice
    bool opens;
  } cases[] = {
      {"first flag", true, false, true, true},
      {"second flag", false, true, true, true},
      {"no flag", false, false, true, false},
      {"choice is the open file", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseDemoDatabase();
    CopyFixedText(record_->ZK_DB_Local_Name, demo.c_str());
    record_->VRadioGroupDatabase = 1.0f;
    Update(/*refresh=*/true);
    ASSERT_EQ(ListTexts(record_->UnitTypeList).size(), 7u);
    ComboListData* const before = record_->UnitTypeList;

    CopyFixedText(record_->ZK_DB_Local_Name, (c.chooseMarker ? marker : demo).c_str());
    Update(/*refresh=*/false, c.checkA, c.checkB);
    if (c.opens) {
      EXPECT_EQ(std::string(library_->DatabasePath), marker);
      EXPECT_EQ(FixedFieldText(record_->ZK_DB_Name), "fixture.qpd");
      EXPECT_EQ(ListTexts(record_->UnitTypeList), std::vector<std::string>{"KORRIN 999 MARK"});
    } else {
      EXPECT_EQ(std::string(library_->DatabasePath), demo);
      EXPECT_EQ(Copy(record_->UnitTypeList), before);
    }
    EXPECT_EQ(FixedFieldText(record_->DatabaseMessage), "");
  }
}

// The open product database deleted, or overwritten by another program,
// while the library uses it: the library holds what it read, so every
// later update gives the same lists and results as before.
TEST_F(AhuUpdateTest, DatabaseDeletedOrOverwrittenWhileInUseKeepsServing) {
  const std::string demo = std::string(library_->ProgramDirectory) + "/Korrin_19d.qpd";
  for (const char* change : {"deleted", "overwritten"}) {
    SCOPED_TRACE(change);
    const std::string path = korrin_test::MakeTempDir("products") + "/products.qpd";
    korrin_test::WriteFile(path, korrin_test::ReadFile(demo));
    CopyFixedText(record_->ZK_DB_Local_Name, path.c_str());
    record_->VRadioGroupDatabase = 1.0f;
    EnterCompleteSelection();
    Update(/*refresh=*/true, /*checkDatabaseA=*/true);
    ASSERT_EQ(std::string(library_->DatabasePath), path);
    const std::vector<std::string> units = ListTexts(record_->UnitTypeList);
    const std::vector<std::string> results = ListTexts(record_->ResultsList);
    ASSERT_EQ(units.size(), 6u);

    if (std::string(change) == "deleted") {
      ASSERT_EQ(unlink(path.c_str()), 0);
    } else {
      korrin_test::WriteFile(path, "another program's text");
    }
    Update(/*refresh=*/true, /*checkDatabaseA=*/true);
    EXPECT_EQ(ListTexts(record_->UnitTypeList), units);
    EXPECT_EQ(ListTexts(record_->ResultsList), results);
    EXPECT_EQ(std::string(library_->DatabasePath), path);
    EXPECT_EQ(FixedFieldText(record_->DatabaseMessage), "");
  }
}

TEST_F(AhuUpdateTest, EmptyFamilyDisablesTheOptionsAndShowsNoResults) {
  UseProducts("");  // no family at all
  EnterCompleteSelection();
  record_->VSelectedUnitType = 1;  // the "No unit found!" item
  CopyFixedText(record_->FamilyID, "KORRIN 410 QV");
  CopyFixedText(record_->ID, "KORRIN 410 QV R");
  Update(/*refresh=*/true);

  EXPECT_EQ(FixedFieldText(record_->FamilyID), "");
  EXPECT_EQ(FixedFieldText(record_->ID), "");
  for (int32_t state :
       {record_->StateUnitType, record_->StatePreHeater, record_->StateAfterHeater,
        record_->StateInspectionSide, record_->StateSilencer, record_->StateAccessories,
        record_->StatePictureButton1, record_->StatePictureButton2}) {
    EXPECT_EQ(state, -2);
  }
  EXPECT_TRUE(ListTexts(record_->ResultsList).empty());
  EXPECT_TRUE(ListTexts(record_->InspectionSideList).empty());
}

TEST_F(AhuUpdateTest, PlacementNeedsAHeightWithinTenMetres) {
  UseDemoDatabase();
  record_->VSelectedUnitType = 2;
  EnterCompleteSelection();
  const struct {
    const char* height;
    int32_t state;
  } cases[] = {
      {"10001", -2}, {"10000", 1}, {"-10000", 1}, {"-10001", -2}, {"0", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    CopyFixedText(record_->IEditHeightFromBottom_MM, c.height);
    Update(/*refresh=*/false);
    EXPECT_EQ(Copy(record_->StateCommand1), c.state);
    EXPECT_EQ(Copy(record_->StateCommand3), -3);
  }
}

TEST_F(AhuUpdateTest, SystemTypesFollowTheChosenIdTruncated) {
  UseDemoDatabase();
  CopyFixedText(record_->DuctworkSystemFile, WriteDuctworkFile().c_str());
  const struct {
    float choice;
    int32_t type;
  } cases[] = {
      {7.9f, 0}, {7.0f, 0}, {8.0f, 3}, {9.5f, 1}, {12.0f, -1}, {0.0f, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    record_->VSelectedSupplyDuct = c.choice;
    record_->VSelectedSystemForAHU = c.choice;
    Update(/*refresh=*/false);
    EXPECT_EQ(Copy(record_->VSelectedSystemTypeSupplyDuct), c.type);
    EXPECT_EQ(Copy(record_->VSelectedSystemTypeForAHU), c.type);
  }
}

TEST_F(AhuUpdateTest, NoChosenUnitTypeFollowsTheLastFamilyTheScanExamined) {
  UseDemoDatabase();
  // 150 l/s keeps the last family of the database out of the list.
  CopyFixedText(record_->IEditSupply_LS, "150");
  ASSERT_EQ(Copy(record_->VSelectedUnitType), 0.0f);
  Update(/*refresh=*/true);

  const std::vector<std::string> listed = ListTexts(record_->UnitTypeList);
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(listed.back(), "KORRIN 430 EC");
  EXPECT_EQ(FixedFieldText(record_->FamilyID), "KORRIN 455 QV");
  // No option is chosen yet, so the family's first member is taken.
  EXPECT_EQ(FixedFieldText(record_->ID), "KORRIN 455 QV R WH");
  EXPECT_EQ(Copy(record_->StateUnitType), 1);
  EXPECT_EQ(Copy(record_->StatePictureButton1), 1);
  EXPECT_NE(ResultsLine(*record_, {"Description", "KORRIN 455 QV R WH"}), "");
}

TEST_F(AhuUpdateTest, TotalsAreLeftToTheDialog) {
  UseDemoDatabase();
  record_->VSelectedUnitType = 2;
  CopyFixedText(record_->IEditOutdoorAir_PA, "50");
  CopyFixedText(record_->IEditSupplyAir_PA, "100");
  CopyFixedText(record_->IEditTotal_PA, "7");  // not the sum: the library keeps it
  CopyFixedText(record_->IEditExtractAir_PA, "100");
  CopyFixedText(record_->IEditExhaustAir_PA, "50");
  Update(/*refresh=*/true);
  EXPECT_EQ(FixedFieldText(record_->IEditTotal_PA), "7");
  EXPECT_EQ(FixedFieldText(record_->IEditTotal2_PA), "");
  EXPECT_EQ(Copy(record_->StateEditTotal_PA), -2);
  EXPECT_EQ(Copy(record_->StateEditTotal2_PA), -2);
}

}  // namespace
