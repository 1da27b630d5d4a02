// The identity of the chosen air handling unit (slots 19 to 25): the texts
// taken from the chosen unit type item, the member unit that suits the
// chosen options, the notes, and the refusal of a null record.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::ReportCapture;

// Option codes of the choice fields.
const float kNoHeater = 10039;
// Floats, like the choice fields they are written into and compared with.
const float kElectricHeater = 10041;
const float kWaterHeater = 10042;
const float kWithSilencer = 10046;
const float kWithoutSilencer = 10047;
// TYP=L suits the left side and TYP=R the right side.
const float kInspectionLeft = 10029;
const float kInspectionRight = 10030;

// JSON of an AHU family record and of a member unit with model parameters
// (none when params is null) and further attributes.
std::string Family(const std::string& key, const std::vector<std::string>& members,
                   const std::string& moreAttributes = "") {
  // Family("F", {"A", "B"}) gives {"class": "AFA", "key": "F", "attributes": {"1150": {"int32":
  // [2]}}, "members": ["A", "B"]}, with any extra attributes after 1150.
  std::string json = R"({"class": "AFA", "key": ")" + key +
                     R"(", "attributes": {"1150": {"int32": [2]})" +
                     (moreAttributes.empty() ? "" : ", " + moreAttributes) + R"(}, "members": [)";
  for (std::size_t i = 0; i < members.size(); ++i) {
    json += (i == 0 ? "\"" : ", \"") + members[i] + "\"";
  }
  return json + "]}";
}

std::string Unit(const std::string& key, const char* params,
                 const std::string& moreAttributes = "") {
  std::string attributes = R"("1150": {"int32": [1]})";
  // A null params writes no 1507 attribute at all, which
  // MembersWithoutModelParametersAreNeverTaken needs; an empty string would still write one.
  if (params != nullptr) attributes += R"(, "1507": {"text": ")" + std::string(params) + "\"}";
  if (!moreAttributes.empty()) attributes += ", " + moreAttributes;
  return R"({"class": "AFA", "key": ")" + key + R"(", "attributes": {)" + attributes + "}}";
}

// Joins the records with ",\n" and adds no enclosing brackets, the form UseProducts takes.
std::string Join(const std::vector<std::string>& records) {
  std::string json;
  for (const std::string& record : records) json += (json.empty() ? "" : ",\n") + record;
  return json;
}

class ProductIdentityTest : public korrin_test::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // Every field, list pointer and choice starts at zero, so a test sets only what it needs.
    record_ = std::make_unique<DlgVar>();  // value-initialised: all zero
  }
  void TearDown() override {
    // The list is freed through a local pointer, and the field is then cleared so the record keeps
    // no pointer to freed items.
    ComboListData* list = record_->UnitTypeList;
    library_->FreeComboListData(&list);
    record_->UnitTypeList = nullptr;
    LibraryTest::TearDown();
  }

  // A unit type list of the given (FamilyID, ProductKey) items, values 1, 2 …
  void SetUnitTypeList(const std::vector<std::pair<std::string, std::string>>& items) {
    ComboListData* list = nullptr;
    for (const auto& item : items) {
      // The value is the current count plus one, so items get 1, 2, … in order; the family key
      // goes into both text positions and the product key into the next.
      library_->InsertComboListDataItem(&list, library_->GetComboListDataCount(&list) + 1, -1,
                                        item.first.c_str(), item.first.c_str(), item.second.c_str(),
                                        "");
    }
    record_->UnitTypeList = list;
  }

  void Choose(float preHeater, float afterHeater, float silencer, float inspectionSide) {
    record_->VSelectedPreHeater = preHeater;
    record_->VSelectedAfterHeater = afterHeater;
    record_->VSelectedSilencer = silencer;
    record_->VSelectedInspectionSide = inspectionSide;
  }

  std::unique_ptr<DlgVar> record_;
};

// Each of the seven slots must return false on a null record and give exactly one error report
// naming its own function.
TEST_F(ProductIdentityTest, ANullRecordIsReportedByEverySlot) {
  using Slot = bool (C_BLDll2::*)(DlgVar*);
  const struct {
    Slot slot;
    const char* function;
  } slots[] = {
      {&C_BLDll2::GetToDlgVarDeviceAttributes, "C_BLDll2::GetToDlgVarDeviceAttributes"},
      {&C_BLDll2::GetToDlgVarClassID, "C_BLDll2::GetToDlgVarClassID"},
      {&C_BLDll2::GetToDlgVarClassID2, "C_BLDll2::GetToDlgVarClassID2"},
      {&C_BLDll2::GetToDlgVarFamilyProductKey, "C_BLDll2::GetToDlgVarFamilyProductKey"},
      {&C_BLDll2::GetToDlgVarProductKey, "C_BLDll2::GetToDlgVarProductKey"},
      {&C_BLDll2::GetToDlgVarFamilyID, "C_BLDll2::GetToDlgVarFamilyID"},
      {&C_BLDll2::GetToDlgVarID, "C_BLDll2::GetToDlgVarID"},
  };
  // The capture answers each report with this result: 0 gives no debug break, kBreakBit exactly
  // one.
  for (int result : {0, PDebug::kBreakBit}) {
    for (const auto& s : slots) {
      SCOPED_TRACE(s.function);
      ReportCapture capture(result);
      EXPECT_FALSE((library_->*s.slot)(nullptr));
      EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kError, "dlgVar == NULL",
                                       "Bl\\ComboListGetData", s.function));
      EXPECT_EQ(capture.DebugBreaks(), result == PDebug::kBreakBit ? 1 : 0);
    }
  }
}

TEST_F(ProductIdentityTest, TheClassSlotsWriteTheAhuClass) {
  for (auto slot : {&C_BLDll2::GetToDlgVarClassID, &C_BLDll2::GetToDlgVarClassID2}) {
    // The field is filled with 'X' first, so the check shows the slot zeroes the rest of the field
    // as well as writing the class.
    std::memset(record_->ClassID, 'X', sizeof(record_->ClassID));
    EXPECT_TRUE((library_->*slot)(record_.get()));
    // The expected five bytes are "AFA" and two zeros.
    EXPECT_EQ(std::string(record_->ClassID, sizeof(record_->ClassID)), std::string("AFA\0\0", 5));
  }
}

// FamilyProductKey and FamilyID both take the item's family text, and ProductKey its product key.
// A value that matches no item, beyond the list, 0 or between two values, returns false and leaves
// all three fields as they were.
TEST_F(ProductIdentityTest, TheChosenUnitTypeItemGivesFamilyAndProductKeys) {
  SetUnitTypeList({{"FAM ONE", "KEY ONE"}, {"FAM TWO", "KEY TWO"}});
  struct Case {
    float chosen;
    bool found;
    const char* family;
    const char* productKey;
  } cases[] = {
      {1.0f, true, "FAM ONE", "KEY ONE"},
      {2.0f, true, "FAM TWO", "KEY TWO"},
      {1.00005f, true, "FAM ONE", "KEY ONE"},  // within the list's tolerance
      {3.0f, false, "OLD", "OLD"},             // beyond the list
      {0.0f, false, "OLD", "OLD"},             // no item with that value
      {1.5f, false, "OLD", "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The fields are reset in every case, so an untouched field shows as "OLD".
    CopyFixedText(record_->FamilyProductKey, "OLD");
    CopyFixedText(record_->FamilyID, "OLD");
    CopyFixedText(record_->ProductKey, "OLD");
    record_->VSelectedUnitType = c.chosen;
    EXPECT_EQ(library_->GetToDlgVarFamilyProductKey(record_.get()), c.found);
    EXPECT_EQ(library_->GetToDlgVarFamilyID(record_.get()), c.found);
    EXPECT_EQ(library_->GetToDlgVarProductKey(record_.get()), c.found);
    EXPECT_EQ(FixedFieldText(record_->FamilyProductKey), c.family);
    EXPECT_EQ(FixedFieldText(record_->FamilyID), c.family);
    EXPECT_EQ(FixedFieldText(record_->ProductKey), c.productKey);
  }
}

TEST_F(ProductIdentityTest, WithoutAUnitTypeListTheKeysStayAsTheyWere) {
  CopyFixedText(record_->FamilyID, "OLD");
  record_->VSelectedUnitType = 1.0f;
  // Without a list there is no item to match, so the slot returns false.
  EXPECT_FALSE(library_->GetToDlgVarFamilyID(record_.get()));
  EXPECT_EQ(FixedFieldText(record_->FamilyID), "OLD");
}

TEST_F(ProductIdentityTest, AFullWidthItemTextFillsTheFieldAndNoMore) {
  const std::string wide(40, 'W');
  SetUnitTypeList({{wide, wide}});
  record_->VSelectedUnitType = 1.0f;
  CopyFixedText(record_->ID, "NEXT FIELD");
  ASSERT_TRUE(library_->GetToDlgVarFamilyID(record_.get()));
  // The 40-character text is cut to the field's 32 characters.
  EXPECT_EQ(FixedFieldText(record_->FamilyID), wide.substr(0, 32));
  // ID, set before the call, is unchanged, so the copy stops at the end of FamilyID.
  EXPECT_EQ(FixedFieldText(record_->ID), "NEXT FIELD");
}

// Slot 25 picks the first member whose option parameters suit the choices.
class MemberChoiceTest : public ProductIdentityTest {
 protected:
  void SetUp() override {
    ProductIdentityTest::SetUp();
    // PAD lists its member with trailing spaces while the unit's key has none, and its parameters
    // end in spaces; the NOPARAMS units have no 1507 attribute.
    UseProducts(Join({
        Family("PRE", {"PRE EPH1", "PRE EPH2"}),
        Unit("PRE EPH1", "TYP=R;EPH=1;WPH=0;"),
        Unit("PRE EPH2", "TYP=R;EPH=2;WPH=0;"),
        Family("PRE BUILT IN", {"PRE BI"}),
        Unit("PRE BI", "TYP=R;EPH=1;WPH=0;"),
        Family("AFTER", {"AFTER W", "AFTER E1"}),
        Unit("AFTER W", "TYP=R;EAH=0;WAH=2;"),
        Unit("AFTER E1", "TYP=R;EAH=1;WAH=0;"),
        Family("SIL", {"SIL 1", "SIL NONE"}),
        Unit("SIL 1", "TYP=R;SIL=1;"),
        Unit("SIL NONE", "TYP=R;"),
        Family("INSP", {"INSP R", "INSP L"}),
        Unit("INSP R", "TYP=R;"),
        Unit("INSP L", "TYP=L;"),
        Family("NOPARAMS", {"NOPARAMS A", "NOPARAMS B"}),
        Unit("NOPARAMS A", nullptr),
        Unit("NOPARAMS B", nullptr),
        Family("PAD", {"PAD UNIT   "}),
        Unit("PAD UNIT", "TYP=L;  "),
    }));
  }
};

// Members are tried in the family's order and the first that suits every choice is taken. When
// none suits, the slot returns false, yet ID holds the last member examined: PRE with water
// rejects both members and ends on "PRE EPH2".
TEST_F(MemberChoiceTest, TheFirstMemberThatSuitsTheChoicesIsTaken) {
  struct Case {
    const char* family;
    float pre, after, silencer, side;
    bool found;
    const char* id;
  } cases[] = {
      {"PRE", 0, 0, 0, 0, true, "PRE EPH1"},  // no choice, no condition
      {"PRE", kNoHeater, 0, 0, 0, true, "PRE EPH2"},
      {"PRE BUILT IN", kNoHeater, 0, 0, 0, false, "PRE BI"},
      {"PRE", kElectricHeater, 0, 0, 0, true, "PRE EPH1"},
      {"PRE", kWaterHeater, 0, 0, 0, false, "PRE EPH2"},
      {"AFTER", 0, kElectricHeater, 0, 0, true, "AFTER E1"},
      {"AFTER", 0, kWaterHeater, 0, 0, true, "AFTER W"},
      {"AFTER", 0, kNoHeater, 0, 0, true, "AFTER W"},
      {"SIL", 0, 0, kWithSilencer, 0, true, "SIL 1"},
      {"SIL", 0, 0, kWithoutSilencer, 0, true, "SIL NONE"},  // no SIL key counts -1
      {"INSP", 0, 0, 0, kInspectionLeft, true, "INSP L"},
      {"INSP", 0, 0, 0, kInspectionRight, true, "INSP R"},
      {"INSP", 0, 0, kWithSilencer, kInspectionLeft, false, "INSP L"},
      {"PAD", 0, 0, 0, kInspectionLeft, true, "PAD UNIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " -> " + c.id);
    // The class is written in every case; AnEmptyClassIsSetBeforeTheMembersAreReadAgain covers an
    // empty class.
    CopyFixedText(record_->ClassID, "AFA");
    CopyFixedText(record_->FamilyID, c.family);
    Choose(c.pre, c.after, c.silencer, c.side);
    EXPECT_EQ(library_->GetToDlgVarID(record_.get()), c.found);
    EXPECT_EQ(FixedFieldText(record_->ID), c.id);
  }
}

TEST_F(MemberChoiceTest, ModelParametersAreThoseOfTheMemberTakenAsStored) {
  CopyFixedText(record_->ClassID, "AFA");
  CopyFixedText(record_->FamilyID, "PAD");
  ASSERT_TRUE(library_->GetToDlgVarID(record_.get()));
  // The member's name loses its padding; the parameter text is taken as the
  // database holds it (its readers stop at each field's separator).
  EXPECT_EQ(FixedFieldText(record_->ID), "PAD UNIT");
  // The trailing spaces survive in qmdParams.
  EXPECT_EQ(FixedFieldText(record_->qmdParams), "TYP=L;  ");
}

// Neither member has a 1507 attribute, so neither is taken: the slot returns false, ID ends on the
// last member examined, and qmdParams keeps its old text.
TEST_F(MemberChoiceTest, MembersWithoutModelParametersAreNeverTaken) {
  CopyFixedText(record_->ClassID, "AFA");
  CopyFixedText(record_->FamilyID, "NOPARAMS");
  CopyFixedText(record_->qmdParams, "OLD=1;");
  EXPECT_FALSE(library_->GetToDlgVarID(record_.get()));
  EXPECT_EQ(FixedFieldText(record_->ID), "NOPARAMS B");
  EXPECT_EQ(FixedFieldText(record_->qmdParams), "OLD=1;");
}

// With the class left empty, the slot writes "AFA" and reads the members; with no choices, the
// first member, INSP R, is taken.
TEST_F(MemberChoiceTest, AnEmptyClassIsSetBeforeTheMembersAreReadAgain) {
  CopyFixedText(record_->FamilyID, "INSP");
  EXPECT_TRUE(library_->GetToDlgVarID(record_.get()));
  EXPECT_EQ(FixedFieldText(record_->ClassID), "AFA");
  EXPECT_EQ(FixedFieldText(record_->ID), "INSP R");
}

// A family the database lacks gives no member to examine, so ID keeps its old text.
TEST_F(MemberChoiceTest, AnUnknownFamilyLeavesTheIdentityAsItWas) {
  CopyFixedText(record_->FamilyID, "NO SUCH FAMILY");
  CopyFixedText(record_->ID, "OLD");
  EXPECT_FALSE(library_->GetToDlgVarID(record_.get()));
  EXPECT_EQ(FixedFieldText(record_->ID), "OLD");
}

TEST_F(ProductIdentityTest, AMissingUnitIsReportedAndTheNextMemberExamined) {
  // The unit record is stored under the full 31 characters, but the member read from the family is
  // cut to 30, so that lookup fails.
  const std::string longKey = "LONG 01234567890123456789012345";  // 31: cut to 30 by the reader
  UseProducts(Join({
      Family("FAM", {longKey, "FAM U"}),
      Unit(longKey, "TYP=R;"),
      Unit("FAM U", "TYP=L;"),
  }));
  CopyFixedText(record_->ClassID, "AFA");
  CopyFixedText(record_->FamilyID, "FAM");
  ReportCapture capture;
  // After the warning the next member is examined; "FAM U" suits, as no choice is made, so the
  // slot still succeeds.
  EXPECT_TRUE(library_->GetToDlgVarID(record_.get()));
  EXPECT_EQ(FixedFieldText(record_->ID), "FAM U");
  EXPECT_TRUE(capture.OnlyReportIs(PDebugReport::kWarning,
                                   "Record ((AFA):" + longKey.substr(0, 30) + ") not found!",
                                   "Bl\\ComboListGetData", "C_BLDll2::GetToDlgVarID"));
}

TEST_F(ProductIdentityTest, ModelParametersAsWideAsTheFieldFillItSafely) {
  // 600 characters: the field keeps the first 512, without terminator, and
  // the option parameters are still read from it.
  std::string params = "TYP=L;EPH=2;";
  while (params.size() < 600) params += "X=0;";
  UseProducts(Join({Family("WIDE", {"WIDE U"}), Unit("WIDE U", params.c_str())}));
  CopyFixedText(record_->ClassID, "AFA");
  CopyFixedText(record_->FamilyID, "WIDE");
  CopyFixedText(record_->qmdParamsOriginal, "NEXT FIELD");
  // EPH=2 and TYP=L lie within the first 512 characters, so the member suits the electric
  // pre-heater and left side.
  Choose(kElectricHeater, 0, 0, kInspectionLeft);
  EXPECT_TRUE(library_->GetToDlgVarID(record_.get()));
  EXPECT_EQ(FixedFieldText(record_->qmdParams), params.substr(0, 512));
  // The neighbouring field is unchanged, so the copy stops at qmdParams' 512 bytes.
  EXPECT_EQ(FixedFieldText(record_->qmdParamsOriginal), "NEXT FIELD");
}

// One call fills the class, family, family product key, member ID, parameter text and family note
// (attribute 1502). The device note comes from whichever member ProductKey names, and is cleared
// when it names none.
TEST_F(ProductIdentityTest, DeviceAttributesFillTheWholeIdentityAndTheNotes) {
  UseProducts(Join({
      Family("FAM N", {"FAM N R", "FAM N L"}, R"("1502": {"text": "Family note"})"),
      Unit("FAM N R", "TYP=R;", R"("1502": {"text": "Right-hand unit"})"),
      Unit("FAM N L", "TYP=L;", R"("1502": {"text": "Left-hand unit"})"),
  }));
  // Both items name family FAM N; only the second carries a product key.
  SetUnitTypeList({{"FAM N", ""}, {"FAM N", "FAM N L"}});
  // The left side picks FAM N L, the second member, whichever item is chosen.
  Choose(0, 0, 0, kInspectionLeft);
  struct Case {
    float chosen;
    const char* productKey;
    const char* deviceNote;
  } cases[] = {
      {1.0f, "", ""},  // the update flow's items carry no product key
      {2.0f, "FAM N L", "Left-hand unit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The class and both notes are made stale first, so the checks show the slot rewrote them.
    CopyFixedText(record_->ClassID, "XX");
    CopyFixedText(record_->familyNote, "stale family note");
    CopyFixedText(record_->deviceNote, "stale device note");
    record_->VSelectedUnitType = c.chosen;
    EXPECT_TRUE(library_->GetToDlgVarDeviceAttributes(record_.get()));
    EXPECT_EQ(FixedFieldText(record_->ClassID), "AFA");
    EXPECT_EQ(FixedFieldText(record_->FamilyID), "FAM N");
    EXPECT_EQ(FixedFieldText(record_->FamilyProductKey), "FAM N");
    EXPECT_EQ(FixedFieldText(record_->ID), "FAM N L");
    EXPECT_EQ(FixedFieldText(record_->qmdParams), "TYP=L;");
    EXPECT_EQ(FixedFieldText(record_->familyNote), "Family note");
    // Slot 19 leaves ProductKey alone; the note follows what it holds.
    CopyFixedText(record_->ProductKey, c.productKey);
    EXPECT_TRUE(library_->GetToDlgVarDeviceAttributes(record_.get()));
    EXPECT_EQ(FixedFieldText(record_->deviceNote), c.deviceNote);
    // The whole 512-byte note must be zero exactly when no note is expected, so an empty product
    // key clears the stale text rather than leaving it behind.
    EXPECT_EQ(std::string(record_->deviceNote, 512).find_first_not_of('\0') == std::string::npos,
              std::string(c.deviceNote).empty());
  }
}

// Slot 19 calls the other slots through the virtual table, so an object
// that replaces one of them sees the call.
class RecordingLibrary : public C_BLDll2 {
 public:
  // The names of the overridden slots, in call order.
  std::vector<std::string> calls;
  bool GetToDlgVarClassID(DlgVar* record) override {
    calls.push_back("ClassID");
    // Each override records its name and then delegates to the base slot, so results are
    // unchanged.
    return C_BLDll2::GetToDlgVarClassID(record);
  }
  bool GetToDlgVarFamilyProductKey(DlgVar* record) override {
    calls.push_back("FamilyProductKey");
    return C_BLDll2::GetToDlgVarFamilyProductKey(record);
  }
  bool GetToDlgVarProductKey(DlgVar* record) override {
    calls.push_back("ProductKey");
    return C_BLDll2::GetToDlgVarProductKey(record);
  }
  bool GetToDlgVarFamilyID(DlgVar* record) override {
    calls.push_back("FamilyID");
    return C_BLDll2::GetToDlgVarFamilyID(record);
  }
  bool GetToDlgVarID(DlgVar* record) override {
    calls.push_back("ID");
    return C_BLDll2::GetToDlgVarID(record);
  }
};

TEST_F(ProductIdentityTest, DeviceAttributesCallTheSlotsThroughTheVirtualTable) {
  std::unique_ptr<RecordingLibrary> recording(new RecordingLibrary);
  ReportCapture capture;  // no database is open for this object
  // With no database open, the call still returns true.
  EXPECT_TRUE(recording->GetToDlgVarDeviceAttributes(record_.get()));
  // ProductKey never appears: slot 19 calls the other four slots in this order and leaves
  // ProductKey alone.
  EXPECT_EQ(recording->calls,
            (std::vector<std::string>{"ClassID", "FamilyProductKey", "FamilyID", "ID"}));
}

}  // namespace
