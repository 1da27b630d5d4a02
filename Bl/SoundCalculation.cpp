// The sound power the chosen air handling unit generates at its four duct
// connections at the operation point: each connection's sound table is put
// into a flow-data set, the levels at the point are interpolated in it the
// way its kind of measurement asks, and the four spectra are summed into the
// spectrum radiated to the surroundings.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "Bl/AhuCalculation.h"
#include "Bl/FixedText.h"
#include "Bl/Report.h"
#include "Bl/UnitFilter.h"
#include "Bl/UnitRecord.h"
#include "UtilityLib/PDebug.h"

namespace {

const char kSource[] = "Dialogs\\DlgVar";
const char kFunction[] = "C_BLDll2::CalculateSounds";

const int kBands = 8;
const int kSpectrumSize = 10;  // the record's spectra: eight bands and two spare zeros
const int kMaxSystemCurves = 20;
const float kSmallest = 0.001f;  // flows and pressures below this count as none
const float kSameCurve = 0.1f;   // relative difference of one system curve
const float kSameFlow = 0.1f;    // l/s between points of one measured flow
const float kNoPressure = 1e-7f;
const double kQuarterPi = 0.785398163375;
const double kSmallestArea = 1e-7;  // m2

// Kinds of sound data.
const int kKindAtMinimumPressure = 10;
const int kKindAtMinimumPressureToo = 11;
const int kKindAlongFlow = 12;
const int kKindSystemCurves = 20;
const int kKindSystemCurvesToo = 22;
const int kKindSystemCurvesThird = 13;
const int kKindFixedFlows = 30;
const int kKindFixedFlowsToo = 40;

// NaN and everything below 0 give 0; everything above high gives high.
float ClampLevel(float level, float high) {
  if (!(level > 0)) return 0;
  return level > high ? high : level;
}

// The points of a set, in aligned memory.
struct SetPoints {
  int count = 0;
  QpcaPoint points[kFlowDataMaxPoints];

  explicit SetPoints(const QpcaFlowData* set) {
    count = FlowDataPointCount(set);
    if (count > kFlowDataMaxPoints) count = kFlowDataMaxPoints;
    if (count < 0) count = 0;
    for (int i = 0; i < count; ++i) points[i] = FlowDataPoint(set, i);
  }
};

// The two points around target t by one coordinate: the closest pair
// around t, or two points on the nearer side when t lies outside them.
// Only points that candidate accepts take part. False when fewer than two
// do.
template <typename Coordinate, typename Candidate>
bool Bracket(const SetPoints& set, float t, Coordinate coordinate, Candidate candidate,
             QpcaPoint* a, QpcaPoint* b) {
  int taken = 0;
  for (int i = 0; i < set.count; ++i) {
    const QpcaPoint& point = set.points[i];
    if (!candidate(point)) continue;
    const float c = coordinate(point);
    if (taken == 0) {
      *a = point;
    } else if (taken == 1) {
      *b = point;
      if (c < coordinate(*a)) std::swap(*a, *b);
    } else if (c < coordinate(*a)) {
      if (t < coordinate(*a)) *a = point;
    } else if (c > coordinate(*b)) {
      if (t > coordinate(*b)) *b = point;
    } else if (t > c) {
      *a = point;
    } else {
      *b = point;
    }
    ++taken;
  }
  return taken >= 2;
}

float FlowOf(const QpcaPoint& point) { return point.flow; }
float PressureOf(const QpcaPoint& point) { return point.pressure; }
bool AnyPoint(const QpcaPoint&) { return true; }

// Levels of the pair interpolated at x along the coordinate given by xa, xb.
void InterpolateLevels(float xa, float xb, float x, const QpcaPoint& a, const QpcaPoint& b,
                       float* levels) {
  for (int k = 0; k < kBands; ++k) {
    levels[k] = qpca_loglin_interp(xa, xb, x, a.levels[k], b.levels[k]);
  }
}

// Kinds 10, 11, 12: one curve at the lowest pressure of the data.
int AtMinimumPressure(const QpcaFlowData* data, const SetPoints& set, int kind, float q,
                      float* levels) {
  const float lowest = qpca_dptotmin(data, q);
  if (lowest <= kNoPressure) return kSoundNoMinimumPressure;
  QpcaPoint a, b;
  if (!Bracket(set, q, FlowOf, AnyPoint, &a, &b)) return kSoundNoFlowBracket;
  if (kind == kKindAlongFlow) {
    InterpolateLevels(a.flow, b.flow, q, a, b, levels);
  } else {
    InterpolateLevels(a.pressure, b.pressure, lowest, a, b, levels);
  }
  for (int k = 0; k < kBands; ++k) levels[k] = ClampLevel(levels[k], kHighestLevel);
  return kSoundDone;
}

// Kinds 20, 22, 13: measurements along several system curves p = k q^2;
// the levels are interpolated on the two curves around the point and then
// between them.
int OnSystemCurves(const QpcaFlowData* data, const SetPoints& set, float q, float p,
                   float* levels) {
  float minimum = 0, maximum = 0;
  qpca_minmaxdptot(data, q, &minimum, &maximum);
  if (p < minimum) p = minimum;
  if (p > maximum) p = maximum;
  const float reference = p / (q * q);

  float curves[kMaxSystemCurves];
  int curveCount = 0;
  for (int i = 0; i < set.count; ++i) {
    if (curveCount == kMaxSystemCurves) return kSoundTooManyCurves;
    const QpcaPoint& point = set.points[i];
    if (point.flow < kSmallest || point.pressure < kSmallest) return kSoundPointAtZero;
    const float k = point.pressure / (point.flow * point.flow);
    bool known = false;
    for (int e = 0; e < curveCount && !known; ++e) {
      known = std::fabs(k - curves[e]) < kSameCurve * curves[e];
    }
    if (!known) curves[curveCount++] = k;
  }
  if (curveCount < 2) return kSoundTooFewCurves;

  int j = 0;
  for (int e = curveCount - 2; e >= 1; --e) {
    if (curves[e] > reference) {
      j = e;
      break;
    }
  }
  if (!(curves[j] > curves[j + 1])) return kSoundCurvesNotFalling;

  float curveFlow[2];
  float curveLevels[2][kBands];
  for (int g = 0; g < 2; ++g) {
    const float k = curves[j + g];
    curveFlow[g] = std::sqrt(p / k);
    auto onCurve = [k](const QpcaPoint& point) {
      const float pointK = point.pressure / (point.flow * point.flow);
      return std::fabs(pointK - k) <= kSameCurve * k;
    };
    QpcaPoint a, b;
    if (!Bracket(set, curveFlow[g], FlowOf, onCurve, &a, &b)) return kSoundNoCurveBracket;
    InterpolateLevels(a.pressure, b.pressure, p, a, b, curveLevels[g]);
  }
  for (int k = 0; k < kBands; ++k) {
    levels[k] = ClampLevel(
        qpca_loglin_interp(curveFlow[0], curveFlow[1], q, curveLevels[0][k], curveLevels[1][k]),
        kHighestLevel);
  }
  return kSoundDone;
}

// Kinds 30, 40: measurements at fixed flows, two flows per fan speed
// setting (group). Outside the measured range the levels follow the fan
// laws: 30 log10 of the pressure and of the flow ratio.
//
// The fan law needs two positive values: a pressure of 0 (no pressure
// entered) or a data range starting at 0 would give an infinite correction
// and erase every band, so then the value is only brought into the range.
float FanLawCorrection(float value, float limit) {
  if (value <= 0 || limit <= 0) return 0;
  return 30 * (std::log10(value) - std::log10(limit));
}

int AtFixedFlows(const QpcaFlowData* data, const SetPoints& set, float q, float p, int group,
                 float* levels) {
  float correction = 0;
  float minimum = 0, maximum = 0;
  qpca_minmaxdptot(data, q, &minimum, &maximum);
  if (p < minimum) {
    correction = FanLawCorrection(p, minimum);
    p = minimum;
  } else if (p > maximum) {
    correction = FanLawCorrection(p, maximum);
    p = maximum;
  }
  const float smallest = FlowDataSmallestFlow(data);
  const float largest = FlowDataLargestFlow(data);
  if (q < smallest) {
    correction += FanLawCorrection(q, smallest);
    q = smallest;
  } else if (q > largest) {
    correction += FanLawCorrection(q, largest);
    q = largest;
  }

  // The flow list: the flows of the points 0, 2, 4 ...
  const int flowCount = (set.count + 1) / 2;
  if (flowCount < 2) return kSoundTooFewFlows;
  // A group beyond the list selects no measured flows.
  if (group < 0 || 2 * group + 1 >= flowCount) return kSoundTooFewFlows;
  const float flows[2] = {set.points[4 * group].flow, set.points[4 * group + 2].flow};

  float flowLevels[2][kBands];
  for (int f = 0; f < 2; ++f) {
    const float measured = flows[f];
    auto atFlow = [measured](const QpcaPoint& point) {
      return std::fabs(point.flow - measured) <= kSameFlow;
    };
    QpcaPoint a, b;
    if (!Bracket(set, p, PressureOf, atFlow, &a, &b)) return kSoundNoPressureBracket;
    InterpolateLevels(a.pressure, b.pressure, p, a, b, flowLevels[f]);
    for (int k = 0; k < kBands; ++k) {
      if (flowLevels[f][k] > kHighestLevel) flowLevels[f][k] = kHighestLevel;
    }
  }
  for (int k = 0; k < kBands; ++k) {
    levels[k] = ClampLevel(
        qpca_loglin_interp(flows[0], flows[1], q, flowLevels[0][k], flowLevels[1][k]) + correction,
        kHighestLevel);
  }
  return kSoundDone;
}

// The duct-size correction of the set's data, dB, added to every band; 0
// when the set asks for none or the duct has no area.
float DuctSizeCorrection(const QpcaFlowData* set, const QpdfDuctSize* duct) {
  const float exponent = FlowDataDuctExponent(set);
  if (!(std::fabs(exponent) > 0.1f) || duct == nullptr) return 0;
  const double size1 = duct->size1 / 1000.0;
  const double size2 = duct->size2 / 1000.0;
  const double area = duct->shape == 0 ? kQuarterPi * size1 * size1 : size1 * size2;
  if (!(area >= kSmallestArea)) return 0;
  return static_cast<float>(exponent / 3 * 10 * std::log10(area));
}

// Byte offset of the fan speed setting inside a sound table element.
const int kElementFanSpeedOffset = 16;

// Reads the float of a sound table element at byte offset.
float ElementFloat(const unsigned char* element, int offset) {
  float value;
  std::memcpy(&value, element + offset, sizeof(value));
  return value;
}

// One connection of the unit: its sound table, flow-data set and result.
struct Connection {
  int attribute;
  const unsigned char* table = nullptr;
  int count = 0;
  QpcaFlowData set = {};
  QpdfDuctSize duct = {};
  float levels[kSpectrumSize] = {};
};

// Looks up the connection's sound table. False when the table is not made
// of 20-byte elements (damaged data).
bool FindSoundTable(int16_t database, PdbRecord* unit, Connection* connection) {
  int16_t count = 0;
  const void* table =
      pdb_get_record_attribute(database, unit, connection->attribute, &count, nullptr, 0);
  if (table == nullptr || count <= 0) return true;  // no table: no levels
  PdbType type;
  int elementSize = 0;
  if (!pdb_get_attribute_type(database, unit, connection->attribute, &type, &elementSize) ||
      elementSize != kSoundElementSize) {
    return false;
  }
  connection->table = static_cast<const unsigned char*>(table);
  connection->count = count;
  return true;
}

// The group of the table's elements measured at fanSpeed: the index of the
// first such element divided by their number; -1 when fewer than two are.
int FanSpeedGroup(const Connection& connection, float fanSpeed) {
  int first = -1;
  int last = -1;
  for (int i = 0; i < connection.count; ++i) {
    const float speed =
        ElementFloat(connection.table + i * kSoundElementSize, kElementFanSpeedOffset);
    if (speed == fanSpeed) {
      if (first < 0) first = i;
      last = i;
    }
  }
  if (first < 0 || !(first < last)) return -1;
  return first / (last - first + 1);
}

// The pressure demand of one connection when its pressure was entered, else 0.
template <std::size_t N>
float DemandIfEntered(const char (&entered)[N], double demand) {
  return static_cast<float>(FixedFieldText(entered).empty() ? 0 : demand);
}

// Writes ten levels into a spectrum field of the packed record.
void StoreSpectrum(void* field, const float* levels) {
  std::memcpy(field, levels, sizeof(float) * kSpectrumSize);
}

}  // namespace

void AddLevels(float* sum, const float* levels) {
  if (sum == nullptr || levels == nullptr) return;
  for (int k = 0; k < kBands; ++k) {
    if (sum[k] <= 0) {
      sum[k] = levels[k];
    } else if (levels[k] > 0) {
      sum[k] = static_cast<float>(
          10 * std::log10(std::pow(10.0, sum[k] / 10.0) + std::pow(10.0, levels[k] / 10.0)));
    }
  }
}

int SoundAtOperationPoint(const QpcaFlowData* set, float flow, float pressure, float* levels,
                          const QpdfDuctSize* ductSize, int group) {
  if (set == nullptr || levels == nullptr) return kSoundNoData;
  for (int k = 0; k < kBands; ++k) levels[k] = 0;
  if (!(flow >= kSmallest)) return kSoundNoFlow;
  if (!FlowDataHasSound(set)) return kSoundNoData;
  const SetPoints points(set);
  if (points.count < 2) return kSoundTooFewPoints;

  const int kind = FlowDataSoundKind(set);
  int result = kSoundUnknownKind;
  switch (kind) {
    case kKindAtMinimumPressure:
    case kKindAtMinimumPressureToo:
    case kKindAlongFlow:
      result = AtMinimumPressure(set, points, kind, flow, levels);
      break;
    case kKindSystemCurves:
    case kKindSystemCurvesToo:
    case kKindSystemCurvesThird:
      result = OnSystemCurves(set, points, flow, pressure, levels);
      break;
    case kKindFixedFlows:
    case kKindFixedFlowsToo:
      result = AtFixedFlows(set, points, flow, pressure, group, levels);
      break;
    default:
      break;
  }
  if (result != kSoundDone) return result;

  const float correction = DuctSizeCorrection(set, ductSize);
  for (int k = 0; k < kBands; ++k) levels[k] += correction;
  return kSoundDone;
}

bool CalculateSounds(C_BLDll2& library, DlgVar* record, float supplyFanSpeed) {
  if (record == nullptr) {
    KORRIN_WARNING("dlg==NULL!", kSource, kFunction);
    return false;
  }
  if (supplyFanSpeed < 0) return false;

  const float zeros[kSpectrumSize] = {};
  StoreSpectrum(&record->RSoundGenerationOutdoor_dB, zeros);
  StoreSpectrum(&record->RSoundGenerationSupply_dB, zeros);
  StoreSpectrum(&record->RSoundGenerationExtract_dB, zeros);
  StoreSpectrum(&record->RSoundGenerationExhaust_dB, zeros);
  StoreSpectrum(&record->RSoundGenerationSurround_dB, zeros);
  record->RSoundGenerationTotal_dB = 0;

  const int16_t database = library.DatabaseHandle;
  const std::string recordClass = FixedFieldText(record->ClassID);
  const std::string id = FixedFieldText(record->ID);
  PdbRecord* unit = FindUnitRecord(database, recordClass, id, kSource, kFunction);
  if (unit == nullptr) return false;

  const EnteredValues entered = ReadEnteredValues(record);
  const float supplyFlow = static_cast<float>(entered.supplyFlow);
  const float extractFlow = static_cast<float>(entered.extractFlow);
  const float supplyTotal =
      DemandIfEntered(record->IEditSupplyAir_PA, record->RPressureDemandSupply_Pa) +
      DemandIfEntered(record->IEditOutdoorAir_PA, record->RPressureDemandOutdoor_Pa);
  const float extractTotal =
      DemandIfEntered(record->IEditExtractAir_PA, record->RPressureDemandExtract_Pa) +
      DemandIfEntered(record->IEditExhaustAir_PA, record->RPressureDemandExhaust_Pa);

  // In the order the surroundings sum takes them.
  Connection connections[4];
  connections[0].attribute = kAttributeOutdoorSound;
  connections[1].attribute = kAttributeSupplySound;
  connections[2].attribute = kAttributeExtractSound;
  connections[3].attribute = kAttributeExhaustSound;
  const float flows[4] = {supplyFlow, supplyFlow, extractFlow, extractFlow};
  const float pressures[4] = {supplyTotal, supplyTotal, extractTotal, extractTotal};

  for (Connection& connection : connections) {
    qpca_load_flowdata(database, unit, &connection.set);
  }
  for (Connection& connection : connections) {
    if (!FindSoundTable(database, unit, &connection)) {
      KORRIN_WARNING(
          PDebug::FormatOutputString("Sound table %d of ((%s):%s) does not hold 20-byte elements!",
                                     connection.attribute, recordClass.c_str(), id.c_str()),
          kSource, kFunction);
      return false;
    }
  }
  for (const Connection& connection : connections) {
    if (connection.count != connections[0].count) return false;
  }
  if (connections[0].count > kFlowDataMaxPoints) {
    KORRIN_WARNING(PDebug::FormatOutputString(
                       "Sound tables of ((%s):%s) hold %d points, more than %d!",
                       recordClass.c_str(), id.c_str(), connections[0].count, kFlowDataMaxPoints),
                   kSource, kFunction);
    return false;
  }
  for (Connection& connection : connections) {
    for (int i = 0; i < connection.count; ++i) {
      QpcaPoint point;
      std::memcpy(&point, connection.table + i * kSoundElementSize, sizeof(point));
      SetFlowDataPoint(&connection.set, i, point);
    }
    SetFlowDataPointCount(&connection.set, connection.count);
    qpdf_load_ductsize(database, unit, &connection.duct);
  }

  float surroundings[kSpectrumSize] = {};
  for (int c = 0; c < 4; ++c) {
    Connection& connection = connections[c];
    const int group = FanSpeedGroup(connection, supplyFanSpeed);
    // A connection whose fan speed has no measured group keeps zeros; the
    // result of the interpolation leaves zeros or partial levels likewise.
    if (group >= 0) {
      SoundAtOperationPoint(&connection.set, flows[c], pressures[c], connection.levels,
                            &connection.duct, group);
    }
    AddLevels(surroundings, connection.levels);
  }
  StoreSpectrum(&record->RSoundGenerationOutdoor_dB, connections[0].levels);
  StoreSpectrum(&record->RSoundGenerationSupply_dB, connections[1].levels);
  StoreSpectrum(&record->RSoundGenerationExtract_dB, connections[2].levels);
  StoreSpectrum(&record->RSoundGenerationExhaust_dB, connections[3].levels);
  StoreSpectrum(&record->RSoundGenerationSurround_dB, surroundings);
  record->RSoundGenerationTotal_dB = qpca_LpA(surroundings);
  return true;
}
