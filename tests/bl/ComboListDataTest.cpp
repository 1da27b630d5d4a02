// Choice lists: growth of the block, item texts, look-ups, release and the
// behaviour when memory runs out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/Strings.h"
#include "UtilityLib/TextAPI.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::ReportCapture;

// Text of a fixed-width field as a std::string, reading at most width bytes: 128 for Text, 32 for
// the identity fields, 512 for qmdParams.
std::string Field(const char* field, std::size_t width) { return FixedFieldText(field, width); }

// The items are byte-packed: their numbers are read by value, never bound to
// a reference.
float ValueOf(const ComboListData& item) { return item.Value; }

// Each test builds its list in list_ through the library's calls, with a null list_ as the empty
// list; TearDown frees what is left.
class ComboListTest : public korrin_test::LibraryTest {
 protected:
  void TearDown() override {
    // Zero switches off any forced allocation failure that an early assertion left set, so the
    // free below runs normally.
    MT_FailAfter(0);
    // The list is freed while the library object still exists; library_ is null when set-up made
    // none.
    if (library_ != nullptr) library_->FreeComboListData(&list_);
    LibraryTest::TearDown();
  }

  // Text number -1 means only the given text is used; the library answers 0 on success and -1 when
  // it refuses.
  int Insert(double value, const char* text = "item") {
    return library_->InsertComboListDataItem(&list_, value, -1, text);
  }
  std::string TextAt(int position) {
    ComboListData* item = library_->GetComboListDataItem(&list_, position);
    return item == nullptr ? "<none>" : Field(item->Text, sizeof(item->Text));
  }

  // Block of items in insertion order, followed by one terminator whose Value is NULLFLOAT and
  // whose Text is empty; growing may move it, so read it again after each insertion.
  ComboListData* list_ = nullptr;
};

TEST_F(ComboListTest, FirstInsertionMakesItemAndTerminator) {
  const std::size_t bytesBefore = MT_LiveBytes();
  ASSERT_EQ(Insert(7.0, "seven"), 0);
  ASSERT_NE(list_, nullptr);
  EXPECT_GE(MT_LiveBytes() - bytesBefore, 2 * sizeof(ComboListData));
  EXPECT_EQ(library_->GetComboListDataCount(&list_), 1);
  // Raw indexing starts at 0 while library positions start at 1, so list_[0] is position 1.
  EXPECT_EQ(ValueOf(list_[0]), 7.0f);
  EXPECT_EQ(Field(list_[0].Text, 128), "seven");
  EXPECT_EQ(ValueOf(list_[1]), NULLFLOAT);
  EXPECT_EQ(list_[1].Text[0], '\0');
}

TEST_F(ComboListTest, InsertionsKeepOrderAndCount) {
  const double values[] = {3.0, 1.0, 3.0, -4.5};
  const char* texts[] = {"c", "a", "c again", "minus"};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(Insert(values[i], texts[i]), 0);
  ASSERT_EQ(library_->GetComboListDataCount(&list_), 4);
  for (int i = 0; i < 4; ++i) {
    // Value i sits at position i + 1; the two 3.0 items are both kept, in order.
    ComboListData* item = library_->GetComboListDataItem(&list_, i + 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ValueOf(*item), static_cast<float>(values[i]));
    EXPECT_EQ(Field(item->Text, 128), texts[i]);
  }
  EXPECT_EQ(ValueOf(list_[4]), NULLFLOAT);
  EXPECT_EQ(library_->GetComboListDataItem(&list_, 5), nullptr);
}

// A long list grows its block by doubling: a few resizes for thousands of
// items, and never more than twice the room the items need.
TEST_F(ComboListTest, ALongListIsResizedOnlyAsItDoubles) {
  const int kItems = 5000;
  const std::size_t bytesBefore = MT_LiveBytes();
  std::size_t lastBytes = 0;
  int resizes = 0;
  for (int i = 1; i <= kItems; ++i) {
    ASSERT_EQ(Insert(i, std::to_string(i).c_str()), 0);
    const std::size_t bytes = MT_LiveBytes() - bytesBefore;
    // Every change of live bytes counts as one resize of the block, the first allocation included.
    if (bytes != lastBytes) ++resizes;
    lastBytes = bytes;
    // list_ is read afresh because a resize can move the block; after item i the terminator sits
    // at index i.
    ASSERT_EQ(ValueOf(list_[i]), NULLFLOAT) << "the terminator follows item " << i;
  }
  EXPECT_LE(resizes, 12);
  // The final block may hold at most twice the room for kItems items plus the terminator, with 64
  // bytes of slack.
  EXPECT_LE(lastBytes, 2 * (kItems + 1) * sizeof(ComboListData) + 64);
  ASSERT_EQ(library_->GetComboListDataCount(&list_), kItems);
  for (int position : {1, 2, 4, 5, 1024, 1025, kItems}) {
    EXPECT_EQ(TextAt(position), std::to_string(position));
  }
  // Find returns a pointer to the matching item, and [0] reads that item, here the one just past
  // 4096.
  EXPECT_EQ(ValueOf(library_->FindComboListDataItem(&list_, 4097.0)[0]), 4097.0f);
}

TEST_F(ComboListTest, ItemTextComesFromTextOrTextNumber) {
  const std::string text5 = TextAPI_Str(library_->TextHandle, 5);
  struct Case {
    const char* text;
    int number;
    std::string expected;
  } cases[] = {
      {nullptr, -1, " "},       {"", -1, " "},           {nullptr, 5, text5},
      {"", 5, text5},           {"given", 5, "given"},   {"given", -1, "given"},
  };
  // Null or empty text without a number (-1) yields a single blank; a given text wins over number
  // 5; otherwise the numbered text is used.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text ? c.text : "(null)") + " / " + std::to_string(c.number));
    ComboListData* list = nullptr;
    ASSERT_EQ(library_->InsertComboListDataItem(&list, 1.0, c.number, c.text), 0);
    EXPECT_EQ(Field(list[0].Text, 128), c.expected);
    library_->FreeComboListData(&list);
  }
}

TEST_F(ComboListTest, LongFormCopiesIdentityFieldsBoundedByTheirWidth) {
  const std::string family(40, 'F');
  const std::string key(32, 'K');
  const std::string params(600, 'p');
  // Long form: text, family ID, product key and parameters, each cut to its field width, so the
  // 40-byte family keeps 32 bytes and the 600-byte parameters keep 512.
  ASSERT_EQ(library_->InsertComboListDataItem(&list_, 2.0, -1, "x", family.c_str(), key.c_str(),
                                              params.c_str()),
            0);
  ASSERT_EQ(library_->InsertComboListDataItem(&list_, 3.0, -1, "y", "FAM", nullptr, "a=1"), 0);
  const ComboListData& full = list_[0];
  EXPECT_EQ(Field(full.FamilyID, 32), family.substr(0, 32));
  EXPECT_EQ(Field(full.ProductKey, 32), key);
  EXPECT_EQ(Field(full.qmdParams, 512), params.substr(0, 512));
  const ComboListData& shortOnes = list_[1];
  EXPECT_EQ(Field(shortOnes.FamilyID, 32), "FAM");
  EXPECT_EQ(Field(shortOnes.ProductKey, 32), "");
  EXPECT_EQ(Field(shortOnes.qmdParams, 512), "a=1");
  // The short form leaves the identity fields empty.
  ASSERT_EQ(Insert(4.0, "z"), 0);
  EXPECT_EQ(Field(list_[2].FamilyID, 32), "");
}

TEST_F(ComboListTest, LongTextFillsTheWholeFieldWithoutSpillingOver) {
  const std::string text(200, 'T');
  ASSERT_EQ(library_->InsertComboListDataItem(&list_, 1.0, -1, text.c_str(), nullptr, nullptr,
                                              nullptr),
            0);
  // All 128 bytes hold text with no terminator inside the field, and FamilyID stays empty.
  EXPECT_EQ(Field(list_[0].Text, 128), text.substr(0, 128));
  EXPECT_EQ(list_[0].FamilyID[0], '\0');
}

TEST_F(ComboListTest, TextIsNeverCutInsideAMultiByteCharacter) {
  const std::string e_acute = "\xC3\xA9";        // 2 bytes
  const std::string euro = "\xE2\x82\xAC";       // 3 bytes
  // Each text is longer than the 128-byte field, and a UTF-8 character the cut would split is
  // dropped: 127 'a' plus the 2-byte é is 129 bytes, so only the 127 'a' remain; 125 'a' and two
  // euros keep the first euro, which ends at byte 128.
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {std::string(127, 'a') + e_acute, std::string(127, 'a')},
      {std::string(126, 'a') + euro, std::string(126, 'a')},
      {std::string(127, 'a') + euro, std::string(127, 'a')},
      {std::string(126, 'a') + e_acute + "b", std::string(126, 'a') + e_acute},
      {std::string(125, 'a') + euro + euro, std::string(125, 'a') + euro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    ComboListData* list = nullptr;
    ASSERT_EQ(library_->InsertComboListDataItem(&list, 1.0, -1, c.text.c_str()), 0);
    EXPECT_EQ(Field(list[0].Text, 128), c.expected);
    library_->FreeComboListData(&list);
  }
}

TEST_F(ComboListTest, FindMatchesWithinAToleranceOfTheStoredFloat) {
  struct Case {
    double stored;
    bool found;
  } cases[] = {{2.0, true}, {2.00005, true}, {2.0001, true}, {2.0002, false}, {1.9997, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ComboListData* list = nullptr;
    ASSERT_EQ(library_->InsertComboListDataItem(&list, c.stored, -1, "v"), 0);
    EXPECT_EQ(library_->FindComboListDataItem(&list, 2.0) != nullptr, c.found);
    library_->FreeComboListData(&list);
  }
}

TEST_F(ComboListTest, FindReturnsTheFirstOfEqualValues) {
  ASSERT_EQ(Insert(9.0, "nine"), 0);
  ASSERT_EQ(Insert(2.0, "first two"), 0);
  ASSERT_EQ(Insert(2.0, "second two"), 0);
  // Find scans from the start, so of the two 2.0 items the first, at list_ + 1, is returned.
  ComboListData* found = library_->FindComboListDataItem(&list_, 2.0);
  EXPECT_EQ(found, list_ + 1);
  EXPECT_EQ(library_->FindComboListDataItem(&list_, 5.0), nullptr);
  EXPECT_EQ(library_->FindComboListDataItem(nullptr, 2.0), nullptr);
  ComboListData* empty = nullptr;
  EXPECT_EQ(library_->FindComboListDataItem(&empty, 2.0), nullptr);
}

TEST_F(ComboListTest, PositionsCountFromOne) {
  ASSERT_EQ(Insert(1.0, "one"), 0);
  ASSERT_EQ(Insert(2.0, "two"), 0);
  struct Case {
    int position;
    std::string text;
  } cases[] = {{-1, "<none>"}, {0, "<none>"}, {1, "one"}, {2, "two"}, {3, "<none>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(TextAt(c.position), c.text);
  }
}

TEST_F(ComboListTest, EmptyListsHaveNoItems) {
  ComboListData* empty = nullptr;
  EXPECT_EQ(library_->GetComboListDataCount(nullptr), 0);
  EXPECT_EQ(library_->GetComboListDataCount(&empty), 0);
  EXPECT_EQ(library_->GetComboListDataItem(&empty, 1), nullptr);
  EXPECT_EQ(library_->GetComboListDataItem(nullptr, 1), nullptr);
}

TEST_F(ComboListTest, FreeReleasesTheBlockAndMayBeRepeated) {
  const std::size_t blocksBefore = MT_LiveBlocks();
  ASSERT_EQ(Insert(1.0), 0);
  ASSERT_EQ(Insert(2.0), 0);
  EXPECT_EQ(MT_LiveBlocks(), blocksBefore + 1);
  // Freeing returns 0, releases the block and nulls the caller's pointer, so freeing again or
  // through a null address only returns 0.
  EXPECT_EQ(library_->FreeComboListData(&list_), 0);
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(MT_LiveBlocks(), blocksBefore);
  EXPECT_EQ(library_->FreeComboListData(&list_), 0);
  EXPECT_EQ(library_->FreeComboListData(nullptr), 0);
}

TEST_F(ComboListTest, FailedGrowthKeepsTheOldListWhole) {
  // Insertions with memory short go on until the block must grow.
  ASSERT_EQ(Insert(1, "1"), 0);
  // With the next allocation failing, insertions succeed while the block has room; the first that
  // must grow fails and ends the loop, leaving inserted at the number of items the block holds.
  MT_FailAfter(1);
  int inserted = 1;
  while (inserted < 64 && Insert(inserted + 1, std::to_string(inserted + 1).c_str()) == 0) {
    ++inserted;
  }
  MT_FailAfter(0);
  ASSERT_LT(inserted, 64) << "the block never had to grow";
  ComboListData* before = list_;
  const std::size_t blocksBefore = MT_LiveBlocks();
  const std::size_t bytesBefore = MT_LiveBytes();

  // The block is now full, so this insertion must grow, and the forced failure makes it return -1.
  MT_FailAfter(1);
  EXPECT_EQ(Insert(99.0, "refused"), -1);
  MT_FailAfter(0);

  // A refused growth keeps the old block: same address, no new blocks or bytes, every item and the
  // terminator where they were.
  EXPECT_EQ(list_, before);
  EXPECT_EQ(MT_LiveBlocks(), blocksBefore);
  EXPECT_EQ(MT_LiveBytes(), bytesBefore);
  ASSERT_EQ(library_->GetComboListDataCount(&list_), inserted);
  for (int position = 1; position <= inserted; ++position) {
    EXPECT_EQ(TextAt(position), std::to_string(position));
  }
  EXPECT_EQ(ValueOf(list_[inserted]), NULLFLOAT);
  // The list goes on growing normally afterwards.
  ASSERT_EQ(Insert(99.0, "grown"), 0);
  EXPECT_EQ(TextAt(inserted + 1), "grown");
}

TEST_F(ComboListTest, FailedFirstAllocationLeavesTheListEmpty) {
  const std::size_t blocksBefore = MT_LiveBlocks();
  MT_FailAfter(1);
  EXPECT_EQ(Insert(1.0), -1);
  MT_FailAfter(0);
  EXPECT_EQ(list_, nullptr);
  EXPECT_EQ(MT_LiveBlocks(), blocksBefore);
}

TEST_F(ComboListTest, NullListAddressIsReportedAndRefused) {
  // Runs with the capture's result 0 and kBreakBit; only with kBreakBit does each report come with
  // a DebugBreak call.
  for (int result : {0, PDebug::kBreakBit}) {
    SCOPED_TRACE(result);
    ReportCapture capture(result);
    // Both forms refuse a null list address with -1 and report once each; the first report is
    // checked below.
    EXPECT_EQ(library_->InsertComboListDataItem(nullptr, 1.0, -1, "x"), -1);
    EXPECT_EQ(library_->InsertComboListDataItem(nullptr, 1.0, -1, "x", "f", "k", "q"), -1);
    ASSERT_EQ(capture.Reports().size(), 2u);
    const PDebugReport& report = capture.Reports()[0];
    EXPECT_EQ(report.kind, PDebugReport::kError);
    EXPECT_EQ(report.message, "Wrong parameter ComboListData == NULL");
    EXPECT_EQ(report.source, "Bl\\ComboListData");
    EXPECT_EQ(report.function, "C_BLDll2::InsertComboListDataItem");
    EXPECT_EQ(capture.DebugBreaks(), result == PDebug::kBreakBit ? 2 : 0);
  }
}

TEST_F(ComboListTest, FreeItemArrayReleasesAndClears) {
  const std::size_t blocksBefore = MT_LiveBlocks();
  AccessoryItem* items = static_cast<AccessoryItem*>(MT_Alloc(3 * sizeof(AccessoryItem), nullptr, 0));
  ASSERT_NE(items, nullptr);
  // FreeItemArray returns 0 and nulls the pointer; repeating it or passing a null address also
  // returns 0.
  EXPECT_EQ(library_->FreeItemArray(&items), 0);
  EXPECT_EQ(items, nullptr);
  EXPECT_EQ(MT_LiveBlocks(), blocksBefore);
  EXPECT_EQ(library_->FreeItemArray(&items), 0);
  EXPECT_EQ(library_->FreeItemArray(nullptr), 0);
}

TEST(TrimRightTest, ClearsTrailingBlanksLineEndsAndZerosOnly) {
  struct Case {
    std::string field;  // exactly the field's bytes
    std::string expected;
  } cases[] = {
      {std::string("ab  \r\n", 6), std::string("ab\0\0\0\0", 6)},
      {std::string("a b \0 ", 6), std::string("a b\0\0\0", 6)},
      {std::string("ab \tx ", 6), std::string("ab \tx\0", 6)},
      {std::string("   \n", 4), std::string("\0\0\0\0", 4)},
      {std::string("text", 4), std::string("text", 4)},
  };
  // Trailing blanks, CR, LF and zero bytes become zeros back to the last other byte; inner blanks
  // and tabs stay, so "ab \tx " loses only its final blank.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::vector<char> field(c.field.begin(), c.field.end());
    EXPECT_EQ(C_BLDll2::TrimRight(field.data(), static_cast<int>(field.size())), field.data());
    EXPECT_EQ(std::string(field.data(), field.size()), c.expected);
  }
}

TEST(TrimRightTest, NothingToDoForNullTextOrNoSize) {
  char text[] = "ab  ";
  // Null text gives null; a size of 0 or below leaves the text as it was and returns it.
  EXPECT_EQ(C_BLDll2::TrimRight(nullptr, 4), nullptr);
  EXPECT_EQ(C_BLDll2::TrimRight(text, 0), text);
  EXPECT_EQ(C_BLDll2::TrimRight(text, -3), text);
  EXPECT_STREQ(text, "ab  ");
  // Only the given size is looked at.
  EXPECT_EQ(C_BLDll2::TrimRight(text, 3), text);
  // Size 3 covers "ab " only: its blank becomes a zero and the fourth byte stays a blank.
  EXPECT_EQ(std::string(text, 4), std::string("ab\0 ", 4));
}

}  // namespace
