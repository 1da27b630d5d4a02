// The level arithmetic of the sound calculation: log-linear interpolation
// and the A-weighted total.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "PressureLib/FlowData.h"

namespace {

struct LoglinCase {
  const char* what;
  float x1, x2, x, y1, y2;
  float expected;
};

// Expectations worked out by hand: on a log axis 316.23 = 10^2.5 lies
// halfway between 100 and 1000, and 2 lies log 2 / log 3 = 0.6309 of the
// way from 1 to 3.
const LoglinCase kLoglinCases[] = {
    {"halfway on the log axis", 100, 1000, 316.2278f, 40, 60, 50},
    {"at the first point", 100, 1000, 100, 40, 60, 40},
    {"at the second point", 100, 1000, 1000, 40, 60, 60},
    {"not the linear midpoint", 1, 3, 2, 0, 10, 6.3093f},
    {"falling values", 10, 100, 31.62278f, 80, 60, 70},
    {"points in falling order", 1000, 100, 316.2278f, 60, 40, 50},
    {"extrapolated above", 10, 100, 1000, 40, 50, 60},
    {"extrapolated below", 10, 100, 1, 40, 50, 30},
    {"equal x at x: mean", 50, 50, 50, 40, 60, 50},
    {"equal x elsewhere: mean", 50, 50, 70, 40, 60, 50},
    {"zero x1: linear", 0, 10, 5, 20, 30, 25},
    {"zero x: linear", 10, 20, 0, 1, 2, 0},
    {"negative x: linear", -10, 10, 0, 20, 30, 25},
    {"non-positive equal x: mean", -5, -5, 3, 20, 30, 25},
};

TEST(LoglinInterpolation, MatchesHandComputedValues) {
  for (const LoglinCase& c : kLoglinCases) {
    EXPECT_NEAR(qpca_loglin_interp(c.x1, c.x2, c.x, c.y1, c.y2), c.expected, 1e-3) << c.what;
  }
}

TEST(LoglinInterpolation, FiniteArgumentsNeverGiveInfinityOrNaN) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  const struct {
    float x1, x2, x, y1, y2;
  } cases[] = {
      {1, std::nextafter(1.0f, 2.0f), FLT_MAX, -FLT_MAX, FLT_MAX},  // steepest log slope
      {0, tiny, FLT_MAX, -FLT_MAX, FLT_MAX},                        // steepest linear slope
      {-FLT_MAX, FLT_MAX, 0, -FLT_MAX, FLT_MAX},
      {tiny, FLT_MAX, tiny, 0, 99},
  };
  for (const auto& c : cases) {
    const float y = qpca_loglin_interp(c.x1, c.x2, c.x, c.y1, c.y2);
    EXPECT_TRUE(std::isfinite(y)) << c.x1 << " " << c.x2 << " " << c.x;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(std::isnan(qpca_loglin_interp(nan, 10, 5, 40, 60)));
  EXPECT_EQ(qpca_loglin_interp(1, 10, 5, nan, 60), 60);
}

TEST(ALevel, WeightsEachBand) {
  const float flat60[8] = {60, 60, 60, 60, 60, 60, 60, 60};
  // 10 log10 of the sum of 10^(A/10) over the eight weightings is 6.9871 dB.
  EXPECT_NEAR(qpca_LpA(flat60), 66.987f, 0.001f);

  const float only1k[8] = {0, 0, 0, 0, 60, 0, 0, 0};
  EXPECT_NEAR(qpca_LpA(only1k), 60.0f, 1e-4);
  const float only63[8] = {60, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_NEAR(qpca_LpA(only63), 33.8f, 1e-4);
  // 500 Hz and 2 kHz at 50 dB: 10 log10(10^4.68 + 10^5.12) = 52.545 dB.
  const float twoBands[8] = {0, 0, 0, 50, 0, 50, 0, 0};
  EXPECT_NEAR(qpca_LpA(twoBands), 52.545f, 0.001f);
}

TEST(ALevel, BandsWithoutSoundDoNotCount) {
  const float negativeBands[8] = {-20, -1, 0, 0, 60, 0, -3, 0};
  EXPECT_NEAR(qpca_LpA(negativeBands), 60.0f, 1e-4);
  const float silent[8] = {0, -5, 0, 0, 0, 0, -99, 0};
  EXPECT_EQ(qpca_LpA(silent), 0.0f);
  EXPECT_EQ(qpca_LpA(nullptr), 0.0f);
  const float extreme[8] = {FLT_MAX, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::isfinite(qpca_LpA(extreme)));
}

}  // namespace
