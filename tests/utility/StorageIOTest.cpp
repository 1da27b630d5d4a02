// The memory storage object (kind 3).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/StorageIO.h"

namespace {

// Makes a storage of kind 3 and opens it. A null or a failed open is recorded as a test failure,
// and the result may be null.
std::unique_ptr<StorageIO> NewBuffer() {
  std::unique_ptr<StorageIO> storage(StorageIO::Get(3));
  EXPECT_NE(storage, nullptr);
  if (storage) {
    EXPECT_EQ(storage->Open("picture", 0), 0);
  }
  return storage;
}

// The text of the storage, released again.
std::u16string TextOf(StorageIO* storage) {
  const char16_t* text = storage->Text();
  if (text == nullptr) return u"(null)";
  std::u16string copy(text);
  storage->ReleaseText(text);
  return copy;
}

// Each other kind, including negative ones, gets no object.
TEST(StorageIOTest, OnlyKindThreeExists) {
  for (int kind : {-1, 0, 1, 2, 4, 100}) {
    EXPECT_EQ(StorageIO::Get(kind), nullptr) << kind;
  }
}

// 7 bytes is three code units and half of the fourth. Size counts bytes, 16 here, including the
// terminating zero unit from sizeof. Text stops at that zero unit.
TEST(StorageIOTest, AppendedBytesReadBackAsSixteenBitText) {
  auto storage = NewBuffer();
  const char16_t hello[] = u"Hell\u00F6 \u20AC";
  std::size_t half = 3 * sizeof(char16_t) + 1;  // split inside a code unit
  EXPECT_EQ(storage->Append(hello, static_cast<long>(half)), static_cast<long>(half));
  EXPECT_EQ(storage->Append(reinterpret_cast<const char*>(hello) + half,
                            static_cast<long>(sizeof(hello) - half)),
            static_cast<long>(sizeof(hello) - half));
  EXPECT_EQ(storage->Size(), sizeof(hello));
  EXPECT_EQ(TextOf(storage.get()), u"Hell\u00F6 \u20AC");
}

// Text is built from whole 16-bit units. It ends at the first zero unit, and an odd final byte is
// dropped.
TEST(StorageIOTest, TextEndsAtTheFirstZeroUnitOrAnOddByte) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  };
  auto units = [](const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  };
  const Case cases[] = {
      {"", u""},
      {units(u"ab") + std::string(2, '\0') + units(u"cd"), u"ab"},
      {units(u"ab") + "z", u"ab"},  // the odd trailing byte is not a unit
      {"z", u""},
  };
  for (const Case& c : cases) {
    auto storage = NewBuffer();
    ASSERT_EQ(storage->Append(c.bytes.data(), static_cast<long>(c.bytes.size())),
              static_cast<long>(c.bytes.size()));
    EXPECT_EQ(TextOf(storage.get()), c.expected);
  }
}

// A negative length or a null pointer with a nonzero length fails and leaves the size as it was; a
// null pointer with length 0 appends nothing and returns 0.
TEST(StorageIOTest, BadAppendsChangeNothing) {
  auto storage = NewBuffer();
  ASSERT_EQ(storage->Append("ab", 2), 2);
  EXPECT_LT(storage->Append("ab", -1), 0);
  EXPECT_LT(storage->Append(nullptr, 4), 0);
  EXPECT_EQ(storage->Append(nullptr, 0), 0);
  EXPECT_EQ(storage->Size(), 2u);
}

// "k\0e\0" is two little-endian units. Under MT_FailAfter(1) the growth for 1000 bytes fails, but
// the existing four bytes stay, and Text fails as well because it needs a copy.
TEST(StorageIOTest, FailedGrowthKeepsTheContent) {
  auto storage = NewBuffer();
  ASSERT_EQ(storage->Append("k\0e\0", 4), 4);
  std::string big(1000, 'x');
  MT_FailAfter(1);
  EXPECT_LT(storage->Append(big.data(), static_cast<long>(big.size())), 0);
  MT_FailAfter(0);
  EXPECT_EQ(storage->Size(), 4u);
  EXPECT_EQ(TextOf(storage.get()), u"ke");
  MT_FailAfter(1);
  EXPECT_EQ(storage->Text(), nullptr);  // no room for the copy
  MT_FailAfter(0);
}

// 5000 appends force repeated growth; the bytes must come out in order.
TEST(StorageIOTest, GrowsOverManyAppends) {
  auto storage = NewBuffer();
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    std::string piece = std::to_string(i * 7919) + ",";
    expected += piece;
    ASSERT_EQ(storage->Append(piece.data(), static_cast<long>(piece.size())),
              static_cast<long>(piece.size()));
  }
  ASSERT_EQ(storage->Size(), expected.size());
  // Read the bytes back through the text: a pair of ASCII bytes is one unit,
  // and an odd last byte is left out.
  const char16_t* text = storage->Text();
  ASSERT_NE(text, nullptr);
  // Masking off the lowest bit leaves out the odd last byte, if any.
  EXPECT_EQ(std::memcmp(text, expected.data(), expected.size() & ~std::size_t{1}), 0);
  storage->ReleaseText(text);
}

// A live storage counts as one entry in the leak report until it is destroyed.
TEST(StorageIOTest, LiveStorageShowsInTheLeakReport) {
  std::size_t before = MT_LeakReport(nullptr);
  {
    auto storage = NewBuffer();
    storage->Append("abc", 3);
    EXPECT_EQ(MT_LeakReport(nullptr), before + 1);
  }
  EXPECT_EQ(MT_LeakReport(nullptr), before);
}

}  // namespace
