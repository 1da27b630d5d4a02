// The operation point of the chosen air handling unit: each fan's curve is a
// series of fan steps of three measured points; the parabola through a
// step's points gives the pressure the fan delivers at the entered flow, and
// the first step that brackets the flow and delivers the required pressure
// is the fan's step. Both fans of a unit share one control, so they end at
// the higher of the two steps.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Bl/AhuCalculation.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Bl/UnitFilter.h"
#include "Bl/UnitRecord.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Bl\\ComboListGetData";
const int kPointsPerStep = 3;
const int kFanCurvePointSize = 16;
const int kMaxFanCurvePoints = kFanCurveBytes / kFanCurvePointSize;

// One point of a fan curve attribute.
struct FanCurvePoint {
  float flow;
  float pressure;
  float fanSpeed;
  float voltage;
};
static_assert(sizeof(FanCurvePoint) == kFanCurvePointSize, "a fan curve point is 16 bytes");

// The first kFanCurveBytes of a fan curve attribute, in aligned memory. The
// bytes beyond what the attribute holds are zero.
struct FanCurve {
  int count = 0;  // elements the attribute declares (0: absent)
  unsigned char bytes[kFanCurveBytes] = {};

  // Steps that may be used: whole steps of the points present, at most
  // kMaxFanSteps, so a step never reads past the buffer.
  int StepCount() const {
    const int points = count < kMaxFanCurvePoints ? count : kMaxFanCurvePoints;
    const int steps = points / kPointsPerStep;
    return steps < kMaxFanSteps ? steps : kMaxFanSteps;
  }
  FanCurvePoint Point(int index) const {
    FanCurvePoint point;
    std::memcpy(&point, bytes + index * kFanCurvePointSize, sizeof(point));
    return point;
  }
};

FanCurve ReadFanCurve(int16_t database, PdbRecord* unit, int number) {
  FanCurve curve;
  int16_t count = 0;
  pdb_get_record_attribute(database, unit, number, &count, curve.bytes, kFanCurveBytes);
  curve.count = count;
  return curve;
}

// What each step of one fan delivers at one flow.
struct FanSteps {
  int stepCount = 0;
  double available[kMaxFanSteps];  // pressure the step delivers at the flow; NaN: unknown
  double fanSpeed[kMaxFanSteps];   // setting of the step (from its first point)
  double voltage[kMaxFanSteps];    // control voltage of the step (from its first point)
};

FanSteps EvaluateSteps(const FanCurve& curve, double flow) {
  FanSteps steps;
  steps.stepCount = curve.StepCount();
  for (int j = 0; j < kMaxFanSteps; ++j) {
    steps.available[j] = std::numeric_limits<double>::quiet_NaN();
    steps.fanSpeed[j] = 0;
    steps.voltage[j] = 0;
  }
  for (int j = 0; j < steps.stepCount; ++j) {
    float flows[kPointsPerStep];
    float pressures[kPointsPerStep];
    for (int i = 0; i < kPointsPerStep; ++i) {
      const FanCurvePoint point = curve.Point(kPointsPerStep * j + i);
      flows[i] = point.flow;
      pressures[i] = point.pressure;
    }
    float c2 = 0, c1 = 0, c0 = 0;
    // A step that cannot be fitted stays NaN and is never chosen: every
    // comparison with NaN is false.
    if (FitQuadratic(flows, pressures, kPointsPerStep, &c2, &c1, &c0) == 0) {
      steps.available[j] = c2 * flow * flow + c1 * flow + c0;
    }
    const FanCurvePoint first = curve.Point(kPointsPerStep * j);
    steps.fanSpeed[j] = first.fanSpeed;
    steps.voltage[j] = first.voltage;
  }
  return steps;
}

// The outputs of one side of the unit.
struct SideOutputs {
  double* fanDemand;         // supply or extract pressure demand
  double* connectionDemand;  // outdoor or exhaust pressure demand
  double* fanSpeed;
  double* step;
  double* voltage;
  bool* outOfRange;  // may be null

  bool Complete() const {
    return fanDemand != nullptr && connectionDemand != nullptr && fanSpeed != nullptr &&
           step != nullptr && voltage != nullptr;
  }
};

// Puts the side at step j: the fan's demand is what the step delivers less
// the pressure of the connection on the far side of the unit.
void TakeStep(const FanSteps& steps, int j, double connectionPressure, const SideOutputs& out) {
  *out.fanDemand = steps.available[j] - connectionPressure;
  *out.connectionDemand = connectionPressure;
  *out.fanSpeed = steps.fanSpeed[j];
  *out.voltage = steps.voltage[j];
  *out.step = j;
}

// Searches the fan's step for the flow and the required total pressure and
// fills the outputs from each candidate on the way. Returns the 1-based
// number of the last candidate step, 0 when no step brackets the flow.
int SearchStep(const FanCurve& curve, const FanSteps& steps, double flow, double required,
               double connectionPressure, const SideOutputs& out) {
  int lastCandidate = 0;
  bool found = false;
  for (int j = 0; j < steps.stepCount && !found; ++j) {
    // A step covers the flows from the start of the step below it to its
    // own end; the lowest step also everything below its end.
    const FanCurvePoint start = curve.Point(kPointsPerStep * (j == 0 ? 0 : j - 1));
    const FanCurvePoint end = curve.Point(kPointsPerStep * j + 2);
    bool candidate = start.flow < flow && flow <= end.flow;
    if (j == 0 && end.flow > flow) candidate = true;
    if (!candidate) continue;

    TakeStep(steps, j, connectionPressure, out);
    const double stepStartPressure = curve.Point(kPointsPerStep * j).pressure;
    if (out.outOfRange != nullptr) {
      *out.outOfRange = stepStartPressure + kPressureTolerance < steps.available[j];
    }
    found = required - kPressureTolerance <= steps.available[j];
    lastCandidate = j + 1;
  }
  if (!found && out.outOfRange != nullptr) *out.outOfRange = true;
  return lastCandidate;
}

double PressureOrZero(const double* pressure) {
  if (pressure == nullptr) return 0;
  return *pressure > 0 ? *pressure : 0;  // negative and NaN count as 0
}

}  // namespace

int FitQuadratic(const float* flows, const float* pressures, int count, float* c2, float* c1,
                 float* c0) {
  if (count < 1 || flows == nullptr || pressures == nullptr) return -1;
  const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(count);
  float* q = static_cast<float*>(MT_Alloc(bytes, kSource, __LINE__));
  float* r = static_cast<float*>(MT_Alloc(bytes, kSource, __LINE__));
  if (q == nullptr || r == nullptr) {
    MT_Free(q, kSource, __LINE__);
    MT_Free(r, kSource, __LINE__);
    return -2;
  }
  // The two regressors: the flow and its square.
  for (int i = 0; i < count; ++i) {
    q[i] = flows[i];
    r[i] = flows[i] * flows[i];
  }
  float sumQ = 0, sumR = 0, sumP = 0, sumQQ = 0, sumRR = 0, sumQR = 0, sumQP = 0, sumRP = 0;
  for (int i = 0; i < count; ++i) {
    const float p = pressures[i];
    sumQ += q[i];
    sumR += r[i];
    sumP += p;
    sumQQ += q[i] * q[i];
    sumRR += r[i] * r[i];
    sumQR += q[i] * r[i];
    sumQP += q[i] * p;
    sumRP += r[i] * p;
  }
  MT_Free(q, kSource, __LINE__);
  MT_Free(r, kSource, __LINE__);

  const float n = static_cast<float>(count);
  const float sqq = sumQQ - sumQ * sumQ / n;
  const float srr = sumRR - sumR * sumR / n;
  const float sqr = sumQR - sumQ * sumR / n;
  const float sqp = sumQP - sumQ * sumP / n;
  const float srp = sumRP - sumR * sumP / n;
  const float d = sqq * srr - sqr * sqr;
  float b1 = std::numeric_limits<float>::quiet_NaN();
  float b2 = b1;
  float b0 = b1;
  // Without three distinct flows the system has no single solution; the
  // coefficients stay NaN rather than dividing by zero.
  if (d != 0 && std::isfinite(d)) {
    b1 = (srr * sqp - sqr * srp) / d;
    b2 = (sqq * srp - sqr * sqp) / d;
    b0 = sumP / n - b1 * sumQ / n - b2 * sumR / n;
  }
  if (c2 != nullptr) *c2 = b2;
  if (c1 != nullptr) *c1 = b1;
  if (c0 != nullptr) *c0 = b0;
  return 0;
}

bool ComputeOperationPoint(int16_t database, PdbRecord* unit, double* supplyDemand,
                           double* outdoorDemand, double* extractDemand, double* exhaustDemand,
                           const double* supplySidePressure, const double* outdoorSidePressure,
                           const double* extractSidePressure, const double* exhaustSidePressure,
                           double* supplyFanSpeed, double* extractFanSpeed, double* supplyStep,
                           double* extractStep, double* supplyVoltage, double* extractVoltage,
                           const double* supplyFlow, const double* extractFlow,
                           bool* supplyOutOfRange, bool* extractOutOfRange) {
  const SideOutputs supply{supplyDemand, outdoorDemand, supplyFanSpeed,
                           supplyStep,   supplyVoltage, supplyOutOfRange};
  const SideOutputs extract{extractDemand, exhaustDemand,  extractFanSpeed,
                            extractStep,   extractVoltage, extractOutOfRange};
  const bool computeSupply = supplyFlow != nullptr && supply.Complete();
  const bool computeExtract = extractFlow != nullptr && extract.Complete();
  if (!computeSupply && !computeExtract) return false;

  const double supplySide = PressureOrZero(supplySidePressure);
  const double outdoorSide = PressureOrZero(outdoorSidePressure);
  const double extractSide = PressureOrZero(extractSidePressure);
  const double exhaustSide = PressureOrZero(exhaustSidePressure);
  const double requiredSupply = supplySide + outdoorSide;
  const double requiredExtract = extractSide + exhaustSide;

  const FanCurve supplyCurve = ReadFanCurve(database, unit, kAttributeSupplyFanCurve);
  const FanCurve secondSupply = ReadFanCurve(database, unit, kAttributeSecondSupplyCurve);
  const FanCurve extractCurve = ReadFanCurve(database, unit, kAttributeExtractFanCurve);
  const FanCurve secondExtract = ReadFanCurve(database, unit, kAttributeSecondExtractCurve);
  // The second curves are only required to be there.
  if (computeSupply && (supplyCurve.count <= 0 || secondSupply.count <= 0)) return false;
  if (computeExtract && (extractCurve.count <= 0 || secondExtract.count <= 0)) return false;

  FanSteps supplySteps;
  FanSteps extractSteps;
  if (computeSupply) supplySteps = EvaluateSteps(supplyCurve, *supplyFlow);
  if (computeExtract) extractSteps = EvaluateSteps(extractCurve, *extractFlow);

  if (supplyOutOfRange != nullptr) *supplyOutOfRange = false;
  if (extractOutOfRange != nullptr) *extractOutOfRange = false;

  int supplyLast = 0;
  int extractLast = 0;
  if (computeSupply) {
    supplyLast =
        SearchStep(supplyCurve, supplySteps, *supplyFlow, requiredSupply, outdoorSide, supply);
  }
  if (computeExtract) {
    extractLast =
        SearchStep(extractCurve, extractSteps, *extractFlow, requiredExtract, exhaustSide, extract);
  }

  // One control drives both fans: the lower one follows the higher, as far
  // as its own curve has that step.
  if (computeSupply && computeExtract) {
    if (extractLast > supplyLast && extractLast <= supplySteps.stepCount) {
      TakeStep(supplySteps, extractLast - 1, outdoorSide, supply);
    } else if (supplyLast > extractLast && supplyLast <= extractSteps.stepCount) {
      TakeStep(extractSteps, supplyLast - 1, exhaustSide, extract);
    }
  }
  return true;
}

bool GetDpFromFlowDataType(C_BLDll2& library, const DlgVar* record, double* supplyDemand,
                           double* outdoorDemand, double* extractDemand, double* exhaustDemand,
                           const double* supplySidePressure, const double* outdoorSidePressure,
                           const double* extractSidePressure, const double* exhaustSidePressure,
                           double* supplyFanSpeed, double* extractFanSpeed, double* supplyStep,
                           double* extractStep, double* supplyVoltage, double* extractVoltage,
                           const double* supplyFlow, const double* extractFlow,
                           bool* supplyOutOfRange, bool* extractOutOfRange) {
  const char kFunction[] = "C_BLDll2::GetDpFromFlowDataType";
  if (record == nullptr) {
    KORRIN_ERROR("dlgVar==NULL", kSource, kFunction);
    return false;
  }
  const std::string recordClass = FixedFieldText(record->ClassID);
  const std::string id = FixedFieldText(record->ID);
  PdbRecord* unit = FindUnitRecord(library.DatabaseHandle, recordClass, id, kSource, kFunction);
  if (unit == nullptr) return false;
  return ComputeOperationPoint(
      library.DatabaseHandle, unit, supplyDemand, outdoorDemand, extractDemand, exhaustDemand,
      supplySidePressure, outdoorSidePressure, extractSidePressure, exhaustSidePressure,
      supplyFanSpeed, extractFanSpeed, supplyStep, extractStep, supplyVoltage, extractVoltage,
      supplyFlow, extractFlow, supplyOutOfRange, extractOutOfRange);
}

namespace {

// The number an edit field of the record holds; 0 when it does not start
// with one.
template <std::size_t N>
double NumberIn(const char (&field)[N]) {
  return std::strtod(FixedFieldText(field).c_str(), nullptr);
}

}  // namespace

RecordOperationPoint OperationPointOfRecord(C_BLDll2& library, const DlgVar* record) {
  RecordOperationPoint point;
  const EnteredValues entered = ReadEnteredValues(record);
  if (!entered.supplyFlowGiven || !entered.extractFlowGiven) return point;
  const double supplySide = NumberIn(record->IEditSupplyAir_PA);
  const double outdoorSide = NumberIn(record->IEditOutdoorAir_PA);
  const double extractSide = NumberIn(record->IEditExtractAir_PA);
  const double exhaustSide = NumberIn(record->IEditExhaustAir_PA);
  GetDpFromFlowDataType(library, record, &point.supplyDemand, &point.outdoorDemand,
                        &point.extractDemand, &point.exhaustDemand, &supplySide, &outdoorSide,
                        &extractSide, &exhaustSide, &point.supplyFanSpeed, &point.extractFanSpeed,
                        &point.supplyStep, &point.extractStep, &point.supplyVoltage,
                        &point.extractVoltage, &entered.supplyFlow, &entered.extractFlow,
                        &point.supplyOutOfRange, &point.extractOutOfRange);
  return point;
}
