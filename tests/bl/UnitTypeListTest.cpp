// The unit type list of the AHU dialog: which families a product database
// scan lists for the entered flows and pressures, the operating limits of a
// unit, the brand test, the scan limit, and the list over the demo database.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::ReportCapture;

const int kTextNoUnit = 10028;

// JSON of an AHU family record with its member units.
std::string Family(const std::string& key, const std::vector<std::string>& members,
                   const std::string& moreAttributes = "") {
  // Builds a family record: attribute 1150 holds 2, and 1505 holds the product code, set to the
  // key. The list shows that code as the item text. Extra attributes follow after a comma. For
  // example, Family("F", {"A", "B"}) ends in "members": ["A", "B"]}.
  std::string json = R"({"class": "AFA", "key": ")" + key +
                     R"(", "attributes": {"1150": {"int32": [2]}, "1505": {"text": ")" + key +
                     "\"}" + (moreAttributes.empty() ? "" : ", " + moreAttributes) +
                     R"(}, "members": [)";
  // The first member gets no leading comma, so a single member gives ["A"] and no members give [].
  for (std::size_t i = 0; i < members.size(); ++i) {
    json += (i == 0 ? "\"" : ", \"") + members[i] + "\"";
  }
  return json + "]}";
}

// JSON of a member unit with model parameters and further attributes.
std::string Unit(const std::string& key, const std::string& params,
                 const std::string& moreAttributes = "") {
  // Builds a member unit: attribute 1150 holds 1, and 1507 holds the parameter text unchanged,
  // trailing spaces included. The list item trims them later.
  return R"({"class": "AFA", "key": ")" + key +
         R"(", "attributes": {"1150": {"int32": [1]}, "1507": {"text": ")" + params + "\"}" +
         (moreAttributes.empty() ? "" : ", " + moreAttributes) + "}}";
}

// Attribute 1658 holds four float32 values in the order min flow, max flow, min pressure, max
// pressure. std::to_string writes six decimals, so 50 becomes 50.000000, which is still a valid
// JSON number.
std::string Limits(double minFlow, double maxFlow, double minPressure, double maxPressure) {
  return R"("1658": {"float32": [)" + std::to_string(minFlow) + ", " + std::to_string(maxFlow) +
         ", " + std::to_string(minPressure) + ", " + std::to_string(maxPressure) + "]}";
}

// Attribute 1650 holds one struct element: three int16 fields set to 1, 0, 0, then the same four
// limits as float32. GetUnitOperatingLimits takes the pressures from here when 1658 has none.
std::string FlowDataLimits(double minFlow, double maxFlow, double minPressure, double maxPressure) {
  return R"("1650": {"struct": "i16 i16 i16 f32 f32 f32 f32", "elements": [[1, 0, 0, )" +
         std::to_string(minFlow) + ", " + std::to_string(maxFlow) + ", " +
         std::to_string(minPressure) + ", " + std::to_string(maxPressure) + "]]}";
}

// Separates records with a comma and a newline, without brackets. An empty vector gives "", the
// form UseProducts("") takes for a database without families.
std::string Join(const std::vector<std::string>& records) {
  std::string json;
  for (const std::string& record : records) json += (json.empty() ? "" : ",\n") + record;
  return json;
}

// The inputs of the dialog that the search reads; empty unless set.
struct Inputs {
  const char* outdoorPa = "";
  const char* supplyPa = "";
  const char* totalPa = "";
  const char* extractPa = "";
  const char* exhaustPa = "";
  const char* total2Pa = "";
  const char* supplyLs = "";
  const char* extractLs = "";

  // Each setter returns *this, so cases read as chains like Inputs().Outdoor("10").Total("250").
  Inputs& Outdoor(const char* pa) {
    outdoorPa = pa;
    return *this;
  }
  Inputs& SupplyPart(const char* pa) {
    supplyPa = pa;
    return *this;
  }
  Inputs& Total(const char* pa) {
    totalPa = pa;
    return *this;
  }
  Inputs& ExtractPart(const char* pa) {
    extractPa = pa;
    return *this;
  }
  Inputs& Exhaust(const char* pa) {
    exhaustPa = pa;
    return *this;
  }
  Inputs& Total2(const char* pa) {
    total2Pa = pa;
    return *this;
  }
  Inputs& Supply(const char* ls) {
    supplyLs = ls;
    return *this;
  }
  Inputs& Extract(const char* ls) {
    extractLs = ls;
    return *this;
  }
};

// Each test gets a fresh zeroed DlgVar. list_ holds whatever the library last built and is handed
// back to it in TearDown.
class UnitTypeListTest : public korrin_test::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    record_ = std::make_unique<DlgVar>();  // value-initialised: all zero
  }
  void TearDown() override {
    // This also runs for tests that never searched, where list_ is still null.
    library_->FreeComboListData(&list_);
    LibraryTest::TearDown();
  }

  // All eight fields are written every time, so a field left unset in Inputs is cleared to empty.
  // The case loops reuse record_, and without this the values of one case would leak into the
  // next.
  void Enter(const Inputs& inputs) {
    CopyFixedText(record_->IEditOutdoorAir_PA, inputs.outdoorPa);
    CopyFixedText(record_->IEditSupplyAir_PA, inputs.supplyPa);
    CopyFixedText(record_->IEditTotal_PA, inputs.totalPa);
    CopyFixedText(record_->IEditExtractAir_PA, inputs.extractPa);
    CopyFixedText(record_->IEditExhaustAir_PA, inputs.exhaustPa);
    CopyFixedText(record_->IEditTotal2_PA, inputs.total2Pa);
    CopyFixedText(record_->IEditSupply_LS, inputs.supplyLs);
    CopyFixedText(record_->IEditExtract_LS, inputs.extractLs);
  }

  // Builds the list and returns the texts of its items.
  std::vector<std::string> Search() {
    // EXPECT rather than ASSERT, so the texts are still returned and compared after a failing
    // call. list_ is passed again without being freed first, which AnOldListIsReplaced relies on.
    EXPECT_EQ(library_->GetComboUnitType(&list_, record_.get()), 0);
    return Texts();
  }

  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    // The count is asked of the library for this list, not kept by the test.
    const int count = library_->GetComboListDataCount(&list_);
    for (int i = 0; i < count; ++i) texts.push_back(FixedFieldText(list_[i].Text));
    return texts;
  }

  // Looks up kTextNoUnit in the library's text table. The result is the sole item when no family
  // qualifies.
  std::string NoUnitText() { return TextAPI_Str(library_->TextHandle, kTextNoUnit); }

  std::unique_ptr<DlgVar> record_;
  ComboListData* list_ = nullptr;
};

// FAM BRAND drops out because its only unit has the brand word in 1550, in mixed case. FAM BRAND
// LATER stays because its second unit passes. The AFB records drop out by class.
TEST_F(UnitTypeListTest, NoInputsListEveryFamilyWithAUnitThatPassesTheBrandTest) {
  UseProducts(Join({
      Family("FAM LIMITS", {"FAM LIMITS R", "FAM LIMITS L"}),
      Unit("FAM LIMITS R", "TYP=R;", Limits(30, 160, 0, 300)),
      Unit("FAM LIMITS L", "TYP=L;", Limits(30, 160, 0, 300)),
      Family("FAM BARE", {"FAM BARE R"}),
      Unit("FAM BARE R", "TYP=R;   "),
      Family("FAM BRAND", {"FAM BRAND R"}),
      Unit("FAM BRAND R", "TYP=R;", R"("1550": {"text": "Unit by kOrRiN for export"})"),
      Family("FAM BRAND LATER", {"FAM BL R", "FAM BL L"}),
      Unit("FAM BL R", "TYP=R;", R"("1550": {"text": "KORRIN"})"),
      Unit("FAM BL L", "TYP=L;", R"("1550": {"text": "Compact unit, left"})"),
      // Neither a family (1150 = 1) nor of the AHU class.
      R"({"class": "AFB", "key": "OTHER", "attributes": {"1150": {"int32": [2]}}, "members": ["OTHER U"]})",
      R"({"class": "AFB", "key": "OTHER U", "attributes": {"1507": {"text": "TYP=R;"}}})",
  }));
  EXPECT_EQ(Search(), (std::vector<std::string>{"FAM LIMITS", "FAM BARE", "FAM BRAND LATER"}));

  ASSERT_EQ(library_->GetComboListDataCount(&list_), 3);
  for (int i = 0; i < 3; ++i) {
    // Value is the 1-based position as a float: 1, 2, 3.
    EXPECT_EQ(list_[i].Value, static_cast<float>(i + 1));
    EXPECT_EQ(FixedFieldText(list_[i].FamilyID), FixedFieldText(list_[i].Text));
    EXPECT_EQ(FixedFieldText(list_[i].ProductKey), "");
  }
  // The item keeps the parameters of the first unit that passed, trimmed.
  EXPECT_EQ(FixedFieldText(list_[0].qmdParams), "TYP=R;");
  // FAM BARE's "TYP=R;   " comes out with its trailing spaces trimmed.
  EXPECT_EQ(FixedFieldText(list_[1].qmdParams), "TYP=R;");
  // FAM BRAND LATER's right-hand unit failed the brand test, so the item takes the parameters of
  // its left-hand unit.
  EXPECT_EQ(FixedFieldText(list_[2].qmdParams), "TYP=L;");
  // The record was left with the last unit examined.
  EXPECT_EQ(FixedFieldText(record_->ID), "FAM BL L");
  // The family and parameters are also those of the last unit examined, from the last family.
  EXPECT_EQ(FixedFieldText(record_->FamilyID), "FAM BRAND LATER");
  EXPECT_EQ(FixedFieldText(record_->qmdParamsOriginal), "TYP=L;");
}

TEST_F(UnitTypeListTest, EnteredValuesFilterTheFamiliesByTheirUnitsLimits) {
  UseProducts(Join({
      Family("FLOW", {"FLOW U"}),
      Unit("FLOW U", "TYP=R;", Limits(50, 100, 0, 300)),
      Family("MINP", {"MINP U"}),
      Unit("MINP U", "TYP=R;", Limits(50, 100, 20, 300)),
      // Flow limits of its own, pressures from the fan data.
      Family("FANDATA", {"FANDATA U"}),
      Unit("FANDATA U", "TYP=R;", Limits(50, 100, 0, 0) + ", " + FlowDataLimits(10, 500, 0, 250)),
      Family("ONLY1650", {"ONLY1650 U"}),
      Unit("ONLY1650 U", "TYP=R;", FlowDataLimits(30, 180, 5, 400)),
      Family("NOLIMITS", {"NOLIMITS U"}),
      Unit("NOLIMITS U", "TYP=R;"),
  }));
  const std::vector<std::string> all = {"FLOW", "MINP", "FANDATA", "ONLY1650", "NOLIMITS"};
  // A single no-unit item is what a search lists when no family qualifies.
  const std::vector<std::string> none = {NoUnitText()};
  struct Case {
    const char* name;
    Inputs inputs;
    std::vector<std::string> listed;
  };
  // Traces: a supply of 100.5 exceeds the 1658 maximum of 100 for FLOW, MINP and FANDATA but not
  // ONLY1650's 180. Supply 60 with extract 190 fails everywhere, since 190 is above 100 and 180.
  // FANDATA's pressure maximum of 250 comes from 1650, so a total of 260 drops it. NOLIMITS is
  // listed only when nothing is entered.
  const Case cases[] = {
      {"nothing entered", Inputs(), all},
      {"supply at the upper bound",
       Inputs().Supply("100"),
       {"FLOW", "MINP", "FANDATA", "ONLY1650"}},
      {"supply just above", Inputs().Supply("100.5"), {"ONLY1650"}},
      {"supply at the lower bound", Inputs().Supply("50"), {"FLOW", "MINP", "FANDATA", "ONLY1650"}},
      {"flow limits of 1658 win over 1650", Inputs().Supply("150"), {"ONLY1650"}},
      {"extract at the upper bound",
       Inputs().Extract("100"),
       {"FLOW", "MINP", "FANDATA", "ONLY1650"}},
      {"extract just above", Inputs().Extract("100.5"), {"ONLY1650"}},
      {"supply fits, extract does not", Inputs().Supply("60").Extract("190"), none},
      {"pressures from 1650 when 1658 has none",
       Inputs().Outdoor("10").Total("250"),
       {"FLOW", "MINP", "FANDATA", "ONLY1650"}},
      {"total above the fan data's maximum",
       Inputs().Outdoor("10").Total("260"),
       {"FLOW", "MINP", "ONLY1650"}},
      {"outdoor only, total empty counts 0", Inputs().Outdoor("10"), {"FLOW", "FANDATA"}},
      {"supply part only", Inputs().SupplyPart("5"), {"FLOW", "FANDATA"}},
      {"exhaust only, extract total empty", Inputs().Exhaust("10"), {"FLOW", "FANDATA"}},
      {"extract side total",
       Inputs().ExtractPart("20").Total2("20"),
       {"FLOW", "MINP", "FANDATA", "ONLY1650"}},
      {"a total alone gives no side", Inputs().Total("999").Total2("999"), all},
      {"text that is no number counts 0", Inputs().Supply("abc"), none},
  };
  for (const Case& c : cases) {
    // Names the case in any failure message, since all cases share one test.
    SCOPED_TRACE(c.name);
    // record_ is reused across cases; Enter overwrites every field the search reads.
    Enter(c.inputs);
    EXPECT_EQ(Search(), c.listed);
  }
}

// The second record has no members but carries the same code in 1505. The list shows one item per
// family record met, with no merging of equal codes.
TEST_F(UnitTypeListTest, AFamilyMetTwiceGetsTwoItems) {
  UseProducts(Join({
      Family("TWIN", {"TWIN U"}),
      Unit("TWIN U", "TYP=R;"),
      // A second family record with the same product code.
      R"({"class": "AFA", "key": "TWIN COPY", "attributes": {"1150": {"int32": [2]}, "1505": {"text": "TWIN"}}})",
  }));
  EXPECT_EQ(Search(), (std::vector<std::string>{"TWIN", "TWIN"}));
  // The duplicate sits at position 2, as Value shows.
  EXPECT_EQ(list_[1].Value, 2.0f);
}

TEST_F(UnitTypeListTest, AMissingUnitRecordIsReportedAndSkipped) {
  // The member reader gives 30 characters of a name, so a unit whose key is
  // longer cannot be found under the name it reports.
  const std::string longKey = "LONG 01234567890123456789012345";  // 31 characters
  ASSERT_EQ(longKey.size(), 31u);
  UseProducts(Join({
      Family("FAM", {longKey, "FAM U"}),
      Unit(longKey, "TYP=R;"),
      Unit("FAM U", "TYP=L;"),
      Family("ONLY MISSING", {longKey}),
  }));
  ReportCapture capture;
  EXPECT_EQ(Search(), (std::vector<std::string>{"FAM"}));
  // Two reports: one for FAM and one for ONLY MISSING, the two families naming the long key.
  ASSERT_EQ(capture.Reports().size(), 2u);
  const PDebugReport& report = capture.Reports()[0];
  EXPECT_EQ(report.kind, PDebugReport::kWarning);
  // The message carries the 30-character name the member reader gave, not the full key.
  EXPECT_EQ(report.message, "Record ((AFA):" + longKey.substr(0, 30) + ") not found!");
  EXPECT_EQ(report.source, "Bl\\ComboListGetData");
  EXPECT_EQ(report.function, "C_BLDll2::GetComboUnitType");
  // With the long-key unit skipped, FAM's item takes the parameters of FAM U. ONLY MISSING, with
  // no unit found, is not listed.
  EXPECT_EQ(FixedFieldText(list_[0].qmdParams), "TYP=L;");
}

TEST_F(UnitTypeListTest, WithoutFamiliesTheListHoldsTheNoUnitItem) {
  // An empty product list gives a database without families.
  UseProducts("");
  // Guards against an empty no-unit text, which would make the next comparison say little.
  ASSERT_FALSE(NoUnitText().empty());
  EXPECT_EQ(Search(), (std::vector<std::string>{NoUnitText()}));
  EXPECT_EQ(list_[0].Value, 1.0f);
  EXPECT_EQ(FixedFieldText(list_[0].FamilyID), "");
}

TEST_F(UnitTypeListTest, WithoutAnOpenDatabaseTheListHoldsTheNoUnitItemQuietly) {
  // A negative handle means the fixture opened no database for this test.
  ASSERT_LT(library_->DatabaseHandle, 0);
  ReportCapture capture;
  EXPECT_EQ(Search(), (std::vector<std::string>{NoUnitText()}));
  EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(UnitTypeListTest, TheScanEndsAfterAThousandAndOneRecordsAndSaysSoWhenRecordsAreLeft) {
  // The header record, then families that share one unit at the end.
  struct Case {
    int families;
    std::size_t listed;
    const char* last;
    bool cut;  // records were left unvisited
  } cases[] = {
      // 1 + 999 + 1 = 1001 records: the scan reaches the end just at the cap.
      {999, 999, "F 0999", false},
      // 1 + 1001 + 1 = 1003 records: records 2 to 1001 are the first 1000
      // families; the 1001st family and the unit are not visited.
      {1001, 1000, "F 1000", true},
      // 1 + 1008 + 1 = 1010 records.
      {1008, 1000, "F 1000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.families);
    std::vector<std::string> records;
    for (int i = 1; i <= c.families; ++i) {
      char key[16];
      // Zero-padded keys, "F 0001" to "F 1008", fit the 16-byte buffer.
      std::snprintf(key, sizeof(key), "F %04d", i);
      records.push_back(Family(key, {"SHARED U"}));
    }
    // The shared unit comes last, so it is the record the cap cuts off first.
    records.push_back(Unit("SHARED U", "TYP=R;"));
    UseProducts(Join(records));

    ReportCapture capture;
    const std::vector<std::string> texts = Search();
    ASSERT_EQ(texts.size(), c.listed);
    // The first family is always listed, whatever the cut.
    EXPECT_EQ(texts.front(), "F 0001");
    EXPECT_EQ(texts.back(), c.last);
    if (c.cut) {
      // Exactly one report is expected, and only when records were left unvisited.
      EXPECT_TRUE(capture.OnlyReportIs(
          PDebugReport::kWarning,
          "Unit type search stopped after 1001 records of the product database; families "
          "after them are not listed",
          "Bl\\ComboListGetData", "C_BLDll2::GetComboUnitType"));
    } else {
      EXPECT_TRUE(capture.Reports().empty()) << capture.Messages();
    }
  }
}

TEST_F(UnitTypeListTest, AnOldListIsReplaced) {
  UseProducts(Join({Family("FAM", {"FAM U"}), Unit("FAM U", "TYP=R;")}));
  Search();
  // A second search on the same list_ must give one item, not two.
  EXPECT_EQ(Search(), (std::vector<std::string>{"FAM"}));
}

TEST_F(UnitTypeListTest, NullArgumentsAreReportedAndRefused) {
  // The helper calls GetComboUnitType with each argument null in turn and checks the reports
  // against the given function name.
  korrin_test::ExpectMissingArgumentsReported(*library_, record_.get(),
                                              &C_BLDll2::GetComboUnitType,
                                              "C_BLDll2::GetComboUnitType");
}

TEST(ContainsNoBrandWordTest, TheBrandWordInAnyCaseFails) {
  // 252 filler characters plus the 6-letter word make 258. The word occupies characters 253 to
  // 258, beyond the first 256, and the text passes.
  const std::string longText = std::string(252, 'x') + "KORRIN";  // word beyond 256
  // 250 plus 6 is 256, so the word ends on the last character examined and the text fails.
  const std::string edgeText = std::string(250, 'x') + "korrin";  // ends at 256
  struct Case {
    const char* text;
    bool passes;
  } cases[] = {
      {nullptr, true},          {"", true},
      {"Compact unit", true},   {"KORRIN", false},
      {"a korrin b", false},    {"KoRrIn 410", false},
      {"korri n", true},        {"corrin", true},
      {longText.c_str(), true}, {edgeText.c_str(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "(null)" : c.text);
    EXPECT_EQ(C_BLDll2::ContainsNoBrandWord(c.text), c.passes);
  }
}

class OperatingLimitsTest : public korrin_test::LibraryTest {
 protected:
  struct Limits4 {
    bool found;
    double minFlow, maxFlow, minPressure, maxPressure;
  };
  Limits4 LimitsOf(const char* key) {
    // Looks up the unit by class "AFA" and key.
    PdbRecord* unit = pdb_find_record(library_->DatabaseHandle, "AFA", key, 0);
    EXPECT_NE(unit, nullptr) << key;
    // Zero-initialised, so outputs the call leaves untouched compare as 0.
    Limits4 l{};
    l.found = library_->GetUnitOperatingLimits(library_->DatabaseHandle, unit, &l.minFlow,
                                               &l.maxFlow, &l.minPressure, &l.maxPressure);
    return l;
  }
};

TEST_F(OperatingLimitsTest, LimitsComeFrom1658AndMissingPressuresFrom1650) {
  UseProducts(Join({
      Unit("BOTH", "", Limits(50, 100, 10, 300) + ", " + FlowDataLimits(1, 2, 3, 4)),
      Unit("FLOWS ONLY", "", Limits(50, 100, 0, 0) + ", " + FlowDataLimits(1, 2, 3, 4)),
      Unit("FLOWS NO 1650", "", Limits(50, 100, 0, 0)),
      Unit("FAN DATA", "", FlowDataLimits(1.5, 2.5, 3.5, 4.5)),
      Unit("NONE", ""),
  }));
  struct Case {
    const char* key;
    Limits4 expected;
  } cases[] = {
      {"BOTH", {true, 50, 100, 10, 300}},
      {"FLOWS ONLY", {true, 50, 100, 3, 4}},
      {"FLOWS NO 1650", {true, 50, 100, 0, 0}},
      {"FAN DATA", {true, 1.5, 2.5, 3.5, 4.5}},
      {"NONE", {false, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Limits4 l = LimitsOf(c.key);
    EXPECT_EQ(l.found, c.expected.found);
    EXPECT_EQ(l.minFlow, c.expected.minFlow);
    EXPECT_EQ(l.maxFlow, c.expected.maxFlow);
    EXPECT_EQ(l.minPressure, c.expected.minPressure);
    EXPECT_EQ(l.maxPressure, c.expected.maxPressure);
  }
  // Every output may be left out.
  PdbRecord* unit = pdb_find_record(library_->DatabaseHandle, "AFA", "BOTH", 0);
  // With all outputs null, the call still reports the limits as found for BOTH.
  EXPECT_TRUE(library_->GetUnitOperatingLimits(library_->DatabaseHandle, unit, nullptr, nullptr,
                                               nullptr, nullptr));
}

// The demo database: the list offers every family found by an independent
// scan, in scan order, and nothing for a flow no unit can deliver.
class DemoUnitTypeListTest : public UnitTypeListTest {
 protected:
  // Lists family codes with the database API directly, independent of the search, so the demo list
  // can be checked against it.
  std::vector<std::string> DemoFamilyCodes() {
    const int16_t db = library_->DatabaseHandle;
    std::vector<std::string> codes;
    const int records = pdb_record_count(db);
    pdb_begin_scan(db);
    PdbRecord* record = pdb_first_record(db);
    // The loop stops at the record count or at a null record, whichever comes first.
    for (int i = 0; i < records && record != nullptr; ++i) {
      char recordClass[8] = {};
      pdb_get_record_id(db, record, recordClass, sizeof(recordClass), nullptr, 0);
      int32_t kind = 0;
      int16_t count = 0;
      // Reads attribute 1150 as one int32. A zero count means the attribute is absent, and the
      // record is skipped.
      pdb_get_record_attribute(db, record, 1150, &count, &kind, sizeof(kind));
      // Keeps only AFA records marked as a family, with 1150 equal to 2.
      if (std::strcmp(recordClass, "AFA") == 0 && count > 0 && kind == 2) {
        char code[64] = {};
        // One byte less than the zero-filled buffer, so the code stays terminated.
        pdb_get_record_attribute(db, record, 1505, &count, code, sizeof(code) - 1);
        codes.push_back(code);
      }
      record = pdb_next_record(db, record);
    }
    // Closes the scan opened by pdb_begin_scan before the search runs its own.
    pdb_end_scan(db);
    return codes;
  }
};

TEST_F(DemoUnitTypeListTest, WithoutInputsEveryDemoFamilyIsListed) {
  UseDemoDatabase();
  const std::vector<std::string> families = DemoFamilyCodes();
  // At least two families, so the comparison also checks their order.
  ASSERT_GE(families.size(), 2u);
  EXPECT_EQ(Search(), families);
}

TEST_F(DemoUnitTypeListTest, AFlowBeyondEveryFamilyGivesTheNoUnitItem) {
  UseDemoDatabase();
  // A supply flow of 99999 is above every demo family's limits.
  Enter(Inputs().Supply("99999"));
  EXPECT_EQ(Search(), (std::vector<std::string>{NoUnitText()}));
}

}  // namespace
