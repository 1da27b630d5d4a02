// The diagrams the front-ends draw of the selected operating point: the
// fan diagram's marker, read back from the picture, sits at the results'
// flow and at the supply fan's pressure at the step the selection chose
// (also when both fans share the higher of their steps), and that step's
// curve is the highlighted one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Bl/FixedText.h"
#include "Bl/PackedField.h"
#include "DiagramTestSupport.h"
#include "PressureLib/DiagramCanvas.h"
#include "bl/AhuProductJson.h"
#include "bl/LibraryFixture.h"
#include "bl/RoomSideTestSupport.h"

namespace korrin_test {
namespace {

const char kFamily[] = "FAM";
const char kUnit[] = "FAM R";

// The centre of the marker: the mean of the largest patch of red pixels
// whose whole 5x5 neighbourhood is red (the dotted guides are one pixel
// wide, and the legend's disc is smaller than the marker).
bool MarkerCentre(const Picture& picture, double* x, double* y) {
  const uint32_t red = Rgb(kHighlight);
  std::vector<char> solid(picture.pixels.size(), 0);
  for (int py = 2; py < picture.height - 2; ++py) {
    for (int px = 2; px < picture.width - 2; ++px) {
      bool all = true;
      for (int dy = -2; dy <= 2 && all; ++dy) {
        for (int dx = -2; dx <= 2 && all; ++dx) {
          all = ColourNear(picture, px + dx, py + dy, red, 0, 30);
        }
      }
      solid[py * picture.width + px] = all;
    }
  }
  std::vector<int> best;
  for (size_t start = 0; start < solid.size(); ++start) {
    if (!solid[start]) continue;
    std::vector<int> patch = {static_cast<int>(start)};
    solid[start] = 0;
    for (size_t i = 0; i < patch.size(); ++i) {
      const int at = patch[i];
      for (int next : {at - 1, at + 1, at - picture.width, at + picture.width}) {
        if (next >= 0 && next < static_cast<int>(solid.size()) && solid[next]) {
          solid[next] = 0;
          patch.push_back(next);
        }
      }
    }
    if (patch.size() > best.size()) best = patch;
  }
  if (best.empty()) return false;
  double sumX = 0, sumY = 0;
  for (int at : best) {
    sumX += at % picture.width + 0.5;
    sumY += at / picture.width + 0.5;
  }
  *x = sumX / best.size();
  *y = sumY / best.size();
  return true;
}

class SelectedPointDiagramTest : public LibraryRecordTest {
 protected:
  // A family of one unit: at 100 l/s the supply fan's step j delivers
  // 200 + 100 j Pa and the extract fan's 220 + 100 j Pa.
  void SetUp() override {
    LibraryRecordTest::SetUp();
    const std::vector<FanPoint> supply = StepPoints(RisingSteps(4, 300, 40, 4));
    const std::vector<FanPoint> extract = StepPoints(RisingSteps(4, 320, 40, 3));
    UseProducts(JoinRecords(
        {FamilyRecord(kFamily, {kUnit}),
         UnitRecord(kUnit, {FanCurveAttribute(1679, supply), FanCurveAttribute(1681, supply),
                            FanCurveAttribute(1680, extract), FanCurveAttribute(1682, extract)})}));
    auto list = KORRIN_PACKED_FIELD(record_.get(), UnitTypeList);
    library_->FreeComboListData(list.get());
    library_->InsertComboListDataItem(list.get(), 1, -1, kFamily, kFamily, kFamily, "");
    record_->VSelectedUnitType = 1;
  }

  void Select(const char* supplyPressure, const char* extractPressure) {
    CopyFixedText(record_->IEditSupply_LS, "100");
    CopyFixedText(record_->IEditExtract_LS, "100");
    CopyFixedText(record_->IEditSupplyAir_PA, supplyPressure);
    CopyFixedText(record_->IEditExtractAir_PA, extractPressure);
    auto list = KORRIN_PACKED_FIELD(record_.get(), ResultsList);
    ASSERT_EQ(library_->GetResults(list.get(), record_.get()), 0);
    ASSERT_EQ(FixedFieldText(record_->ID), kUnit);
  }
};

TEST_F(SelectedPointDiagramTest, MarkerAndHighlightShowTheResultsPointAndStep) {
  const struct {
    const char* what;
    const char* supplyPressure;
    const char* extractPressure;
    int step;         // the supply fan's step in the results
    double pressure;  // what that step delivers at 100 l/s
  } cases[] = {
      {"own step", "250", "100", 1, 300},
      // The supply fan needs step 0 but runs at the extract fan's step 2.
      {"common step", "150", "400", 2, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.supplyPressure, c.extractPressure);
    const double resultsPressure =
        Copy(record_->RPressureDemandSupply_Pa) + Copy(record_->RPressureDemandOutdoor_Pa);
    EXPECT_NEAR(resultsPressure, c.pressure, 0.1);
    EXPECT_EQ(Copy(record_->RFanspeedSupply), 40 + 10 * c.step);

    SelectedPoint point;
    ASSERT_TRUE(KorrinSelectedSupplyPoint(library_, record_.get(), &point));
    EXPECT_EQ(point.step, c.step);
    ImageTarget target = ImageTargetForMemory();
    ASSERT_EQ(KorrinDrawFanDiagramAt(library_, nullptr, &target, 0, 0, 800, 600, kUnitClass, kUnit,
                                     point, nullptr),
              0);
    const Picture picture = DecodePng(target);
    FreeImageTargetBytes(&target);
    const DiagramLayout layout = qpdg_last_layout();

    double x = 0, y = 0;
    ASSERT_TRUE(MarkerCentre(picture, &x, &y));
    EXPECT_NEAR(x, layout.X(100), 1.0);
    EXPECT_NEAR(y, layout.Y(resultsPressure), 1.0);
    // The chosen step's curve is drawn thicker than every other one (at
    // 75 l/s step j runs through 225 + 100 j Pa).
    for (int step = 0; step < 4; ++step) {
      if (step == c.step) continue;
      EXPECT_GT(
          StrokeWidth(picture, layout.X(75), layout.Y(225 + 100 * c.step), Rgb(StepColour(c.step))),
          StrokeWidth(picture, layout.X(75), layout.Y(225 + 100 * step), Rgb(StepColour(step))) + 1)
          << step;
    }
  }
}

TEST_F(SelectedPointDiagramTest, WithoutComputedResultsThereIsNoPoint) {
  // No extract flow: the results compute no operating point.
  CopyFixedText(record_->IEditSupply_LS, "100");
  auto list = KORRIN_PACKED_FIELD(record_.get(), ResultsList);
  ASSERT_EQ(library_->GetResults(list.get(), record_.get()), 0);
  SelectedPoint point;
  EXPECT_FALSE(KorrinSelectedSupplyPoint(library_, record_.get(), &point));
  EXPECT_EQ(point.step, -1);
  EXPECT_EQ(point.pressure, 0);
}

}  // namespace
}  // namespace korrin_test
