// The accessory array of the air handling unit record (the ceiling mounting
// plate) and the product code of a product database record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

// Number of AccessoryItem entries the checks cover: the first, which may hold the plate, and five
// more that must be all zero bytes.
const int kItems = 6;

// Builds the accessory array into the fixture's record_ through library_ and reads back what it
// built.
class AccessoriesTest : public korrin_test::LibraryRecordTest {
 protected:
  // KORRIN_PACKED_FIELD wraps the record's Accessories pointer member so that GetAccessories can
  // store the new array's address into it. The library's result comes back unchanged: 0 when the
  // array was built, -1 on a null argument or a failed allocation.
  int BuildAccessories() {
    auto accessories = KORRIN_PACKED_FIELD(record_.get(), Accessories);
    return library_->GetAccessories(accessories.get(), record_.get());
  }
  AccessoryItem* Items() const { return record_->Accessories; }
  // The label the plate item must carry: text 10032 of the library's text table.
  std::string PlateText() const { return TextAPI_Str(library_->TextHandle, 10032); }
};

TEST_F(AccessoriesTest, ThePlateIsOfferedAsTheUnitAndTheUserSay) {
  // params goes into qmdParams, silencer into VSelectedSilencer and chosen into the user's last
  // plate selection. offered says whether item 0 is the plate, and checked gives its expected
  // Checked flag. The rows show that KAT=1 checks the plate even when chosen is false, KAT=0
  // leaves it unchecked even when chosen is true, and KAT=2 follows chosen.
  struct Case {
    const char* params;
    float silencer;
    bool chosen;
    bool offered;
    bool checked;
  } cases[] = {
      {"TYP=R;KAT=1;D=160;", 0, false, true, true},
      {"TYP=R;KAT=2;D=160;", 0, false, true, false},
      {"TYP=R;KAT=2;D=160;", 0, true, true, true},
      {"TYP=R;KAT=0;D=160;", 0, true, true, false},
      {"KAT=2.7", 0, true, true, true},
      // A unit with silencer has no plate, whatever the unit says.
      {"TYP=R;KAT=1;D=160;", 10046, true, false, false},
      {"TYP=R;D=160;", 0, true, false, false},
      {"XKAT=2;", 0, true, false, false},
      {"", 0, true, false, false},
  };
  // Without this label in the text table, every comparison of item 0's text below would be
  // meaningless.
  ASSERT_EQ(PlateText(), "Ceiling mounting plate");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params) + " silencer " + std::to_string(c.silencer) +
                 (c.chosen ? " chosen" : ""));
    // Every case rebuilds the array on the same record, so each build must replace the previous
    // one (see the next test).
    CopyFixedText(record_->qmdParams, sizeof(record_->qmdParams), c.params);
    record_->VSelectedSilencer = c.silencer;
    record_->lastCeilingWithoutMountingPlateSelection = c.chosen;
    ASSERT_EQ(BuildAccessories(), 0);
    const AccessoryItem* items = Items();
    ASSERT_NE(items, nullptr);
    if (c.offered) {
      // Text is a fixed-width field and is read only within its size.
      EXPECT_EQ(FixedFieldText(items[0].Text, sizeof(items[0].Text)), PlateText());
      EXPECT_EQ(items[0].Checked, c.checked);
      EXPECT_EQ(items[0].Spare, 0);
    } else {
      // When the plate is not offered, the first item is empty, and the all-zero items after it
      // still end the array.
      EXPECT_EQ(items[0].Text[0], '\0');
    }
    // Every other item is all zero bytes; the second one ends the array.
    const unsigned char* rest = reinterpret_cast<const unsigned char*>(items + 1);
    // (kItems - 1) * sizeof(AccessoryItem) covers the bytes of items 1 to 5, and the failure
    // message carries the byte index.
    for (std::size_t i = 0; i < (kItems - 1) * sizeof(AccessoryItem); ++i) {
      ASSERT_EQ(rest[i], 0) << i;
    }
  }
}

// The first build adds exactly one live block. A second build leaves the count unchanged, so the
// earlier array was released rather than leaked.
TEST_F(AccessoriesTest, ARebuildReplacesTheOldArray) {
  CopyFixedText(record_->qmdParams, sizeof(record_->qmdParams), "KAT=1;");
  const std::size_t before = MT_LiveBlocks();
  ASSERT_EQ(BuildAccessories(), 0);
  ASSERT_EQ(MT_LiveBlocks(), before + 1);
  ASSERT_EQ(BuildAccessories(), 0);
  EXPECT_EQ(MT_LiveBlocks(), before + 1);
}

// Setting MT_FailAfter(1) makes the rebuild's allocation fail. MT_FailAfter(0) comes straight
// after the failing call, before any other allocation in the test.
TEST_F(AccessoriesTest, BadArgumentsAndAFailedAllocationAreReported) {
  CopyFixedText(record_->qmdParams, sizeof(record_->qmdParams), "KAT=1;");
  const std::size_t before = MT_LiveBlocks();
  ASSERT_EQ(BuildAccessories(), 0);

  // Capture starts after the successful build, so only the three failures below are counted.
  korrin_test::ReportCapture capture;
  MT_FailAfter(1);
  EXPECT_EQ(BuildAccessories(), -1);
  MT_FailAfter(0);
  // The old array went first; the record is left with none.
  EXPECT_EQ(Items(), nullptr);
  // The count returns to its value from before the first build: the failed rebuild freed the old
  // array and kept nothing new.
  EXPECT_EQ(MT_LiveBlocks(), before);

  AccessoryItem* array = nullptr;
  // A null output pointer and a null record each return -1. In the second call the output pointer
  // is left as it was.
  EXPECT_EQ(library_->GetAccessories(nullptr, record_.get()), -1);
  EXPECT_EQ(library_->GetAccessories(&array, nullptr), -1);
  EXPECT_EQ(array, nullptr);

  const auto reports = capture.reports();
  // Reports arrive in call order, allocation failure first. All are errors from the same source
  // and function.
  ASSERT_EQ(reports.size(), 3u);
  const char* messages[] = {"(*accItem==NULL) Can't allocate memory for Accessories",
                            "accItem==NULL", "dlgVar==NULL"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reports[i].kind, PDebugReport::kError);
    EXPECT_EQ(reports[i].message, messages[i]);
    EXPECT_EQ(reports[i].source, "Bl\\ComboListGetData");
    EXPECT_EQ(reports[i].function, "C_BLDll2::GetAccessories");
  }
}

// Product codes of records with and without a code of their own.
class ProductCodeTest : public korrin_test::LibraryTest {
 protected:
  // Four AFA records: UNIT A has a code padded with trailing spaces, UNIT B has an empty code,
  // UNIT C has only attribute 1502 and no 1505, and UNIT D has a 32-character code.
  void SetUp() override {
    LibraryTest::SetUp();
    UseProducts(R"(
      {"class": "AFA", "key": "UNIT A", "attributes": {"1505": {"text": "CODE-A   "}}},
      {"class": "AFA", "key": "UNIT B", "attributes": {"1505": {"text": ""}}},
      {"class": "AFA", "key": "UNIT C", "attributes": {"1502": {"text": "no code"}}},
      {"class": "AFA", "key": "UNIT D",
       "attributes": {"1505": {"text": "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}}})");
  }

  // Looks up the AFA record with this key in the library's product database.
  PdbRecord* Find(const char* key) {
    return pdb_find_record(library_->DatabaseHandle, "AFA", key, 1);
  }
};

// Trailing spaces are dropped from the code. An empty or absent code falls back to the record key.
// A code longer than the buffer is cut to the buffer length with no terminator, as in a fixed
// field.
TEST_F(ProductCodeTest, TheCodeOrElseTheKeyIsCopiedWithinTheBuffer) {
  // The exact warning text, kept as the library writes it.
  const std::string warning =
      "Called with buflen == 16 (<32) can lead to crash etc because ProductCode and "
      "ProductObjID lentghs are longer.";
  struct Case {
    const char* key;
    int16_t length;
    const char* expected;
    bool warned;
  } cases[] = {
      {"UNIT A", 32, "CODE-A", false},
      {"UNIT B", 32, "UNIT B", false},
      {"UNIT C", 32, "UNIT C", false},
      {"UNIT D", 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", false},
      // A buffer shorter than a code: the warning, and the buffer filled
      // with what fits, like a fixed field.
      {"UNIT D", 16, "ABCDEFGHIJKLMNOP", true},
      {"UNIT A", 3, "COD", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " length " + std::to_string(c.length));
    char buffer[80];
    // The '#' fill shows any byte written beyond the length passed in.
    std::memset(buffer, '#', sizeof(buffer));
    int16_t count = -1;
    // This warning is one that breaks when the report asks for it.
    korrin_test::ReportCapture capture(PDebug::kBreakBit);
    // The call still succeeds when it warns; only the report and the debug break tell a short
    // buffer apart.
    ASSERT_EQ(library_->GetProductCode(static_cast<uint16_t>(library_->DatabaseHandle), Find(c.key),
                                       &count, buffer, c.length),
              0);
    EXPECT_EQ(FixedFieldText(buffer, static_cast<size_t>(c.length)), c.expected);
    // Nothing written beyond the buffer's length.
    for (int i = c.length; i < 80; ++i) ASSERT_EQ(buffer[i], '#') << i;
    const auto reports = capture.reports();
    ASSERT_EQ(reports.size(), c.warned ? 1u : 0u);
    // Each warning triggers exactly one debug break through the capture's hook.
    EXPECT_EQ(capture.DebugBreaks(), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_EQ(reports[0].kind, PDebugReport::kWarning);
      EXPECT_EQ(reports[0].source, "Bl\\ComboListGetData");
      EXPECT_EQ(reports[0].function, "C_BLDll2::GetProductCode");
      // The message names buflen == 16, so only that case's message is compared.
      if (c.length == 16) {
        EXPECT_EQ(reports[0].message, warning);
      }
    }
  }
}

// A zero buffer length writes no byte yet still returns 0, with one report.
TEST_F(ProductCodeTest, NoBufferLengthCopiesNothing) {
  char buffer[8];
  std::memset(buffer, '#', sizeof(buffer));
  int16_t count = 0;
  korrin_test::ReportCapture capture;
  EXPECT_EQ(library_->GetProductCode(static_cast<uint16_t>(library_->DatabaseHandle),
                                     Find("UNIT A"), &count, buffer, 0),
            0);
  EXPECT_EQ(std::string(buffer, 8), "########");
  EXPECT_EQ(capture.reports().size(), 1u);
}

// A null count pointer and a null buffer each return -1 with their own error message, in call
// order.
TEST_F(ProductCodeTest, MissingOutputsAreReported) {
  char buffer[32];
  int16_t count = 0;
  korrin_test::ReportCapture capture;
  const uint16_t database = static_cast<uint16_t>(library_->DatabaseHandle);
  EXPECT_EQ(library_->GetProductCode(database, Find("UNIT A"), nullptr, buffer, 32), -1);
  EXPECT_EQ(library_->GetProductCode(database, Find("UNIT A"), &count, nullptr, 32), -1);
  const auto reports = capture.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].message, "nitems==NULL");
  EXPECT_EQ(reports[1].message, "buf==NULL");
  for (const PDebugReport& report : reports) {
    EXPECT_EQ(report.kind, PDebugReport::kError);
    EXPECT_EQ(report.source, "Bl\\ComboListGetData");
    EXPECT_EQ(report.function, "C_BLDll2::GetProductCode");
  }
}

}  // namespace
