// The flow-data set's byte layout, and the loaders of the set and the duct
// size from unit records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "PressureLib/FlowData.h"
#include "PressureTestSupport.h"
#include "support/ReportCapture.h"

namespace {

using pressure_test::FixtureDatabase;
using pressure_test::WarningMode;

// Each test starts from a heap set with every byte zero, so the AllZero and zero-value checks
// after a loader call show what the loader wrote or cleared, not memory left over from an earlier
// call.
std::unique_ptr<QpcaFlowData> ZeroedSet() {
  auto set = std::make_unique<QpcaFlowData>();
  std::memset(set->bytes, 0, sizeof(set->bytes));
  return set;
}

// Put and Get copy through memcpy, so a value can sit at any byte offset, even odd ones such as
// 2550 or 58, without an aligned cast; the offset plus sizeof(T) must stay inside the set's bytes.
template <typename T>
void Put(QpcaFlowData* set, int offset, T value) {
  std::memcpy(set->bytes + offset, &value, sizeof(value));
}

template <typename T>
T Get(const QpcaFlowData* set, int offset) {
  T value;
  std::memcpy(&value, set->bytes + offset, sizeof(value));
  return value;
}

// True only when every byte of the set is zero. It proves that a loader cleared the whole set, or
// that a setter given an index outside the capacity wrote nothing.
bool AllZero(const QpcaFlowData* set) {
  for (unsigned char byte : set->bytes) {
    if (byte != 0) return false;
  }
  return true;
}

// The offsets are those the sound calculation relies on, written out.
TEST(FlowDataLayout, AccessorsReadTheFixedOffsets) {
  // Each field is planted by hand at its offset and then read through the accessors, so the layout
  // is pinned apart from the library's own setters: 42 sound kind (int16), 48 duct exponent, 58
  // smallest flow, 62 largest flow, 2550 has-sound flag (int16), 2562 point count (int16).
  auto set = ZeroedSet();
  Put<int16_t>(set.get(), 42, 30);
  Put<float>(set.get(), 48, 1.5f);
  Put<float>(set.get(), 58, 12.5f);
  Put<float>(set.get(), 62, 240.0f);
  Put<int16_t>(set.get(), 2550, 1);
  Put<int16_t>(set.get(), 2562, 3);
  // Points are 16-byte records starting at offset 962, so point 2 begins at 962 + 2 * 16 = 994:
  // two floats, flow and pressure, and then eight one-byte band levels.
  const unsigned char point2[16] = {0,  0,  0x48, 0x42, 0,  0,  0xC8, 0x42,
                                    61, 62, 63,   64,   65, 66, 67,   68};
  std::memcpy(set->bytes + 962 + 2 * 16, point2, 16);  // 50 l/s, 100 Pa

  EXPECT_EQ(FlowDataSoundKind(set.get()), 30);
  EXPECT_EQ(FlowDataDuctExponent(set.get()), 1.5f);
  EXPECT_EQ(FlowDataSmallestFlow(set.get()), 12.5f);
  EXPECT_EQ(FlowDataLargestFlow(set.get()), 240.0f);
  EXPECT_TRUE(FlowDataHasSound(set.get()));
  EXPECT_EQ(FlowDataPointCount(set.get()), 3);
  const QpcaPoint point = FlowDataPoint(set.get(), 2);
  EXPECT_EQ(point.flow, 50.0f);
  EXPECT_EQ(point.pressure, 100.0f);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(point.levels[k], 61 + k);
  // The set ends with the two-byte count at 2562, so 2562 + 2 = 2564 bytes in all.
  EXPECT_EQ(kFlowDataSize, 2564);
}

TEST(FlowDataLayout, SettersWriteTheFixedOffsets) {
  auto set = ZeroedSet();
  // The count is written first and a point after it at the last index, which shows that the
  // setters don't touch each other: the count stays 2 while the point lands at 962 + 98 * 16 =
  // 2530, past the count.
  SetFlowDataPointCount(set.get(), 2);
  QpcaPoint last{};
  last.flow = 7.0f;
  last.pressure = 8.0f;
  last.levels[7] = 99;
  SetFlowDataPoint(set.get(), kFlowDataMaxPoints - 1, last);
  EXPECT_EQ(Get<int16_t>(set.get(), 2562), 2);
  EXPECT_EQ(Get<float>(set.get(), 962 + 98 * 16), 7.0f);
  EXPECT_EQ(Get<float>(set.get(), 962 + 98 * 16 + 4), 8.0f);
  EXPECT_EQ(set->bytes[962 + 98 * 16 + 15], 99);
  // The last point ends right before the has-sound flag.
  EXPECT_EQ(962 + 99 * 16, 2546);
  // The flag at 2550 staying zero shows that the write at the last index stopped within its own 16
  // bytes, which end at 2546.
  EXPECT_EQ(Get<int16_t>(set.get(), 2550), 0);
}

TEST(FlowDataLayout, CountsAndIndexesOutsideTheCapacityAreHarmless) {
  auto set = ZeroedSet();
  // An oversized count is clamped both when it is written (500 becomes kFlowDataMaxPoints) and
  // when it is read (a stored 1000 likewise). A negative stored count reads as 0, so a loop over
  // 0..count stays inside the points.
  SetFlowDataPointCount(set.get(), 500);
  EXPECT_EQ(Get<int16_t>(set.get(), 2562), kFlowDataMaxPoints);
  Put<int16_t>(set.get(), 2562, 1000);
  EXPECT_EQ(FlowDataPointCount(set.get()), kFlowDataMaxPoints);
  Put<int16_t>(set.get(), 2562, -4);
  EXPECT_EQ(FlowDataPointCount(set.get()), 0);

  auto untouched = ZeroedSet();
  QpcaPoint point{};
  point.flow = 1.0f;
  // The setter ignores both kFlowDataMaxPoints and -1, leaving every byte zero. Reading index
  // kFlowDataMaxPoints gives a point with flow 0, not bytes from the flag area.
  SetFlowDataPoint(untouched.get(), kFlowDataMaxPoints, point);
  SetFlowDataPoint(untouched.get(), -1, point);
  EXPECT_TRUE(AllZero(untouched.get()));
  EXPECT_EQ(FlowDataPoint(untouched.get(), kFlowDataMaxPoints).flow, 0.0f);
  // A null set answers as an empty one: no points and no sound.
  EXPECT_EQ(FlowDataPointCount(nullptr), 0);
  EXPECT_FALSE(FlowDataHasSound(nullptr));
}

// A family of units covering the loaders' cases.
const char kUnits[] = R"(
  {"class": "AFA", "key": "FULL", "attributes": {
    "1683": {"struct": "f32 f32 u8x8 f32", "elements": [
      [40, 180, [60, 58, 55, 52, 49, 45, 40, 34], 4],
      [80, 150, [62, 60, 57, 54, 51, 47, 42, 36], 4],
      [60, 320, [66, 64, 61, 58, 55, 51, 46, 40], 6]]},
    "1687": {"struct": "i16 f32 f32 f32", "elements": [[22, 1.5, 35, 90]]},
    "1688": {"struct": "i16 i16 i16", "elements": [[0, 160, 0]]}}},
  {"class": "AFA", "key": "NO FLOWS", "attributes": {
    "1683": {"struct": "f32 f32 u8x8 f32", "elements": [
      [55, 100, [1, 2, 3, 4, 5, 6, 7, 8], 1], [25, 90, [1, 2, 3, 4, 5, 6, 7, 8], 1]]},
    "1687": {"struct": "i16 f32 f32 f32", "elements": [[30, 0, 0, 0]]},
    "1688": {"struct": "i16 i16 i16", "elements": [[1, 300, 200]]}}},
  {"class": "AFA", "key": "NO TABLE", "attributes": {
    "1687": {"struct": "i16 f32 f32 f32", "elements": [[12, 0, 10, 20]]}}},
  {"class": "AFA", "key": "NO DESCRIPTION", "attributes": {
    "1683": {"struct": "f32 f32 u8x8 f32", "elements": [[40, 180, [1, 2, 3, 4, 5, 6, 7, 8], 4]]}}},
  {"class": "AFA", "key": "DAMAGED", "attributes": {
    "1683": {"struct": "f32 f32 u8x8", "elements": [[40, 180, [1, 2, 3, 4, 5, 6, 7, 8]]]},
    "1687": {"float32": [10, 0, 10, 20]},
    "1688": {"struct": "i16 i16", "elements": [[0, 160]]}}},
  {"class": "AFA", "key": "WRONG TABLE", "attributes": {
    "1683": {"struct": "f32 f32 u8x8", "elements": [[40, 180, [1, 2, 3, 4, 5, 6, 7, 8]]]},
    "1687": {"struct": "i16 f32 f32 f32", "elements": [[10, 0, 10, 20]]}}},
  {"class": "AFA", "key": "NEGATIVE SIZE", "attributes": {
    "1688": {"struct": "i16 i16 i16", "elements": [[1, -300, 200]]}}}
)";

// Each test gets a freshly compiled database of kUnits and a zeroed set. Members are initialised
// in declaration order, so the database comes first.
class FlowDataLoadTest : public ::testing::Test {
 protected:
  FlowDataLoadTest() : database_(kUnits) {}
  FixtureDatabase database_;
  std::unique_ptr<QpcaFlowData> set_ = ZeroedSet();
};

TEST_F(FlowDataLoadTest, FillsDescriptionAndSupplyPoints) {
  // FULL's 1687 element (int16 kind, then exponent, smallest and largest flow) lands in the set as
  // 22, 1.5, 35 and 90. The three 1683 elements fill points 0..2 in table order and set the
  // has-sound flag.
  ASSERT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("FULL"), set_.get()), 0);
  EXPECT_EQ(FlowDataSoundKind(set_.get()), 22);
  EXPECT_EQ(FlowDataDuctExponent(set_.get()), 1.5f);
  EXPECT_EQ(FlowDataSmallestFlow(set_.get()), 35.0f);
  EXPECT_EQ(FlowDataLargestFlow(set_.get()), 90.0f);
  EXPECT_TRUE(FlowDataHasSound(set_.get()));
  ASSERT_EQ(FlowDataPointCount(set_.get()), 3);
  const QpcaPoint third = FlowDataPoint(set_.get(), 2);
  EXPECT_EQ(third.flow, 60.0f);
  EXPECT_EQ(third.pressure, 320.0f);
  EXPECT_EQ(third.levels[0], 66);
  EXPECT_EQ(third.levels[7], 40);
  // Only the first 16 bytes of an element are copied: the fan speed stays out.
  EXPECT_EQ(FlowDataPoint(set_.get(), 3).flow, 0.0f);
}

TEST_F(FlowDataLoadTest, DescriptionWithoutFlowsTakesTheTablesFlowRange) {
  // NO FLOWS stores 0 for both flows in 1687, so the range comes from the table's flows 55 and 25.
  // That gives smallest 25 and largest 55 even though the elements fall in value.
  ASSERT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("NO FLOWS"), set_.get()), 0);
  EXPECT_EQ(FlowDataSmallestFlow(set_.get()), 25.0f);
  EXPECT_EQ(FlowDataLargestFlow(set_.get()), 55.0f);
}

TEST_F(FlowDataLoadTest, UnitsWithoutSoundDataGiveNoSoundData) {
  korrin_test::ReportCapture capture;
  // The flag is set to 7 beforehand. AllZero afterwards then proves that a missing 1687 (result
  // -2) clears the whole set, rather than merely leaving an already zeroed set alone.
  Put<int16_t>(set_.get(), 2550, 7);  // whatever was there before
  EXPECT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("NO DESCRIPTION"), set_.get()),
            -2);
  EXPECT_TRUE(AllZero(set_.get()));

  // With 1687 present but no 1683, the result is -3. The kind from 1687 (12) is kept, while the
  // flag and the count read zero.
  EXPECT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("NO TABLE"), set_.get()), -3);
  EXPECT_FALSE(FlowDataHasSound(set_.get()));
  EXPECT_EQ(FlowDataSoundKind(set_.get()), 12);
  EXPECT_EQ(FlowDataPointCount(set_.get()), 0);

  // A null record clears the set and returns -1. A null set also returns -1 and gives nothing to
  // inspect.
  EXPECT_EQ(qpca_load_flowdata(database_.handle(), nullptr, set_.get()), -1);
  EXPECT_TRUE(AllZero(set_.get()));
  EXPECT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("FULL"), nullptr), -1);
  // Absent data is normal for a unit: no report in the program's mode.
  EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
}

// WarningMode(0, 1) turns mode 0 on for this test only and sets it back to 0 on destruction. While
// it is on, each absent attribute gives a report naming the record as (class):key.
TEST_F(FlowDataLoadTest, WarningModeReportsAbsentData) {
  korrin_test::ReportCapture capture;
  WarningMode mode(0, 1);
  qpca_load_flowdata(database_.handle(), database_.Unit("NO DESCRIPTION"), set_.get());
  qpca_load_flowdata(database_.handle(), database_.Unit("NO TABLE"), set_.get());
  QpdfDuctSize size;
  qpdf_load_ductsize(database_.handle(), database_.Unit("NO TABLE"), &size);
  EXPECT_TRUE(capture.Saw({"(AFA):NO DESCRIPTION", "no sound description"}));
  EXPECT_TRUE(capture.Saw({"(AFA):NO TABLE", "no supply sound table"}));
  EXPECT_TRUE(capture.Saw({"(AFA):NO TABLE", "no duct size"}));
}

TEST_F(FlowDataLoadTest, DamagedAttributesAreReportedAndIgnored) {
  korrin_test::ReportCapture capture;
  // A 1687 stored as plain float32 values instead of the struct is reported with its attribute
  // number and treated like a missing description: -2 and a cleared set.
  EXPECT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("DAMAGED"), set_.get()), -2);
  EXPECT_TRUE(AllZero(set_.get()));
  EXPECT_TRUE(capture.Saw({"(AFA):DAMAGED", "attribute 1687"}));

  // A 1683 whose elements are 16 bytes, lacking the trailing f32, is rejected with a report that
  // mentions 16 bytes. The result is -3, with no points and no sound.
  EXPECT_EQ(qpca_load_flowdata(database_.handle(), database_.Unit("WRONG TABLE"), set_.get()), -3);
  EXPECT_FALSE(FlowDataHasSound(set_.get()));
  EXPECT_EQ(FlowDataPointCount(set_.get()), 0);
  EXPECT_TRUE(capture.Saw({"(AFA):WRONG TABLE", "attribute 1683", "16 bytes"}));
}

TEST_F(FlowDataLoadTest, DuctSizes) {
  korrin_test::ReportCapture capture;
  const struct {
    const char* unit;
    int result;
    QpdfDuctSize size;
  } cases[] = {
      {"FULL", 0, {0, 160, 0}},   {"NO FLOWS", 0, {1, 300, 200}},   {"NO TABLE", -2, {0, 0, 0}},
      {"DAMAGED", -2, {0, 0, 0}}, {"NEGATIVE SIZE", -3, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Each case starts from 9s, so the expected zeros show that every failure clears the size: -2
    // for a missing or damaged 1688, -3 for a negative size.
    QpdfDuctSize size{9, 9, 9};
    EXPECT_EQ(qpdf_load_ductsize(database_.handle(), database_.Unit(c.unit), &size), c.result)
        << c.unit;
    EXPECT_EQ(size.shape, c.size.shape) << c.unit;
    EXPECT_EQ(size.size1, c.size.size1) << c.unit;
    EXPECT_EQ(size.size2, c.size.size2) << c.unit;
  }
  QpdfDuctSize size{9, 9, 9};
  // A null record also zeroes the output before returning -1. A null output returns -1.
  EXPECT_EQ(qpdf_load_ductsize(database_.handle(), nullptr, &size), -1);
  EXPECT_EQ(size.size1, 0);
  EXPECT_EQ(qpdf_load_ductsize(database_.handle(), database_.Unit("FULL"), nullptr), -1);
  EXPECT_TRUE(capture.Saw({"(AFA):DAMAGED", "attribute 1688"}));
  EXPECT_TRUE(capture.Saw({"(AFA):NEGATIVE SIZE", "negative size"}));
}

// A table longer than the set's capacity fills the capacity.
TEST(FlowDataLoad, LongTablesStopAtTheCapacity) {
  // 120 elements with flows 10..129 exceed the capacity. The loader keeps the first
  // kFlowDataMaxPoints, the last being 10 + 98 = 108. Because 1687 gives flows of 0, the largest
  // flow comes from the points kept (108), not from the whole table's 129, and the has-sound flag
  // is still set.
  std::string elements;
  for (int i = 0; i < 120; ++i) {
    if (i > 0) elements += ", ";
    elements += "[" + std::to_string(10 + i) + ", 100, [1, 2, 3, 4, 5, 6, 7, 8], 1]";
  }
  FixtureDatabase database(
      R"({"class": "AFA", "key": "LONG", "attributes": {
        "1683": {"struct": "f32 f32 u8x8 f32", "elements": [)" +
      elements + R"(]},
        "1687": {"struct": "i16 f32 f32 f32", "elements": [[10, 0, 0, 0]]}}})");
  auto set = ZeroedSet();
  ASSERT_EQ(qpca_load_flowdata(database.handle(), database.Unit("LONG"), set.get()), 0);
  EXPECT_EQ(FlowDataPointCount(set.get()), kFlowDataMaxPoints);
  EXPECT_EQ(FlowDataPoint(set.get(), kFlowDataMaxPoints - 1).flow, 10.0f + 98);
  EXPECT_EQ(FlowDataLargestFlow(set.get()), 10.0f + 98);
  EXPECT_EQ(Get<int16_t>(set.get(), 2550), 1);
}

}  // namespace
