// The pressure range a flow-data set's points cover at a flow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PressureLib/FlowData.h"
#include "PressureTestSupport.h"

namespace {

using pressure_test::FlowPressure;
using pressure_test::SetOf;

struct RangeCase {
  const char* what;
  float flow;
  float minimum;
  float maximum;
};

void ExpectRanges(const QpcaFlowData* set, const std::vector<RangeCase>& cases) {
  for (const RangeCase& c : cases) {
    float minimum = -1, maximum = -1;
    qpca_minmaxdptot(set, c.flow, &minimum, &maximum);
    EXPECT_NEAR(minimum, c.minimum, 1e-3) << c.what;
    EXPECT_NEAR(maximum, c.maximum, 1e-3) << c.what;
    EXPECT_NEAR(qpca_dptotmin(set, c.flow), c.minimum, 1e-3) << c.what;
  }
}

// Two fan speeds measured at three flows each. The speed runs are
// (40,120)-(60,100)-(80,70) and (50,190)-(75,160)-(100,120); the system
// curves pair (40,120)-(50,190), (60,100)-(75,160) and (80,70)-(100,120).
TEST(PressureRange, FanCurvesAndSystemCurves) {
  auto set = SetOf({{40, 120}, {60, 100}, {80, 70}, {50, 190}, {75, 160}, {100, 120}});
  ExpectRanges(set.get(), {
                              // slow run 100 - 30 * 10/20 = 85, fast run 190 - 30 * 20/25 = 166,
                              // system curve 100 + 60 * 10/15 = 140
                              {"between the measured flows", 70, 85, 166},
                              // the point (60,100), both slow-run segments, the fast run at 178 and
                              // the system curve starting at (60,100)
                              {"at a measured flow", 60, 100, 178},
                              {"below every curve: the lowest flow's point", 30, 120, 120},
                              {"above every curve: the highest flow's point", 120, 120, 120},
                          });
}

// Fixed-flow data: at each fan speed two flows, each at two pressures. The
// four positions form system curves across the speeds (k = 0.125, 0.375,
// 0.025, 0.075).
TEST(PressureRange, FixedFlowMeasurements) {
  auto set = SetOf(
      {{20, 50}, {20, 150}, {40, 40}, {40, 120}, {30, 112.5f}, {30, 337.5f}, {60, 90}, {60, 270}});
  ExpectRanges(set.get(), {
                              // system curves 50 + 62.5/2 and 150 + 187.5/2; the run from (20,150)
                              // to (40,40) gives 122.5 in between
                              {"between two speeds' flows", 25, 81.25f, 243.75f},
                              {"at a measured flow", 20, 50, 150},
                              // the k = 0.025 and 0.075 curves: 40 + 50/2 = 65 and 120 + 150/2 =
                              // 195; the run from (30,337.5) to (60,90) gives 172.5 in between
                              {"on the upper flows' curves", 50, 65, 195},
                          });
}

TEST(PressureRange, PointsWithinATenthOfALitreShareAFlow) {
  auto set = SetOf({{50, 80}, {50.05f, 120}, {100, 20}});
  ExpectRanges(set.get(), {{"both points at the flow", 50, 80, 120}});
}

// No curve reaches the flow: of two equally near measured flows the smaller
// one's points give the range, whatever the points' order.
TEST(PressureRange, NearestMeasuredFlowBreaksTiesTowardsTheSmallerFlow) {
  auto falling = SetOf({{30, 50}, {10, 100}});
  ExpectRanges(falling.get(), {{"tie", 20, 100, 100}, {"nearer the larger", 25, 50, 50}});
  auto sameFlows = SetOf({{30, 50}, {30, 60}, {10, 100}, {10, 90}});
  ExpectRanges(sameFlows.get(), {{"tie", 20, 90, 100}});
}

TEST(PressureRange, SetsWithoutUsableDataCoverNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto empty = SetOf({});
  auto one = SetOf({{50, 100}});
  auto oneUsable = SetOf({{nan, 100}, {50, 100}, {-5, 100}, {60, -1}});
  for (const QpcaFlowData* set : {empty.get(), one.get(), oneUsable.get()}) {
    ExpectRanges(set, {{"no data", 50, 0, 0}});
  }
  EXPECT_EQ(qpca_dptotmin(nullptr, 50), 0.0f);
  float minimum = -1, maximum = -1;
  qpca_minmaxdptot(nullptr, 50, &minimum, &maximum);
  EXPECT_EQ(minimum, 0.0f);
  EXPECT_EQ(maximum, 0.0f);

  auto two = SetOf({{50, 100}, {100, 50}});
  ExpectRanges(two.get(), {{"flow not a number", nan, 0, 0}, {"run", 75, 75, 75}});
  qpca_minmaxdptot(two.get(), 75, nullptr, nullptr);  // outputs are optional
}

// Unusable points drop out; the rest still cover the flow.
TEST(PressureRange, UnusablePointsAreSkipped) {
  const float inf = std::numeric_limits<float>::infinity();
  auto set = SetOf({{50, 100}, {70, inf}, {100, 50}});
  ExpectRanges(set.get(), {{"run across the dropped point", 75, 75, 75}});
}

// A full set: every point counts and the range stays finite.
TEST(PressureRange, FullSet) {
  std::vector<FlowPressure> points;
  for (int i = 0; i < kFlowDataMaxPoints; ++i) {
    points.push_back({10.0f + i, 500.0f - 4 * i});
  }
  auto set = SetOf(points);
  ExpectRanges(set.get(), {{"inside", 60.5f, 298, 298}, {"last point", 108, 108, 108}});
}

}  // namespace
