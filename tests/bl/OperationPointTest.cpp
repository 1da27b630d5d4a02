// The operation point of an air handling unit: the single-precision
// parabola fit of a fan step, the step search of each fan with its 2 Pa
// tolerance and out-of-range flags, the common step of both fans, and the
// refusals (missing curves, missing unit, no side to compute).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Bl/AhuCalculation.h"
#include "Bl/FixedText.h"
#include "UtilityLib/MemoryTracking.h"
#include "bl/AhuProductJson.h"
#include "bl/LibraryFixture.h"
#include "support/ReportCapture.h"

namespace {

using korrin_test::FanCurveAttribute;
using korrin_test::FanPoint;
using korrin_test::FanStep;
using korrin_test::ReportCapture;
using korrin_test::RisingSteps;
using korrin_test::StepPoints;
using korrin_test::UnitRecord;

// --- FitQuadratic ---

struct FitCase {
  const char* name;
  std::vector<float> flows;
  double c2, c1, c0;  // the parabola the pressures lie on
};

TEST(FitQuadraticTest, PointsOnAParabolaGiveItsCoefficients) {
  const FitCase cases[] = {
      {"three distinct flows", {40, 80, 120}, -0.01, 0.5, 400},
      {"three fan-curve flows", {50, 100, 150}, 0, -1, 299},
      {"five unordered flows", {90, 30, 150, 60, 120}, -0.004, 0.2, 250},
      {"small flows", {1, 2, 3}, 2, -3, 10},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> pressures;
    for (float q : c.flows) pressures.push_back(static_cast<float>(c.c2 * q * q + c.c1 * q + c.c0));
    float c2 = 0, c1 = 0, c0 = 0;
    ASSERT_EQ(0, FitQuadratic(c.flows.data(), pressures.data(), static_cast<int>(c.flows.size()),
                              &c2, &c1, &c0));
    EXPECT_NEAR(c.c2, c2, 1e-4);
    EXPECT_NEAR(c.c1, c1, 1e-2);
    EXPECT_NEAR(c.c0, c0, 0.5);
    // The parabola passes through every point (single precision).
    for (std::size_t i = 0; i < c.flows.size(); ++i) {
      const float q = c.flows[i];
      EXPECT_NEAR(pressures[i], c2 * q * q + c1 * q + c0, 0.02) << "q = " << q;
    }
  }
}

TEST(FitQuadraticTest, PointsWithoutThreeDistinctFlowsGiveNotANumber) {
  const std::vector<std::vector<float>> flowSets = {{100, 100, 100}, {100, 200}, {100}};
  for (const std::vector<float>& flows : flowSets) {
    SCOPED_TRACE(flows.size());
    const std::vector<float> pressures(flows.size(), 200.0f);
    float c2 = 0, c1 = 0, c0 = 0;
    EXPECT_EQ(0, FitQuadratic(flows.data(), pressures.data(), static_cast<int>(flows.size()), &c2,
                              &c1, &c0));
    EXPECT_TRUE(std::isnan(c2) && std::isnan(c1) && std::isnan(c0));
  }
}

TEST(FitQuadraticTest, RefusesNoPointsAndNullInputs) {
  const float flows[3] = {1, 2, 3};
  const float pressures[3] = {1, 2, 3};
  float c2 = 7, c1 = 7, c0 = 7;
  EXPECT_EQ(-1, FitQuadratic(flows, pressures, 0, &c2, &c1, &c0));
  EXPECT_EQ(-1, FitQuadratic(flows, pressures, -3, &c2, &c1, &c0));
  EXPECT_EQ(-1, FitQuadratic(nullptr, pressures, 3, &c2, &c1, &c0));
  EXPECT_EQ(-1, FitQuadratic(flows, nullptr, 3, &c2, &c1, &c0));
  EXPECT_EQ(7, c2);
  // Null outputs are skipped.
  EXPECT_EQ(0, FitQuadratic(flows, pressures, 3, nullptr, nullptr, nullptr));
}

TEST(FitQuadraticTest, MissingWorkMemoryGivesMinusTwoWithoutLeak) {
  const float flows[3] = {1, 2, 3};
  const float pressures[3] = {1, 4, 9};
  for (long failing : {1L, 2L}) {
    SCOPED_TRACE(failing);
    const std::size_t blocks = MT_LiveBlocks();
    float c2 = 7, c1 = 7, c0 = 7;
    MT_FailAfter(failing);
    EXPECT_EQ(-2, FitQuadratic(flows, pressures, 3, &c2, &c1, &c0));
    MT_FailAfter(0);
    EXPECT_EQ(blocks, MT_LiveBlocks());
    EXPECT_EQ(7, c0);
  }
}

// --- ComputeOperationPoint ---

const double kUntouched = 12345;
const char kUnit[] = "UNIT";

// The inputs of one calculation; a null flow leaves that side out.
struct Inputs {
  const double* supplyFlow = nullptr;
  const double* extractFlow = nullptr;
  double supplySide = 0, outdoorSide = 0, extractSide = 0, exhaustSide = 0;
};

// The outputs, starting at kUntouched and with both flags set, so that
// every write shows.
struct Outputs {
  double supplyDemand = kUntouched, outdoorDemand = kUntouched;
  double extractDemand = kUntouched, exhaustDemand = kUntouched;
  double supplyFanSpeed = kUntouched, extractFanSpeed = kUntouched;
  double supplyStep = kUntouched, extractStep = kUntouched;
  double supplyVoltage = kUntouched, extractVoltage = kUntouched;
  bool supplyOutOfRange = true, extractOutOfRange = true;
};

class OperationPointTest : public korrin_test::LibraryTest {
 protected:
  // A unit with the four curve attributes; the second curves are copies of
  // the fan curves. An empty vector leaves that attribute out.
  void UseUnit(const std::vector<FanPoint>& supply, const std::vector<FanPoint>& extract,
               bool secondSupply = true, bool secondExtract = true) {
    std::vector<std::string> attributes;
    if (!supply.empty()) attributes.push_back(FanCurveAttribute(1679, supply));
    if (!extract.empty()) attributes.push_back(FanCurveAttribute(1680, extract));
    if (secondSupply)
      attributes.push_back(FanCurveAttribute(1681, StepPoints(RisingSteps(1, 300, 1, 1))));
    if (secondExtract)
      attributes.push_back(FanCurveAttribute(1682, StepPoints(RisingSteps(1, 300, 1, 1))));
    UseProducts(UnitRecord(kUnit, attributes));
  }

  bool Compute(const Inputs& in, Outputs* out) {
    PdbRecord* unit = pdb_find_record(library_->DatabaseHandle, "AFA", kUnit, 0);
    EXPECT_NE(unit, nullptr);
    return ComputeOperationPoint(
        library_->DatabaseHandle, unit, &out->supplyDemand, &out->outdoorDemand,
        &out->extractDemand, &out->exhaustDemand, &in.supplySide, &in.outdoorSide, &in.extractSide,
        &in.exhaustSide, &out->supplyFanSpeed, &out->extractFanSpeed, &out->supplyStep,
        &out->extractStep, &out->supplyVoltage, &out->extractVoltage, in.supplyFlow, in.extractFlow,
        &out->supplyOutOfRange, &out->extractOutOfRange);
  }
};

// Supply steps of 4 rising curves: at 100 l/s step j delivers 200 + 100 j Pa
// with fan speed 10 + 10 j and voltage 2 + 2 j.
std::vector<FanPoint> SupplyCurve(int steps = 4) {
  return StepPoints(RisingSteps(steps, 300, 10, 2));
}
// Extract steps: 220 + 100 j Pa at 100 l/s, fan speed 15 + 10 j, voltage 3 + 2 j.
std::vector<FanPoint> ExtractCurve(int steps = 4) {
  return StepPoints(RisingSteps(steps, 320, 15, 3));
}

// One side at a time: the supply fan with the extract side left out.
struct SearchCase {
  const char* name;
  double flow;
  double supplySide, outdoorSide;
  int step;          // expected step index, -1: no candidate
  double available;  // what the step delivers at the flow
  bool outOfRange;
};

TEST_F(OperationPointTest, SupplyStepSearch) {
  // Step 0 delivers 199 Pa at 100 l/s (p = 299 - q); steps 1 to 3 rise.
  std::vector<FanStep> steps = RisingSteps(4, 300, 10, 2);
  steps[0].startPressure = 299;
  UseUnit(StepPoints(steps), ExtractCurve());
  const SearchCase cases[] = {
      {"199 Pa available for 200 Pa: found within the tolerance", 100, 150, 50, 0, 199, false},
      {"5 Pa short at step 0: the next step", 100, 155, 50, 1, 300, false},
      {"step 2 reaches 350 Pa", 100, 300, 50, 2, 400, false},
      {"no step reaches the pressure: the last candidate, flagged", 100, 900, 100, 3, 500, true},
      {"below the first point of step 0: step 0, above its curve start", 30, 60, 40, 0, 269, true},
      {"negative pressures count as 0", 100, -100, -50, 0, 199, false},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double flow = c.flow;
    Inputs in;
    in.supplyFlow = &flow;
    in.supplySide = c.supplySide;
    in.outdoorSide = c.outdoorSide;
    Outputs out;
    ASSERT_TRUE(Compute(in, &out));
    const double outdoor = c.outdoorSide > 0 ? c.outdoorSide : 0;
    EXPECT_EQ(c.step, out.supplyStep);
    EXPECT_NEAR(c.available - outdoor, out.supplyDemand, 0.01);
    EXPECT_EQ(outdoor, out.outdoorDemand);
    EXPECT_EQ(10 + 10 * c.step, out.supplyFanSpeed);
    EXPECT_EQ(2 + 2 * c.step, out.supplyVoltage);
    EXPECT_EQ(c.outOfRange, out.supplyOutOfRange);
    // The extract side was not computed; both flags were cleared.
    EXPECT_EQ(kUntouched, out.extractDemand);
    EXPECT_EQ(kUntouched, out.extractStep);
    EXPECT_FALSE(out.extractOutOfRange);
  }
}

TEST_F(OperationPointTest, FlowBeyondEveryStepIsFlaggedAndKeepsTheCallersValues) {
  UseUnit(SupplyCurve(), ExtractCurve());
  const double flow = 400;  // step 3 ends at 300 l/s
  Inputs in;
  in.supplyFlow = &flow;
  Outputs out;
  out.supplyOutOfRange = false;
  ASSERT_TRUE(Compute(in, &out));
  EXPECT_TRUE(out.supplyOutOfRange);
  EXPECT_EQ(kUntouched, out.supplyDemand);
  EXPECT_EQ(kUntouched, out.supplyStep);
  EXPECT_EQ(kUntouched, out.supplyFanSpeed);
}

struct StepCountCase {
  const char* name;
  int steps;        // steps in the curve data
  double required;  // Pa at 100 l/s, reached by step (required - 200) / 100
  int expectedStep;
  bool outOfRange;
};

TEST_F(OperationPointTest, StepCountFollowsThePointsAndStopsAtEight) {
  const StepCountCase cases[] = {
      {"12 points: 4 steps, step 3 reachable", 4, 500, 3, false},
      {"2 points: no step", 0, 100, -1, true},
      {"27 points: only 8 steps used", 9, 1000, 7, true},
  };
  for (const StepCountCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FanPoint> points = SupplyCurve(c.steps);
    if (c.steps == 0) points = {{50, 250, 10, 2}, {100, 200, 10, 2}};
    UseUnit(points, ExtractCurve());
    const double flow = 100;
    Inputs in;
    in.supplyFlow = &flow;
    in.supplySide = c.required;
    Outputs out;
    ASSERT_TRUE(Compute(in, &out));
    EXPECT_EQ(c.outOfRange, out.supplyOutOfRange);
    if (c.expectedStep < 0) {
      EXPECT_EQ(kUntouched, out.supplyStep);
    } else {
      EXPECT_EQ(c.expectedStep, out.supplyStep);
      EXPECT_NEAR(200 + 100 * c.expectedStep, out.supplyDemand, 0.05);
    }
  }
}

TEST_F(OperationPointTest, StepThatCannotBeFittedIsNeverChosen) {
  // Step 1's three points share one flow; at 150 l/s it is a candidate, but
  // what it delivers is unknown, so the search goes on to step 3 (step 2's
  // range starts at step 1's flow).
  std::vector<FanPoint> points = SupplyCurve();
  for (int i = 3; i < 6; ++i) points[i].flow = 200;
  UseUnit(points, ExtractCurve());
  const double flow = 150;
  Inputs in;
  in.supplyFlow = &flow;
  in.supplySide = 300;
  Outputs out;
  ASSERT_TRUE(Compute(in, &out));
  EXPECT_EQ(3, out.supplyStep);
  EXPECT_NEAR(600 - 150, out.supplyDemand, 0.05);
  EXPECT_FALSE(out.supplyOutOfRange);
}

TEST_F(OperationPointTest, ExtractSideUsesItsOwnCurveAndTheExhaustPressure) {
  UseUnit(SupplyCurve(), ExtractCurve());
  const double flow = 100;
  Inputs in;
  in.extractFlow = &flow;
  in.extractSide = 250;
  in.exhaustSide = 60;  // 310 Pa: step 1 delivers 320
  Outputs out;
  ASSERT_TRUE(Compute(in, &out));
  EXPECT_EQ(1, out.extractStep);
  EXPECT_NEAR(320 - 60, out.extractDemand, 0.05);
  EXPECT_EQ(60, out.exhaustDemand);
  EXPECT_EQ(25, out.extractFanSpeed);
  EXPECT_EQ(5, out.extractVoltage);
  EXPECT_FALSE(out.extractOutOfRange);
  EXPECT_EQ(kUntouched, out.supplyStep);
}

struct CommonStepCase {
  const char* name;
  double supplyRequired, extractRequired;  // at 100 l/s each
  int supplySteps;                         // steps of the supply curve
  int supplyStep, extractStep;             // expected
};

TEST_F(OperationPointTest, BothFansRunAtTheHigherStep) {
  const CommonStepCase cases[] = {
      // Supply alone: step 1 (300 Pa); extract alone: step 3 (520 Pa).
      {"supply follows the extract fan", 250, 500, 4, 3, 3},
      // Supply alone: step 2; extract alone: step 0.
      {"extract follows the supply fan", 390, 200, 4, 2, 2},
      {"same step", 290, 310, 4, 1, 1},
      // The supply curve has only steps 0 and 1: it stays at its own step.
      {"a fan without the other's step keeps its own", 250, 500, 2, 1, 3},
  };
  for (const CommonStepCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseUnit(SupplyCurve(c.supplySteps), ExtractCurve());
    const double supplyFlow = 100, extractFlow = 100;
    Inputs in;
    in.supplyFlow = &supplyFlow;
    in.extractFlow = &extractFlow;
    in.supplySide = c.supplyRequired - 40;
    in.outdoorSide = 40;
    in.extractSide = c.extractRequired - 30;
    in.exhaustSide = 30;
    Outputs out;
    ASSERT_TRUE(Compute(in, &out));
    EXPECT_EQ(c.supplyStep, out.supplyStep);
    EXPECT_NEAR(200 + 100 * c.supplyStep - 40, out.supplyDemand, 0.05);
    EXPECT_EQ(40, out.outdoorDemand);
    EXPECT_EQ(10 + 10 * c.supplyStep, out.supplyFanSpeed);
    EXPECT_EQ(2 + 2 * c.supplyStep, out.supplyVoltage);
    EXPECT_EQ(c.extractStep, out.extractStep);
    EXPECT_NEAR(220 + 100 * c.extractStep - 30, out.extractDemand, 0.05);
    EXPECT_EQ(30, out.exhaustDemand);
    EXPECT_EQ(15 + 10 * c.extractStep, out.extractFanSpeed);
    EXPECT_EQ(3 + 2 * c.extractStep, out.extractVoltage);
    EXPECT_FALSE(out.supplyOutOfRange);
    EXPECT_FALSE(out.extractOutOfRange);
  }
}

struct MissingCurveCase {
  const char* name;
  bool supply, extract, secondSupply, secondExtract;
};

TEST_F(OperationPointTest, MissingCurveOfAComputedSideLeavesEverythingUnchanged) {
  const MissingCurveCase cases[] = {
      {"supply fan curve", false, true, true, true},
      {"extract fan curve", true, false, true, true},
      {"second supply-side curve", true, true, false, true},
      {"second extract-side curve", true, true, true, false},
  };
  for (const MissingCurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseUnit(c.supply ? SupplyCurve() : std::vector<FanPoint>(),
            c.extract ? ExtractCurve() : std::vector<FanPoint>(), c.secondSupply, c.secondExtract);
    const double flow = 100;
    Inputs in;
    in.supplyFlow = &flow;
    in.extractFlow = &flow;
    Outputs out;
    EXPECT_FALSE(Compute(in, &out));
    EXPECT_EQ(kUntouched, out.supplyDemand);
    EXPECT_EQ(kUntouched, out.extractDemand);
    EXPECT_EQ(kUntouched, out.supplyStep);
    EXPECT_TRUE(out.supplyOutOfRange);
    EXPECT_TRUE(out.extractOutOfRange);
  }
}

TEST_F(OperationPointTest, ASideWithoutFlowOrOutputIsNotComputed) {
  // Without the supply curves the supply side may still be left out.
  UseUnit({}, ExtractCurve(), false, true);
  const double flow = 100;
  Inputs in;
  in.extractFlow = &flow;
  Outputs out;
  EXPECT_TRUE(Compute(in, &out));
  EXPECT_EQ(0, out.extractStep);
  EXPECT_EQ(kUntouched, out.supplyStep);

  // Neither side: a missing output counts like a missing flow.
  PdbRecord* unit = pdb_find_record(library_->DatabaseHandle, "AFA", kUnit, 0);
  double demand = kUntouched, speed = kUntouched, step = kUntouched, voltage = kUntouched;
  EXPECT_FALSE(ComputeOperationPoint(
      library_->DatabaseHandle, unit, &demand, nullptr, &demand, &demand, nullptr, nullptr, nullptr,
      nullptr, &speed, &speed, &step, nullptr, &voltage, &voltage, &flow, &flow, nullptr, nullptr));
  EXPECT_EQ(kUntouched, demand);
  EXPECT_EQ(kUntouched, step);
}

// --- GetDpFromFlowDataType ---

TEST_F(OperationPointTest, RecordLookupReportsAMissingUnitAndANullRecord) {
  UseUnit(SupplyCurve(), ExtractCurve());
  auto record = std::make_unique<DlgVar>();
  CopyFixedText(record->ClassID, "AFA");
  CopyFixedText(record->ID, "NO SUCH UNIT");
  const double flow = 100, pressure = 0;
  Outputs out;
  auto call = [&](DlgVar* dlg) {
    return GetDpFromFlowDataType(
        *library_, dlg, &out.supplyDemand, &out.outdoorDemand, &out.extractDemand,
        &out.exhaustDemand, &pressure, &pressure, &pressure, &pressure, &out.supplyFanSpeed,
        &out.extractFanSpeed, &out.supplyStep, &out.extractStep, &out.supplyVoltage,
        &out.extractVoltage, &flow, &flow, &out.supplyOutOfRange, &out.extractOutOfRange);
  };
  {
    ReportCapture capture(PDebug::kBreakBit);  // a warning never breaks
    EXPECT_FALSE(call(record.get()));
    EXPECT_EQ(0, capture.DebugBreaks());
    ASSERT_EQ(1u, capture.reports().size());
    const PDebugReport& report = capture.reports()[0];
    EXPECT_EQ(PDebugReport::kWarning, report.kind);
    EXPECT_EQ("Record ((AFA):NO SUCH UNIT) not found!", report.message);
    EXPECT_EQ("Bl\\ComboListGetData", report.source);
    EXPECT_EQ("C_BLDll2::GetDpFromFlowDataType", report.function);
    EXPECT_EQ(kUntouched, out.supplyStep);
  }
  {
    ReportCapture capture(PDebug::kBreakBit);
    EXPECT_FALSE(call(nullptr));
    ASSERT_EQ(1u, capture.reports().size());
    EXPECT_EQ(PDebugReport::kError, capture.reports()[0].kind);
    EXPECT_EQ(1, capture.DebugBreaks());
  }
  CopyFixedText(record->ID, kUnit);
  EXPECT_TRUE(call(record.get()));
  EXPECT_EQ(0, out.supplyStep);
  EXPECT_EQ(0, out.extractStep);
}

}  // namespace
