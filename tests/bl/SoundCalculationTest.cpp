// The sound of an air handling unit: the energetic sum of spectra, the
// interpolation of the levels in a flow-data set for every kind of sound
// data with its failure codes and the duct-size correction, and the four
// connection spectra of a unit with their sum and A-weighted total.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/AhuCalculation.h"
#include "Bl/FixedText.h"
#include "bl/AhuProductJson.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::DuctSizeAttribute;
using korrin_test::Levels;
using korrin_test::ReportCapture;
using korrin_test::SoundDescriptionAttribute;
using korrin_test::SoundPoint;
using korrin_test::SoundTableAttribute;
using korrin_test::UnitRecord;

// --- AddLevels ---

struct AddCase {
  float sum, level, expected;
};

TEST(AddLevelsTest, AddsEnergeticallyAndSkipsSilentBands) {
  const AddCase cases[] = {
      {60, 60, 63.0103f},  // two equal sources: +3 dB
      {0, 55, 55},         // an empty sum takes the level
      {-4, 40, 40},        // so does a negative one
      {55, 0, 55},         // a silent band adds nothing
      {50, -3, 50},       {70, 50, 70.0432f},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sum << " + " << c.level);
    float sum[8];
    float levels[8];
    for (int k = 0; k < 8; ++k) {
      sum[k] = c.sum;
      levels[k] = c.level;
    }
    AddLevels(sum, levels);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(c.expected, sum[k], 1e-3);
  }
  AddLevels(nullptr, nullptr);  // accepted, no effect
}

// --- SoundAtOperationPoint on hand-filled sets ---

struct Point {
  float flow, pressure;
  std::vector<int> levels;
};

template <typename T>
void Put(QpcaFlowData* set, int offset, T value) {
  std::memcpy(set->bytes + offset, &value, sizeof(value));
}

// A set of the kind with the points; smallest and largest flow default to
// the points' range.
QpcaFlowData MakeSet(int kind, const std::vector<Point>& points, float exponent = 0,
                     bool hasSound = true) {
  QpcaFlowData set = {};
  Put<int16_t>(&set, kFlowDataSoundKindOffset, static_cast<int16_t>(kind));
  Put<float>(&set, kFlowDataDuctExponentOffset, exponent);
  Put<int16_t>(&set, kFlowDataHasSoundOffset, hasSound ? 1 : 0);
  float smallest = points.empty() ? 0 : points[0].flow;
  float largest = smallest;
  for (std::size_t i = 0; i < points.size(); ++i) {
    QpcaPoint point{};
    point.flow = points[i].flow;
    point.pressure = points[i].pressure;
    for (int k = 0; k < 8; ++k) point.levels[k] = static_cast<uint8_t>(points[i].levels[k]);
    SetFlowDataPoint(&set, static_cast<int>(i), point);
    smallest = std::fmin(smallest, point.flow);
    largest = std::fmax(largest, point.flow);
  }
  SetFlowDataPointCount(&set, static_cast<int>(points.size()));
  Put<float>(&set, kFlowDataSmallestFlowOffset, smallest);
  Put<float>(&set, kFlowDataLargestFlowOffset, largest);
  return set;
}

void SetFlowRange(QpcaFlowData* set, float smallest, float largest) {
  Put<float>(set, kFlowDataSmallestFlowOffset, smallest);
  Put<float>(set, kFlowDataLargestFlowOffset, largest);
}

// Measurements at two fixed flows per fan speed group, at 50 and 150 Pa:
// group 0 at 100 and 200 l/s, group 1 at 300 and 400 l/s. The levels of the
// point (flow, pressure) are base + the point's index, rising 1 dB per band.
std::vector<Point> FixedFlowPoints(int groups, int base = 60) {
  std::vector<Point> points;
  for (int g = 0; g < groups; ++g) {
    for (float flow : {100.0f + 200 * g, 200.0f + 200 * g}) {
      for (float pressure : {50.0f, 150.0f}) {
        points.push_back({flow, pressure, Levels(base + static_cast<int>(points.size()), 1)});
      }
    }
  }
  return points;
}

// Two system curves: p = 0.01 q^2 and p = 0.005 q^2, at 100 and 200 l/s.
std::vector<Point> SystemCurvePoints() {
  return {{100, 100, Levels(50, 1)},
          {200, 400, Levels(70, 1)},
          {100, 50, Levels(40, 1)},
          {200, 200, Levels(60, 1)}};
}

struct FailureCase {
  const char* name;
  QpcaFlowData set;
  float flow, pressure;
  int group;
  int expected;
};

TEST(SoundAtOperationPointTest, EveryFailureLeavesZeros) {
  std::vector<Point> manyCurves;
  for (int i = 0; i <= 20; ++i) {
    manyCurves.push_back({100, static_cast<float>(100 * std::pow(1.5, i)), Levels(50)});
  }
  const FailureCase cases[] = {
      {"no flow", MakeSet(30, FixedFlowPoints(1)), 0.0005f, 100, 0, kSoundNoFlow},
      {"no sound data", MakeSet(30, FixedFlowPoints(1), 0, false), 100, 100, 0, kSoundNoData},
      {"one point", MakeSet(30, {{100, 50, Levels(60)}}), 100, 100, 0, kSoundTooFewPoints},
      {"unknown kind", MakeSet(99, FixedFlowPoints(1)), 100, 100, 0, kSoundUnknownKind},
      {"no pressure at the flow", MakeSet(10, {{100, 0, Levels(60)}, {200, 0, Levels(70)}}), 150,
       100, 0, kSoundNoMinimumPressure},
      {"21 system curves", MakeSet(20, manyCurves), 100, 1000, 0, kSoundTooManyCurves},
      {"a point without flow", MakeSet(20, {{100, 100, Levels(50)}, {0, 50, Levels(50)}}), 100, 100,
       0, kSoundPointAtZero},
      {"one system curve", MakeSet(22, {{100, 100, Levels(50)}, {200, 400, Levels(60)}}), 150, 225,
       0, kSoundTooFewCurves},
      {"curves in rising order",
       MakeSet(13, {{100, 50, Levels(40)},
                    {200, 200, Levels(60)},
                    {100, 100, Levels(50)},
                    {200, 400, Levels(70)}}),
       100, 75, 0, kSoundCurvesNotFalling},
      {"a curve of one point",
       MakeSet(20, {{100, 100, Levels(50)}, {200, 400, Levels(70)}, {100, 50, Levels(40)}}), 100,
       75, 0, kSoundNoCurveBracket},
      {"one measured flow", MakeSet(30, {{100, 50, Levels(60)}, {100, 150, Levels(70)}}), 100, 100,
       0, kSoundTooFewFlows},
      {"group beyond the flows", MakeSet(40, FixedFlowPoints(1)), 150, 100, 1, kSoundTooFewFlows},
      {"negative group", MakeSet(30, FixedFlowPoints(2)), 150, 100, -1, kSoundTooFewFlows},
      {"one pressure at a measured flow",
       MakeSet(30, {{100, 50, Levels(60)},
                    {150, 60, Levels(60)},
                    {200, 50, Levels(70)},
                    {200, 150, Levels(80)}}),
       150, 100, 0, kSoundNoPressureBracket},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    float levels[8];
    for (float& level : levels) level = 33;
    const QpdfDuctSize duct{0, 160, 0};
    EXPECT_EQ(c.expected,
              SoundAtOperationPoint(&c.set, c.flow, c.pressure, levels, &duct, c.group));
    for (float level : levels) EXPECT_EQ(0, level);
  }
  float levels[8];
  EXPECT_EQ(kSoundNoData, SoundAtOperationPoint(nullptr, 100, 100, levels, nullptr, 0));
}

struct LevelCase {
  const char* name;
  QpcaFlowData set;
  float flow, pressure;
  int group;
  std::vector<float> expected;  // eight bands
};

std::vector<float> Plus(const std::vector<int>& levels, double correction) {
  std::vector<float> result;
  for (int level : levels) result.push_back(static_cast<float>(level + correction));
  return result;
}

std::vector<float> Interpolated(float x1, float x2, float x, const std::vector<int>& y1,
                                const std::vector<int>& y2) {
  std::vector<float> result;
  for (int k = 0; k < 8; ++k) result.push_back(qpca_loglin_interp(x1, x2, x, y1[k], y2[k]));
  return result;
}

TEST(SoundAtOperationPointTest, InterpolatesEachKindOfData) {
  const std::vector<Point> twoPoints = {{100, 50, Levels(60, 1)}, {200, 150, Levels(70, 2)}};
  QpcaFlowData clampedLow = MakeSet(40, FixedFlowPoints(1));
  SetFlowRange(&clampedLow, 100, 200);
  const LevelCase cases[] = {
      // Along the flow through the two points around it.
      {"kind 12 at a measured flow", MakeSet(12, twoPoints), 100, 0, 0, Plus(Levels(60, 1), 0)},
      {"kind 12 between", MakeSet(12, twoPoints), 150, 0, 0,
       Interpolated(100, 200, 150, Levels(60, 1), Levels(70, 2))},
      // At the lowest pressure at the flow (100 Pa on the line between the
      // points), interpolated in pressure.
      {"kind 10", MakeSet(10, twoPoints), 150, 999, 0,
       Interpolated(50, 150, 100, Levels(60, 1), Levels(70, 2))},
      {"kind 11", MakeSet(11, twoPoints), 150, 999, 0,
       Interpolated(50, 150, 100, Levels(60, 1), Levels(70, 2))},
      // On the curve p = 0.01 q^2 itself.
      {"kind 20 on a measured curve", MakeSet(20, SystemCurvePoints()), 100, 100, 0,
       Plus(Levels(50, 1), 0)},
      {"kind 22 on a measured curve", MakeSet(22, SystemCurvePoints()), 200, 400, 0,
       Plus(Levels(70, 1), 0)},
      // Kind 30: at a measured flow and pressure.
      {"kind 30 at a measured point", MakeSet(30, FixedFlowPoints(1)), 200, 150, 0,
       Plus(Levels(63, 1), 0)},
      // 20 % above the largest pressure: +30 log10(1.2) on the levels there.
      {"kind 30 above the pressures", MakeSet(30, FixedFlowPoints(1)), 200, 180, 0,
       Plus(Levels(63, 1), 30 * std::log10(1.2))},
      // Half the smallest flow: -30 log10(2) on the levels at the smallest.
      {"kind 40 below the flows", clampedLow, 50, 50, 0, Plus(Levels(60, 1), -30 * std::log10(2))},
      {"kind 30 group 1", MakeSet(30, FixedFlowPoints(2)), 300, 150, 1, Plus(Levels(65, 1), 0)},
      // No pressure entered: the levels at the lowest measured pressure,
      // not a fan-law correction towards zero pressure that erases them.
      {"kind 30 without pressure", MakeSet(30, FixedFlowPoints(1)), 200, 0, 0,
       Plus(Levels(62, 1), 0)},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    float levels[8];
    ASSERT_EQ(kSoundDone,
              SoundAtOperationPoint(&c.set, c.flow, c.pressure, levels, nullptr, c.group));
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(c.expected[k], levels[k], 1e-3) << "band " << k;
  }
}

// Between two measured system curves (kinds 13, 20 and 22): the levels on
// each curve at the entered pressure, then between the curves by flow. The
// expected values are worked out here from the definition of the
// interpolation (a straight line over log10 of the abscissa), not through
// the library's helpers.
TEST(SoundAtOperationPointTest, InterpolatesBetweenTwoSystemCurves) {
  // Three system curves p = k q^2 (k = 0.02, 0.01, 0.005), two points each,
  // at 100 and 200 l/s; every band of a point has the same level.
  const std::vector<Point> curves = {
      {100, 200, Levels(58)}, {200, 800, Levels(66)},  // k = 0.02
      {100, 100, Levels(50)}, {200, 400, Levels(62)},  // k = 0.01
      {100, 50, Levels(40)},  {200, 200, Levels(55)},  // k = 0.005
  };
  auto line = [](double x1, double x2, double x, double y1, double y2) {
    return y1 + (y2 - y1) * (std::log10(x) - std::log10(x1)) / (std::log10(x2) - std::log10(x1));
  };
  // On the curve k through its points (100, 100^2 k, y1) and (200, 200^2 k,
  // y2), the level at pressure p; the curve's flow at p is sqrt(p / k).
  struct OnCurve {
    double k, y1, y2;
  };
  auto between = [&](const OnCurve& c0, const OnCurve& c1, double q, double p) {
    const double level0 = line(1e4 * c0.k, 4e4 * c0.k, p, c0.y1, c0.y2);
    const double level1 = line(1e4 * c1.k, 4e4 * c1.k, p, c1.y1, c1.y2);
    return line(std::sqrt(p / c0.k), std::sqrt(p / c1.k), q, level0, level1);
  };
  const OnCurve steep{0.02, 58, 66}, middle{0.01, 50, 62}, flat{0.005, 40, 55};
  struct Case {
    const char* name;
    float flow, pressure;
    double expected;
    double byHand;  // the same figure, worked out on paper
  } cases[] = {
      // k_ref = 168.75 / 150^2 = 0.0075 lies between 0.01 and 0.005:
      // levels 54.5293 (k 0.01) and 53.1617 (k 0.005), at the curves' flows
      // 129.90 and 183.71 l/s.
      {"between the lower two curves", 150, 168.75f, between(middle, flat, 150, 168.75), 53.9617},
      // k_ref = 0.015 lies between 0.02 and 0.01.
      {"between the upper two curves", 150, 337.5f, between(steep, middle, 150, 337.5), 60.8161},
      // Above the data's 500 Pa at 150 l/s: clamped to 500, k_ref 0.0222.
      {"above the pressures", 150, 1000, between(steep, middle, 150, 500), 63.1898},
  };
  for (int kind : {13, 20, 22}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
      EXPECT_NEAR(c.expected, c.byHand, 1e-3);
      const QpcaFlowData set = MakeSet(kind, curves);
      float levels[8];
      ASSERT_EQ(kSoundDone, SoundAtOperationPoint(&set, c.flow, c.pressure, levels, nullptr, 0));
      for (int k = 0; k < 8; ++k) EXPECT_NEAR(c.expected, levels[k], 1e-4) << "band " << k;
    }
  }
}

TEST(SoundAtOperationPointTest, LevelsStayWithin0To99BeforeTheDuctCorrection) {
  // A level of 104 dB at the measured point is kept as 99; a band of 0 dB
  // stays 0 whatever the correction below the measured flows.
  std::vector<Point> points = FixedFlowPoints(1);
  points[3].levels = {104, 104, 0, 0, 0, 0, 0, 0};
  points[2].levels = {104, 104, 0, 0, 0, 0, 0, 0};
  const QpcaFlowData set = MakeSet(30, points, 3.0f);
  const QpdfDuctSize oneMetre{0, 1000, 0};
  float levels[8];
  ASSERT_EQ(kSoundDone, SoundAtOperationPoint(&set, 200, 100, levels, &oneMetre, 0));
  const double correction = 10 * std::log10(0.785398163375);  // exponent 3: 10 log10(area)
  EXPECT_NEAR(99 + correction, levels[0], 1e-4);
  EXPECT_NEAR(99 + correction, levels[1], 1e-4);
  // The correction is not clamped: a silent band goes below 0.
  EXPECT_NEAR(correction, levels[2], 1e-4);

  // Half the lowest pressure: the 99 dB are lowered by 30 log10(2).
  ASSERT_EQ(kSoundDone, SoundAtOperationPoint(&set, 200, 25, levels, &oneMetre, 0));
  EXPECT_NEAR(99 - 30 * std::log10(2) + correction, levels[0], 1e-4);
}

struct DuctCase {
  const char* name;
  float exponent;
  QpdfDuctSize duct;
  bool withDuct;
  double correction;
};

TEST(SoundAtOperationPointTest, DuctSizeCorrection) {
  const DuctCase cases[] = {
      {"rectangular 500 x 400", 1.5f, {1, 500, 400}, true, 1.5 / 3 * 10 * std::log10(0.2)},
      {"round 160", -3.0f, {0, 160, 0}, true, -10 * std::log10(0.785398163375 * 0.16 * 0.16)},
      {"exponent too small", 0.1f, {1, 500, 400}, true, 0},
      {"no area", 3.0f, {1, 0, 400}, true, 0},
      {"no duct size", 3.0f, {0, 0, 0}, false, 0},
  };
  for (const DuctCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QpcaFlowData set = MakeSet(30, FixedFlowPoints(1), c.exponent);
    float levels[8];
    ASSERT_EQ(kSoundDone,
              SoundAtOperationPoint(&set, 100, 50, levels, c.withDuct ? &c.duct : nullptr, 0));
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(60 + k + c.correction, levels[k], 1e-4);
  }
}

// --- CalculateSounds ---

const char kUnit[] = "UNIT";
const int kSpectrum = 10;

// The connections in the order of the record's spectra they fill.
const int kTables[4] = {1685, 1683, 1684, 1686};  // outdoor, supply, extract, exhaust
const int kTableBase[4] = {40, 50, 45, 35};

// A sound table of eight elements (FixedFlowPoints(2) with the base),
// elements 0-3 measured at fan speed 60, elements 4-7 at 80.
std::vector<SoundPoint> SoundTable(int base, std::vector<double> speeds = {}) {
  std::vector<SoundPoint> table;
  const std::vector<Point> points = FixedFlowPoints(2, base);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double speed = speeds.empty() ? (i < 4 ? 60 : 80) : speeds[i];
    table.push_back({points[i].flow, points[i].pressure, points[i].levels, speed});
  }
  return table;
}

struct Spectra {
  float outdoor[kSpectrum], supply[kSpectrum], extract[kSpectrum], exhaust[kSpectrum],
      surroundings[kSpectrum];
  double total;

  explicit Spectra(const DlgVar& record) {
    std::memcpy(outdoor, &record.RSoundGenerationOutdoor_dB, sizeof(outdoor));
    std::memcpy(supply, &record.RSoundGenerationSupply_dB, sizeof(supply));
    std::memcpy(extract, &record.RSoundGenerationExtract_dB, sizeof(extract));
    std::memcpy(exhaust, &record.RSoundGenerationExhaust_dB, sizeof(exhaust));
    std::memcpy(surroundings, &record.RSoundGenerationSurround_dB, sizeof(surroundings));
    total = record.RSoundGenerationTotal_dB;
  }
  const float* connection(int c) const {
    const float* all[4] = {outdoor, supply, extract, exhaust};
    return all[c];
  }
};

class CalculateSoundsTest : public korrin_test::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    record_ = std::make_unique<DlgVar>();
    CopyFixedText(record_->ClassID, "AFA");
    CopyFixedText(record_->ID, kUnit);
    // Supply side: 300 l/s at 100 + 50 Pa; extract side: 400 l/s at 30 + 20 Pa.
    CopyFixedText(record_->IEditSupply_LS, "300");
    CopyFixedText(record_->IEditExtract_LS, "400");
    CopyFixedText(record_->IEditSupplyAir_PA, "100");
    CopyFixedText(record_->IEditOutdoorAir_PA, "50");
    CopyFixedText(record_->IEditExtractAir_PA, "30");
    CopyFixedText(record_->IEditExhaustAir_PA, "20");
    record_->RPressureDemandSupply_Pa = 100;
    record_->RPressureDemandOutdoor_Pa = 50;
    record_->RPressureDemandExtract_Pa = 30;
    record_->RPressureDemandExhaust_Pa = 20;
  }

  // A unit with kind-30 sound data, no duct-size correction and the four
  // tables (a table may be replaced).
  void UseUnit(const std::vector<std::string>& replaced = {}) {
    std::vector<std::string> attributes = {SoundDescriptionAttribute(30, 0, 100, 400),
                                           DuctSizeAttribute(0, 160, 0)};
    for (int c = 0; c < 4; ++c) {
      const std::string prefix = "\"" + std::to_string(kTables[c]) + "\"";
      bool replace = false;
      for (const std::string& attribute : replaced) replace |= attribute.rfind(prefix, 0) == 0;
      if (!replace)
        attributes.push_back(SoundTableAttribute(kTables[c], SoundTable(kTableBase[c])));
    }
    attributes.insert(attributes.end(), replaced.begin(), replaced.end());
    UseProducts(UnitRecord(kUnit, attributes));
  }

  // Puts a mark into every spectrum and the total.
  void MarkSpectra() {
    float marks[kSpectrum];
    for (float& mark : marks) mark = 7;
    std::memcpy(&record_->RSoundGenerationOutdoor_dB, marks, sizeof(marks));
    std::memcpy(&record_->RSoundGenerationSupply_dB, marks, sizeof(marks));
    std::memcpy(&record_->RSoundGenerationExtract_dB, marks, sizeof(marks));
    std::memcpy(&record_->RSoundGenerationExhaust_dB, marks, sizeof(marks));
    std::memcpy(&record_->RSoundGenerationSurround_dB, marks, sizeof(marks));
    record_->RSoundGenerationTotal_dB = 7;
  }

  std::unique_ptr<DlgVar> record_;
};

// The energetic sum and the A-weighted total, worked out here.
void ExpectSumAndTotal(const Spectra& spectra) {
  const double weighting[8] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
  double weighted = 0;
  for (int k = 0; k < 8; ++k) {
    double energy = 0;
    for (int c = 0; c < 4; ++c) {
      if (spectra.connection(c)[k] > 0) energy += std::pow(10.0, spectra.connection(c)[k] / 10.0);
    }
    const double sum = energy > 0 ? 10 * std::log10(energy) : 0;
    EXPECT_NEAR(sum, spectra.surroundings[k], 1e-3) << "band " << k;
    if (sum > 0) weighted += std::pow(10.0, (sum + weighting[k]) / 10.0);
  }
  EXPECT_NEAR(10 * std::log10(weighted), spectra.total, 1e-3);
  EXPECT_EQ(0, spectra.surroundings[8]);
  EXPECT_EQ(0, spectra.surroundings[9]);
}

TEST_F(CalculateSoundsTest, FanSpeedChoosesTheGroupOfEveryTable) {
  UseUnit();
  // Group 1 (elements 4-7, flows 300 and 400 l/s): the supply side at
  // (300 l/s, 150 Pa) is element 5, the extract side at (400 l/s, 50 Pa)
  // element 6.
  ASSERT_TRUE(CalculateSounds(*library_, record_.get(), 80));
  Spectra spectra(*record_);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(kTableBase[0] + 5 + k, spectra.outdoor[k], 1e-3);
    EXPECT_NEAR(kTableBase[1] + 5 + k, spectra.supply[k], 1e-3);
    EXPECT_NEAR(kTableBase[2] + 6 + k, spectra.extract[k], 1e-3);
    EXPECT_NEAR(kTableBase[3] + 6 + k, spectra.exhaust[k], 1e-3);
  }
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(0, spectra.connection(c)[8]);
    EXPECT_EQ(0, spectra.connection(c)[9]);
  }
  ExpectSumAndTotal(spectra);

  // Group 0 (elements 0-3, flows 100 and 200 l/s): the levels at the
  // pressure on both flows, carried on to the entered flow.
  ASSERT_TRUE(CalculateSounds(*library_, record_.get(), 60));
  spectra = Spectra(*record_);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(qpca_loglin_interp(100, 200, 300, kTableBase[1] + 1 + k, kTableBase[1] + 3 + k),
                spectra.supply[k], 1e-3);
    EXPECT_NEAR(qpca_loglin_interp(100, 200, 400, kTableBase[2] + 0 + k, kTableBase[2] + 2 + k),
                spectra.extract[k], 1e-3);
  }
  ExpectSumAndTotal(spectra);
}

TEST_F(CalculateSoundsTest, EachTableFindsItsOwnGroup) {
  // The exhaust table has the speed 80 only at element 0: no group. The
  // supply table has it at elements 2 and 3: group 2 / 2 = 1.
  UseUnit({SoundTableAttribute(1686, SoundTable(35, {80, 70, 70, 70, 70, 70, 70, 70})),
           SoundTableAttribute(1683, SoundTable(50, {60, 60, 80, 80, 70, 70, 70, 70}))});
  ASSERT_TRUE(CalculateSounds(*library_, record_.get(), 80));
  const Spectra spectra(*record_);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(0, spectra.exhaust[k]);
    EXPECT_NEAR(kTableBase[2] + 6 + k, spectra.extract[k], 1e-3);
    EXPECT_NEAR(kTableBase[1] + 5 + k, spectra.supply[k], 1e-3);
  }
  ExpectSumAndTotal(spectra);
}

TEST_F(CalculateSoundsTest, NoFlowsGiveZerosAndStillSucceed) {
  UseUnit();
  CopyFixedText(record_->IEditSupply_LS, "");
  CopyFixedText(record_->IEditExtract_LS, "");
  MarkSpectra();
  ASSERT_TRUE(CalculateSounds(*library_, record_.get(), 80));
  const Spectra spectra(*record_);
  for (int k = 0; k < kSpectrum; ++k) EXPECT_EQ(0, spectra.surroundings[k]);
  EXPECT_EQ(0, spectra.total);
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> replaced;
  const char* warning;  // part of the expected warning, null: none
};

TEST_F(CalculateSoundsTest, DamagedOrUnequalTablesLeaveAllSpectraZero) {
  std::vector<SoundPoint> longTable;
  for (int i = 0; i < kFlowDataMaxPoints + 1; ++i) longTable.push_back({100, 50, Levels(50), 80});
  const RefusedCase cases[] = {
      {"one table shorter",
       {SoundTableAttribute(1684, {{100, 50, Levels(50), 80}, {200, 50, Levels(50), 80}})},
       nullptr},
      {"a table without 20-byte elements",
       {R"("1684": {"float32": [100, 50, 80, 1, 2]})"},
       "does not hold 20-byte elements"},
      {"tables longer than a flow-data set",
       {SoundTableAttribute(1683, longTable), SoundTableAttribute(1684, longTable),
        SoundTableAttribute(1685, longTable), SoundTableAttribute(1686, longTable)},
       "more than 99"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseUnit(c.replaced);
    MarkSpectra();
    ReportCapture capture;
    EXPECT_FALSE(CalculateSounds(*library_, record_.get(), 80));
    const Spectra spectra(*record_);
    for (int k = 0; k < kSpectrum; ++k) {
      EXPECT_EQ(0, spectra.outdoor[k]);
      EXPECT_EQ(0, spectra.supply[k]);
      EXPECT_EQ(0, spectra.extract[k]);
      EXPECT_EQ(0, spectra.exhaust[k]);
      EXPECT_EQ(0, spectra.surroundings[k]);
    }
    EXPECT_EQ(0, spectra.total);
    if (c.warning != nullptr) {
      EXPECT_TRUE(capture.Saw({c.warning, "(AFA):UNIT"})) << capture.Messages();
    } else {
      EXPECT_TRUE(capture.reports().empty()) << capture.Messages();
    }
  }
}

TEST_F(CalculateSoundsTest, MissingUnitIsReportedAndZeroesTheSpectra) {
  UseUnit();
  CopyFixedText(record_->ID, "GONE");
  MarkSpectra();
  // A data problem is a warning: even when the report asks for a break,
  // none follows.
  ReportCapture capture(PDebug::kBreakBit);
  EXPECT_FALSE(CalculateSounds(*library_, record_.get(), 80));
  EXPECT_EQ(0, capture.DebugBreaks());
  ASSERT_EQ(1u, capture.reports().size());
  const PDebugReport& report = capture.reports()[0];
  EXPECT_EQ(PDebugReport::kWarning, report.kind);
  EXPECT_EQ("Record ((AFA):GONE) not found!", report.message);
  EXPECT_EQ("C_BLDll2::CalculateSounds", report.function);
  const Spectra spectra(*record_);
  for (int k = 0; k < kSpectrum; ++k) EXPECT_EQ(0, spectra.surroundings[k]);
  EXPECT_EQ(0, spectra.total);
}

TEST_F(CalculateSoundsTest, NullRecordAndNegativeFanSpeedChangeNothing) {
  UseUnit();
  {
    ReportCapture capture(PDebug::kBreakBit);
    EXPECT_FALSE(CalculateSounds(*library_, nullptr, 80));
    EXPECT_EQ(0, capture.DebugBreaks());
    ASSERT_EQ(1u, capture.reports().size());
    const PDebugReport& report = capture.reports()[0];
    EXPECT_EQ(PDebugReport::kWarning, report.kind);
    EXPECT_EQ("dlg==NULL!", report.message);
    EXPECT_EQ("Dialogs\\DlgVar", report.source);
    EXPECT_EQ("C_BLDll2::CalculateSounds", report.function);
  }
  MarkSpectra();
  EXPECT_FALSE(CalculateSounds(*library_, record_.get(), -1));
  const Spectra spectra(*record_);
  for (int k = 0; k < kSpectrum; ++k) {
    EXPECT_EQ(7, spectra.supply[k]);
    EXPECT_EQ(7, spectra.surroundings[k]);
  }
  EXPECT_EQ(7, spectra.total);
}

}  // namespace
