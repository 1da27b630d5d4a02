// The option lists of the air handling unit: what the qualifying members of
// the family offer, how each list is narrowed by the choices before it, the
// correction of a stored choice, and the demo database's families.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::ReportCapture;
using Codes = std::vector<int>;

// Option codes.
const int kLeft = 10029;
// kLeft and kRight are the two inspection sides; GetComboInspectionSide offers both, left first,
// for any non-empty family.
const int kRight = 10030;
// kNoHeater, kElectric and kWater are the codes of both heater lists, which the expectations below
// always list in this ascending order whatever the order of the members.
const int kNoHeater = 10039;
const int kElectric = 10041;
const int kWater = 10042;
// kWithSilencer has the lower code, yet the expected silencer lists put kWithoutSilencer first.
const int kWithSilencer = 10046;
const int kWithoutSilencer = 10047;

// Used as the family record's key, as its 1505 text, and as the FamilyID and FamilyProductKey
// written into the record.
const char kFamily[] = "FAM";

// A member unit of the test family: its model parameter string and, when
// given, its flow limits (l/s) in attribute 1658 with open pressure limits.
struct Member {
  // The text stored in attribute 1507 as "KEY=value;" pieces; the tests read EPH, WPH, EAH, WAH,
  // SIL and KAT as 0 (none), 1 (built in) or 2 (optional), and a missing key as 0.
  std::string params;
  // A negative minimum writes no attribute 1658, so the member has no flow limits and passes any
  // entered flow.
  double minFlow = -1;
  double maxFlow = -1;
};

// A member key of 31 characters: the member reader gives only its first 30,
// which name no record.
const std::string kCutKey = "LONG 01234567890123456789012345";

// JSON of the family kFamily with members "M1", "M2", … and of those units.
// With cutLast, the last member's key is kCutKey.
std::string FamilyJson(const std::vector<Member>& members, bool cutLast = false) {
  std::string names;
  std::string units;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Only the last index can take kCutKey; for three members with cutLast the keys are "M1", "M2"
    // and kCutKey.
    const std::string key =
        cutLast && i + 1 == members.size() ? kCutKey : "M" + std::to_string(i + 1);
    // Builds the quoted member list, e.g. "M1", "M2", with a separator only after the first entry.
    names += (names.empty() ? "\"" : ", \"") + key + "\"";
    // Every unit gets 1150 = 1 (the family record below gets 2) and its parameter text, copied
    // unescaped into the JSON string.
    std::string attributes = R"("1150": {"int32": [1]}, "1507": {"text": ")" + members[i].params +
                             "\"}";
    // The float array is minimum flow, maximum flow, then the open pressure limits 0 and 10000;
    // std::to_string writes 30 as "30.000000".
    if (members[i].minFlow >= 0) {
      attributes += R"(, "1658": {"float32": [)" + std::to_string(members[i].minFlow) + ", " +
                    std::to_string(members[i].maxFlow) + ", 0, 10000]}";
    }
    // Each unit object starts with ", ", so the string can follow the family's closing brace
    // directly.
    units += R"(, {"class": "AFA", "key": ")" + key + R"(", "attributes": {)" + attributes + "}}";
  }
  // The result is a comma-separated run of objects, the family first, not a JSON array;
  // UseProducts takes it as such.
  return R"({"class": "AFA", "key": ")" + std::string(kFamily) +
         R"(", "attributes": {"1150": {"int32": [2]}, "1505": {"text": ")" + kFamily +
         R"("}}, "members": [)" + names + "]}" + units;
}

// Each list helper passes the record's current list pointer in and stores the rebuilt pointer back
// into the record, then reads the codes from it.
class OptionListsTest : public korrin_test::LibraryRecordTest {
 protected:
  // A fixture database holding the family, chosen in the record directly
  // (no unit type list, so the identity slots keep these fields).
  void UseFamily(const std::vector<Member>& members, bool cutLast = false) {
    UseProducts(FamilyJson(members, cutLast));
    // These three fields are what the list operations read the family from when the record has no
    // unit type list.
    CopyFixedText(record_->ClassID, "AFA");
    CopyFixedText(record_->FamilyID, kFamily);
    CopyFixedText(record_->FamilyProductKey, kFamily);
  }

  // A choice of 0 means nothing chosen yet, which puts no condition on the members examined.
  void Choose(float preHeater, float afterHeater, float silencer) {
    record_->VSelectedPreHeater = preHeater;
    record_->VSelectedAfterHeater = afterHeater;
    record_->VSelectedSilencer = silencer;
  }

  // The list the operation builds from a working copy of the record's list
  // pointer, as the update does with the packed record's fields.
  ComboListData* Rebuilt(korrin_test::ListOperation operation, ComboListData* list) {
    // Forwards the library, the raw record, the operation and the working list to the shared
    // helper and returns the list it yields.
    return korrin_test::Rebuilt(*library_, record_.get(), operation, list);
  }
  Codes PreHeaters() {
    // The result replaces the record's field, so the next call starts from the current list;
    // InspectionSides relies on this to show that a list is rebuilt, not appended to.
    record_->PreHeaterList = Rebuilt(&C_BLDll2::GetComboPreHeater, record_->PreHeaterList);
    return CodesOf(record_->PreHeaterList);
  }
  Codes AfterHeaters() {
    record_->AfterHeaterList = Rebuilt(&C_BLDll2::GetComboAfterHeater, record_->AfterHeaterList);
    return CodesOf(record_->AfterHeaterList);
  }
  Codes InspectionSides() {
    record_->InspectionSideList =
        Rebuilt(&C_BLDll2::GetComboInspectionSide, record_->InspectionSideList);
    return CodesOf(record_->InspectionSideList);
  }
  Codes Silencers() {
    record_->SilencerList = Rebuilt(&C_BLDll2::GetComboSilencer, record_->SilencerList);
    return CodesOf(record_->SilencerList);
  }

  // Walks the items up to the first NULLFLOAT value, truncating each float to int (10041.0f gives
  // 10041); a null list gives an empty vector.
  static Codes CodesOf(const ComboListData* list) {
    Codes codes;
    for (const ComboListData* item = list; item != nullptr && item->Value != NULLFLOAT; ++item) {
      const float value = item->Value;
      codes.push_back(static_cast<int>(value));
    }
    return codes;
  }
};

// A heater appears when some member can have it: 1 offers only that heater, 2 adds it with "no
// heater", and a member with none of either gives "no heater". With water (1) then electric (1),
// the list is {kElectric, kWater}: code order, not member order.
TEST_F(OptionListsTest, PreHeaterListOffersWhatSomeMemberCanHave) {
  const struct {
    const char* what;
    std::vector<Member> members;
    Codes expected;
  } cases[] = {
      {"electric optional everywhere", {{"EPH=2;WPH=0"}, {"TYP=L;EPH=2;WPH=0"}},
       {kNoHeater, kElectric}},
      {"electric built in", {{"EPH=1;WPH=0"}}, {kElectric}},
      {"water built in", {{"EPH=0;WPH=1"}}, {kWater}},
      {"water optional", {{"EPH=0;WPH=2"}}, {kNoHeater, kWater}},
      {"one of each, in list order", {{"EPH=0;WPH=1"}, {"EPH=1;WPH=0"}}, {kElectric, kWater}},
      {"absent keys count as 0", {{"TYP=R;D=160"}}, {kNoHeater}},
      {"no model parameters at all", {{""}}, {kNoHeater}},
  };
  // The same record serves every case; UseFamily reloads the products and rewrites the identity
  // fields each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseFamily(c.members);
    EXPECT_EQ(PreHeaters(), c.expected);
  }
}

TEST_F(OptionListsTest, ItemsCarryTheTextOfTheirCode) {
  UseFamily({{"EPH=2;WPH=2"}});
  ASSERT_EQ(PreHeaters(), (Codes{kNoHeater, kElectric, kWater}));
  // Each of the three items must carry the text the library's text handle gives for its code.
  for (int i = 0; i < 3; ++i) {
    const int code = CodesOf(record_->PreHeaterList)[i];
    EXPECT_EQ(FixedFieldText(record_->PreHeaterList[i].Text),
              TextAPI_Str(library_->TextHandle, code));
  }
}

// The stored pre-heater choice skips members that cannot match it: electric skips EPH=0, water
// skips WPH=0, "no heater" skips a built-in EPH=1. In the first case the EPH=0 member drops out,
// and the other offers only an optional water after-heater, hence {kNoHeater, kWater}.
TEST_F(OptionListsTest, AfterHeaterListIsNarrowedByThePreHeaterChoice) {
  const struct {
    const char* what;
    float preHeater;
    std::vector<Member> members;
    Codes expected;
  } cases[] = {
      {"electric chosen ignores EPH 0",
       kElectric,
       {{"EPH=0;WPH=2;EAH=2;WAH=0"}, {"EPH=2;EAH=0;WAH=2"}},
       {kNoHeater, kWater}},
      {"water chosen ignores WPH 0",
       kWater,
       {{"EPH=2;WPH=0;EAH=1"}, {"WPH=2;EAH=0;WAH=1"}},
       {kWater}},
      {"no heater chosen ignores a built-in one",
       kNoHeater,
       {{"EPH=1;EAH=2;WAH=0"}, {"EPH=2;WPH=0;EAH=1;WAH=0"}},
       {kElectric}},
      {"no choice yet examines all",
       0,
       {{"EPH=0;EAH=2;WAH=0"}, {"EPH=0;EAH=0;WAH=1"}},
       {kNoHeater, kElectric, kWater}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseFamily(c.members);
    // Only the pre-heater is chosen, so no after-heater or silencer condition applies.
    Choose(c.preHeater, 0, 0);
    EXPECT_EQ(AfterHeaters(), c.expected);
  }
}

// Silencers follow SIL as the heaters follow their keys, after both heater choices filter the
// members; a member with KAT=1 offers only "without silencer" whatever its SIL, while KAT=2 leaves
// SIL in force.
TEST_F(OptionListsTest, SilencerListIsNarrowedByBothHeaterChoices) {
  const struct {
    const char* what;
    float preHeater;
    float afterHeater;
    std::vector<Member> members;
    Codes expected;
  } cases[] = {
      {"pre-heater electric ignores EPH 0",
       kElectric, 0,
       {{"EPH=0;SIL=2"}, {"EPH=2;SIL=1"}},
       {kWithSilencer}},
      {"after-heater electric ignores EAH 0",
       0, kElectric,
       {{"EAH=0;SIL=1"}, {"EAH=2;SIL=0"}},
       {kWithoutSilencer}},
      {"after-heater none ignores a built-in water after-heater",
       0, kNoHeater,
       {{"WAH=1;SIL=1"}, {"WAH=2;SIL=2"}},
       {kWithoutSilencer, kWithSilencer}},
      {"a built-in ceiling plate never offers a silencer",
       0, 0,
       {{"KAT=1;SIL=1"}, {"KAT=1;SIL=2"}},
       {kWithoutSilencer}},
      {"an optional plate does not hide the silencer",
       0, 0,
       {{"KAT=2;SIL=1"}},
       {kWithSilencer}},
      {"no silencer anywhere", 0, 0, {{"SIL=0"}, {"D=200"}}, {kWithoutSilencer}},
  };
  // Each case sets the after-heater choice as well, since the silencer list reads both heater
  // choices.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseFamily(c.members);
    Choose(c.preHeater, c.afterHeater, 0);
    EXPECT_EQ(Silencers(), c.expected);
  }
}

// Both members have SIL=0, so the list is {kWithoutSilencer}; the stored kWithSilencer is not in
// it and is replaced by that first item.
TEST_F(OptionListsTest, AStoredChoiceMissingFromTheNewListBecomesItsFirstItem) {
  UseFamily({{"EPH=2;WPH=0;SIL=0"}, {"EPH=2;WPH=0;SIL=0;KAT=0"}});
  Choose(kElectric, kNoHeater, kWithSilencer);
  EXPECT_EQ(Silencers(), Codes{kWithoutSilencer});
  EXPECT_EQ(record_->VSelectedSilencer, kWithoutSilencer);

  // A choice the list has is kept, even when it is not the first item.
  EXPECT_EQ(PreHeaters(), (Codes{kNoHeater, kElectric}));
  EXPECT_EQ(record_->VSelectedPreHeater, kElectric);
  // Water is then stored for both heaters, but WPH=0 everywhere, so the pre-heater list is
  // {kNoHeater, kElectric} and the choice becomes kNoHeater.
  Choose(kWater, kWater, kWithoutSilencer);
  // This call must come first: left at kWater, the pre-heater choice would skip both WPH=0
  // members, the after-heater list would be empty and its choice kept, not corrected.
  PreHeaters();
  EXPECT_EQ(record_->VSelectedPreHeater, kNoHeater);
  AfterHeaters();
  // With the corrected "no heater" both members qualify; neither has EAH or WAH, so the list is
  // {kNoHeater}.
  EXPECT_EQ(record_->VSelectedAfterHeater, kNoHeater);
}

// When no member qualifies, each list comes back empty as a null pointer and none of the stored
// choices is corrected.
TEST_F(OptionListsTest, NoQualifyingMemberGivesAnEmptyListAndKeepsTheChoice) {
  // Neither member admits 120 l/s.
  UseFamily({{"EPH=1;WPH=0;EAH=2;SIL=2", 30, 100}, {"EPH=0;WPH=1;WAH=2;SIL=1", 150, 300}});
  // 120 l/s lies above the first member's 100 and below the second member's 150, so neither range
  // admits it.
  CopyFixedText(record_->IEditSupply_LS, "120");
  Choose(kWater, kElectric, kWithSilencer);
  EXPECT_TRUE(PreHeaters().empty());
  EXPECT_TRUE(AfterHeaters().empty());
  EXPECT_TRUE(Silencers().empty());
  EXPECT_EQ(record_->PreHeaterList, nullptr);
  EXPECT_EQ(record_->VSelectedPreHeater, kWater);
  EXPECT_EQ(record_->VSelectedAfterHeater, kElectric);
  EXPECT_EQ(record_->VSelectedSilencer, kWithSilencer);

  // A family the database does not have.
  CopyFixedText(record_->FamilyID, "UNKNOWN");
  EXPECT_TRUE(PreHeaters().empty());
  EXPECT_EQ(record_->VSelectedPreHeater, kWater);
}

// An empty entry filters nothing, and a given flow must lie within a member's limits. With 80
// supply and 200 extract, 80 fits only M1 and 200 only M2, so no member qualifies.
TEST_F(OptionListsTest, TheEnteredValuesFilterTheMembers) {
  const struct {
    const char* supplyFlow;
    const char* extractFlow;
    Codes expected;
  } cases[] = {
      {"", "", {kElectric, kWater}},
      {"80", "", {kElectric}},
      {"100", "", {kElectric}},  // limits include their ends
      {"200", "", {kWater}},
      {"80", "200", {}},         // one unit serves both flows
      {"", "150", {kWater}},
  };
  // M1 is electric built in for 30 to 100 l/s, M2 water built in for 150 to 300 l/s.
  UseFamily({{"EPH=1;WPH=0", 30, 100}, {"EPH=0;WPH=1", 150, 300}});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.supplyFlow) + " / " + c.extractFlow);
    // Both fields are written in every case, so no value carries over from the previous case.
    CopyFixedText(record_->IEditSupply_LS, c.supplyFlow);
    CopyFixedText(record_->IEditExtract_LS, c.extractFlow);
    EXPECT_EQ(PreHeaters(), c.expected);
  }
}

// The reader cuts the last member's 31-character key to 30, which names no record; each list
// operation warns once and builds its list from the first member alone.
TEST_F(OptionListsTest, AMemberWithoutRecordIsReportedAndSkipped) {
  // Were the last member read, every list would offer more.
  UseFamily({{"EPH=2;SIL=1"}, {"EPH=1;WPH=1;EAH=1;WAH=1;SIL=2"}}, true);
  const struct {
    korrin_test::ListOperation operation;
    const char* function;
    Codes expected;
  } operations[] = {
      {&C_BLDll2::GetComboPreHeater, "C_BLDll2::GetComboPreHeater", {kNoHeater, kElectric}},
      {&C_BLDll2::GetComboAfterHeater, "C_BLDll2::GetComboAfterHeater", {kNoHeater}},
      {&C_BLDll2::GetComboSilencer, "C_BLDll2::GetComboSilencer", {kWithSilencer}},
  };
  for (const auto& o : operations) {
    SCOPED_TRACE(o.function);
    // A new capture for each operation, so each warning is checked on its own.
    ReportCapture capture;
    // Built from a null list into a local pointer, which is freed below; the record's list fields
    // stay out of it.
    ComboListData* list = Rebuilt(o.operation, nullptr);
    EXPECT_EQ(CodesOf(list), o.expected);
    library_->FreeComboListData(&list);
    EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kWarning,
                                     "Record ((AFA):" + kCutKey.substr(0, 30) + ") not found!",
                                     "Bl\\ComboListGetData", o.function));
    // ID ends with the last member examined.
    EXPECT_EQ(FixedFieldText(record_->ID), kCutKey.substr(0, 30));
  }
}

// With a unit type list and a chosen item, the operation takes the family from that item and fills
// the identity fields, including the qualifying member's parameter text, before building the list.
TEST_F(OptionListsTest, PreHeaterListTakesTheFamilyFromTheChosenUnitType) {
  UseProducts(FamilyJson({{"EPH=0;WPH=1"}}));
  ComboListData* unitTypes = nullptr;
  // Item value 1 carries kFamily in both text positions and an empty product key.
  library_->InsertComboListDataItem(&unitTypes, 1, -1, kFamily, kFamily, "", "");
  record_->UnitTypeList = unitTypes;
  record_->VSelectedUnitType = 1;
  EXPECT_EQ(PreHeaters(), Codes{kWater});
  EXPECT_EQ(FixedFieldText(record_->ClassID), "AFA");
  EXPECT_EQ(FixedFieldText(record_->FamilyID), kFamily);
  EXPECT_EQ(FixedFieldText(record_->FamilyProductKey), kFamily);
  EXPECT_EQ(FixedFieldText(record_->qmdParams), "EPH=0;WPH=1");
}

// Without a FamilyID the list is empty. Any non-empty family, even one the database lacks, gives
// both sides, and a stored side absent from the list, here 5, is kept rather than corrected.
TEST_F(OptionListsTest, InspectionSidesNeedAFamilyAndKeepTheChoice) {
  record_->VSelectedInspectionSide = 5;
  EXPECT_TRUE(InspectionSides().empty());
  CopyFixedText(record_->FamilyID, "ANY FAMILY");
  EXPECT_EQ(InspectionSides(), (Codes{kLeft, kRight}));
  EXPECT_EQ(InspectionSides(), (Codes{kLeft, kRight}));  // rebuilt, not appended
  EXPECT_EQ(record_->VSelectedInspectionSide, 5);
}

// Each of the four list operations must report missing arguments, as the shared helper checks.
TEST_F(OptionListsTest, MissingArgumentsAreReported) {
  const struct {
    korrin_test::ListOperation operation;
    const char* function;
  } operations[] = {
      {&C_BLDll2::GetComboPreHeater, "C_BLDll2::GetComboPreHeater"},
      {&C_BLDll2::GetComboAfterHeater, "C_BLDll2::GetComboAfterHeater"},
      {&C_BLDll2::GetComboInspectionSide, "C_BLDll2::GetComboInspectionSide"},
      {&C_BLDll2::GetComboSilencer, "C_BLDll2::GetComboSilencer"},
  };
  for (const auto& o : operations) {
    korrin_test::ExpectMissingArgumentsReported(*library_, record_.get(), o.operation,
                                                o.function);
  }
}

// --- The demo database ---

class DemoOptionListsTest : public OptionListsTest {
 protected:
  // Builds the unit type list and chooses the family's item, as the dialog
  // does.
  void ChooseDemoFamily(const std::string& family) {
    UseDemoDatabase();
    // The unit type list comes from the demo database, as for the dialog.
    record_->UnitTypeList = Rebuilt(&C_BLDll2::GetComboUnitType, record_->UnitTypeList);
    // There is no break, so if several items match the family, the last one is selected.
    for (const ComboListData* item = record_->UnitTypeList; item->Value != NULLFLOAT; ++item) {
      if (FixedFieldText(item->FamilyID) == family) record_->VSelectedUnitType = item->Value;
    }
    // The record starts at 0, so a value of 0 here means no item matched.
    ASSERT_NE(record_->VSelectedUnitType, 0.0f) << family << " not in the unit type list";
  }
};

TEST_F(DemoOptionListsTest, ThePreHeaterChoiceNarrowsTheAfterHeaterList) {
  // Only the units with a built-in electric pre-heater offer an electric
  // after-heater.
  ChooseDemoFamily("KORRIN 420 QV");
  // The chosen family offers an electric pre-heater only as an option.
  EXPECT_EQ(PreHeaters(), (Codes{kNoHeater, kElectric}));
  record_->VSelectedPreHeater = kElectric;
  EXPECT_EQ(AfterHeaters(), (Codes{kNoHeater, kElectric, kWater}));
  record_->VSelectedPreHeater = kNoHeater;
  // With "no heater" chosen, the units with a built-in electric pre-heater drop out, and the
  // electric after-heater with them.
  EXPECT_EQ(AfterHeaters(), (Codes{kNoHeater, kWater}));
}

TEST_F(DemoOptionListsTest, ThePreHeaterChoiceNarrowsTheSilencerList) {
  // The one unit with a water pre-heater has no room for a silencer.
  ChooseDemoFamily("KORRIN 415 QV");
  EXPECT_EQ(PreHeaters(), (Codes{kNoHeater, kElectric, kWater}));
  record_->VSelectedPreHeater = kElectric;
  EXPECT_EQ(AfterHeaters(), (Codes{kNoHeater, kWater}));
  record_->VSelectedSilencer = kWithSilencer;
  // kWithSilencer is in the list, so it stays chosen.
  EXPECT_EQ(Silencers(), (Codes{kWithoutSilencer, kWithSilencer}));
  EXPECT_EQ(record_->VSelectedSilencer, kWithSilencer);

  // Water admits only the unit with a water pre-heater, which offers no silencer; the stored
  // kWithSilencer becomes kWithoutSilencer.
  record_->VSelectedPreHeater = kWater;
  EXPECT_EQ(AfterHeaters(), (Codes{kNoHeater, kWater}));
  EXPECT_EQ(Silencers(), Codes{kWithoutSilencer});
  EXPECT_EQ(record_->VSelectedSilencer, kWithoutSilencer);
}

}  // namespace
