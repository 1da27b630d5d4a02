// What the diagrams read from a unit record: fan steps and their labels,
// sound levels at an operating point by the fan laws, the static pressure's
// duct area, and the answers of L2dg_init.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PressureLib/DiagramData.h"
#include "PressureLib/Diagrams.h"
#include "PressureTestSupport.h"

namespace {

using pressure_test::FixtureDatabase;

// Two fan steps (a broken third one), a supply sound table that follows the
// fan laws from the point (100 l/s, 200 Pa), and a 200 mm round duct.
const char kUnit[] = R"(
  {"class": "AFA", "key": "UNIT", "attributes": {
    "1679": {"struct": "f32 f32 f32 f32", "elements": [
      [10, 200, 40, 4], [60, 180, 40, 4], [110, 120, 40, 4],
      [20, 400, 100, 10], [90, 350, 100, 10], [160, 250, 100, 10],
      [30, 500, 5, 5], [30, 450, 5, 5], [200, 300, 5, 5]]},
    "1683": {"struct": "f32 f32 u8x8 f32", "elements": [
      [100, 200, [60, 58, 56, 54, 52, 50, 48, 46], 40],
      [50, 100, [51, 49, 47, 45, 43, 41, 39, 37], 40],
      [150, 400, [68, 66, 64, 62, 60, 58, 56, 54], 100]]},
    "1688": {"struct": "i16 i16 i16", "elements": [[0, 200, 0]]}}},
  {"class": "AFA", "key": "DAMAGED", "attributes": {
    "1679": {"float32": [10, 200, 40, 4, 60, 180, 40, 4, 110, 120, 40, 4]},
    "1683": {"float32": [100, 200, 60, 40]}}},
  {"class": "AFA", "key": "QUIET", "attributes": {
    "1679": {"struct": "f32 f32 f32 f32", "elements": [
      [10, 200, 4, 4], [60, 180, 4, 4], [110, 120, 4, 4]]}}})";

TEST(DiagramDataTest, FanStepsPassThroughTheirPointsAndSkipBrokenSteps) {
  FixtureDatabase db(kUnit);
  const std::vector<FanStep> steps = ReadFanSteps(db.handle(), db.Unit("UNIT"), 1679);
  ASSERT_EQ(steps.size(), 2u);  // the third repeats a flow
  for (const FanStep& step : steps) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(step.Pressure(step.flows[i]), step.pressures[i], 1e-3);
  }
  EXPECT_EQ(FanStepLabel(steps[0]), "40 %");
  // A curve or sound table of another element size is not read at all.
  EXPECT_TRUE(ReadFanSteps(db.handle(), db.Unit("DAMAGED"), 1679).empty());
  EXPECT_TRUE(ReadSoundTable(db.handle(), db.Unit("DAMAGED"), 1683).empty());
  EXPECT_TRUE(ReadFanSteps(db.handle(), nullptr, 1679).empty());
  EXPECT_EQ(FanStepLabel(ReadFanSteps(db.handle(), db.Unit("QUIET"), 1679)[0]), "4 V");
  FanStep numbered = steps[0];
  numbered.fanSpeed = 2;
  numbered.voltage = 4;
  EXPECT_EQ(FanStepLabel(numbered), "step 2 (4 V)");
}

TEST(DiagramDataTest, SoundLevelsFollowTheFanLawsWithinTheTablesFlows) {
  FixtureDatabase db(kUnit);
  const std::vector<SoundPoint> table = ReadSoundTable(db.handle(), db.Unit("UNIT"), 1683);
  ASSERT_EQ(table.size(), 3u);
  float levels[8];
  // At a measured point: its own levels.
  ASSERT_TRUE(SoundLevelsAt(table, 100, 200, levels));
  EXPECT_FLOAT_EQ(levels[0], 60);
  // Between the points every point, moved by the fan laws, gives the same
  // levels up to the whole decibels the table holds.
  ASSERT_TRUE(SoundLevelsAt(table, 120, 300, levels));
  EXPECT_NEAR(levels[0], 60 + 10 * std::log10(1.2) + 20 * std::log10(1.5), 0.25);
  ASSERT_TRUE(SoundLevelsAt(table, 70, 120, levels));
  EXPECT_NEAR(levels[7], 46 + 10 * std::log10(0.7) + 20 * std::log10(0.6), 0.25);
  // Outside the table's flows there is no answer.
  EXPECT_FALSE(SoundLevelsAt(table, 40, 100, levels));
  EXPECT_FALSE(SoundLevelsAt(table, 151, 100, levels));
  EXPECT_FALSE(SoundLevelsAt({}, 100, 200, levels));
}

TEST(DiagramDataTest, StaticPressureUsesTheDuctsCrossSection) {
  FixtureDatabase db(kUnit);
  const double area = DuctArea(db.handle(), db.Unit("UNIT"));
  EXPECT_NEAR(area, M_PI * 0.01, 1e-9);
  // 100 l/s through 200 mm: 3.18 m/s, 0.6 * v^2 = 6.08 Pa.
  EXPECT_NEAR(DynamicPressure(100, area), 6.079, 0.01);
  EXPECT_EQ(DuctArea(db.handle(), db.Unit("QUIET")), 0);
  EXPECT_EQ(DynamicPressure(100, 0), 0);
}

TEST(DiagramDataTest, SoundDiagramInitAnswersWhatItCannotDraw) {
  FixtureDatabase db(kUnit);
  const float spectrum[8] = {62, 61, 59, 57, 54, 50, 45, 39};
  struct Case {
    const char* what;
    PdbRecord* record;
    int connection;
    float flow, pressure;
    const float* given;  // the caller's spectrum, or null
    int expected;
  } cases[] = {
      {"drawable", db.Unit("UNIT"), 0, 100, 200, nullptr, 0},
      // A spectrum belongs to a point of flow and pressure: none is made up.
      {"flow only", db.Unit("UNIT"), 0, 100, 0, nullptr, -3},
      {"flow only, with a spectrum", db.Unit("UNIT"), 0, 100, 0, spectrum, -3},
      {"null record", nullptr, 0, 100, 200, nullptr, -1},
      {"no sound data", db.Unit("QUIET"), 0, 100, 200, nullptr, -2},
      {"no table for the extract side", db.Unit("UNIT"), 1, 100, 200, nullptr, -2},
      {"no flow", db.Unit("UNIT"), 0, 0, 200, nullptr, -3},
      {"beyond the table's flows", db.Unit("UNIT"), 0, 170, 200, nullptr, -3},
      {"beyond them, with the caller's spectrum", db.Unit("UNIT"), 0, 170, 200, spectrum, 0},
      {"unknown connection", db.Unit("UNIT"), 7, 100, 200, nullptr, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    L2dg_reset_parameters();
    L2dg_set_spectrum(c.given);
    EXPECT_EQ(L2dg_init(nullptr, db.handle(), c.record, c.connection, c.flow, c.pressure, 0, 0),
              c.expected);
    L2dg_release();
  }
}

}  // namespace
