/*
 * Turns a unit record's attributes into what the diagrams draw, and keeps no state between calls.
 * ReadFanSteps cuts the fan curve into steps of three points and fits each with ParabolaThrough.
 * ReadSoundTable keeps the usable measured points, and SoundLevelsAt blends them into band levels
 * at an operating point. DuctArea feeds DynamicPressure. Each reader returns an empty or zero
 * result rather than failing.
 */
#include "PressureLib/DiagramData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "PressureLib/FlowData.h"

namespace {

// Four floats per point: flow, pressure, fan speed, voltage.
const int kFanCurvePointSize = 16;
const int kMaxFanCurvePoints = 24;  // eight steps of three points
const int kAttributeName = 1505;

bool Finite(float value) { return std::isfinite(value); }

// Solves the parabola through three points of distinct flows (Lagrange
// form); false when two flows coincide.
bool ParabolaThrough(FanStep* step) {
  const double x0 = step->flows[0], x1 = step->flows[1], x2 = step->flows[2];
  const double y0 = step->pressures[0], y1 = step->pressures[1], y2 = step->pressures[2];
  // For (0,100), (1,90), (2,70) the d are 2, -1, 2 and a = 50, -90, 35, so c2 = -5, c1 = -5, c0 =
  // 100, which returns 100, 90 and 70 at flows 0, 1 and 2.
  const double d0 = (x0 - x1) * (x0 - x2), d1 = (x1 - x0) * (x1 - x2), d2 = (x2 - x0) * (x2 - x1);
  if (d0 == 0 || d1 == 0 || d2 == 0) return false;
  const double a0 = y0 / d0, a1 = y1 / d1, a2 = y2 / d2;
  step->c2 = a0 + a1 + a2;
  step->c1 = -(a0 * (x1 + x2) + a1 * (x0 + x2) + a2 * (x0 + x1));
  step->c0 = a0 * x1 * x2 + a1 * x0 * x2 + a2 * x0 * x1;
  return std::isfinite(step->c0) && std::isfinite(step->c1) && std::isfinite(step->c2);
}

}  // namespace

std::vector<FanStep> ReadFanSteps(int16_t database, PdbRecord* record, int number) {
  std::vector<FanStep> steps;
  unsigned char bytes[kMaxFanCurvePoints * kFanCurvePointSize] = {};
  int16_t count = 0;
  PdbType type;
  int elementSize = 0;
  if (record == nullptr || !pdb_get_attribute_type(database, record, number, &type, &elementSize) ||
      elementSize != kFanCurvePointSize) {
    return steps;
  }
  pdb_get_record_attribute(database, record, number, &count, bytes, sizeof(bytes));
  // A negative count gives no points, and the loop drops one or two trailing points that do not
  // make a full step.
  const int points = count < kMaxFanCurvePoints ? count : kMaxFanCurvePoints;
  for (int first = 0; first + 3 <= points; first += 3) {
    FanStep step = {};
    // The index keeps the step's place in the attribute when an earlier step is dropped, so it can
    // differ from its position in the vector.
    step.index = first / 3;
    bool usable = true;
    for (int i = 0; i < 3; ++i) {
      float point[4];
      std::memcpy(point, bytes + (first + i) * kFanCurvePointSize, sizeof(point));
      step.flows[i] = point[0];
      step.pressures[i] = point[1];
      if (i == 0) {
        step.fanSpeed = point[2];
        step.voltage = point[3];
      }
      usable = usable && Finite(point[0]) && Finite(point[1]) && point[0] >= 0;
    }
    // Strictly rising flows also keep the three flows distinct, as ParabolaThrough needs.
    usable = usable && step.flows[0] < step.flows[1] && step.flows[1] < step.flows[2];
    if (usable && ParabolaThrough(&step)) steps.push_back(step);
  }
  return steps;
}

std::string FanStepLabel(const FanStep& step) {
  char text[48];
  const double speed = step.fanSpeed, voltage = step.voltage;
  // Speed 70 with voltage 7 passes and gives "70 %"; speed 7 with voltage 7 fails here and gives
  // "7 V".
  if (std::fabs(speed - 10 * voltage) < 1e-3 * std::fabs(speed) && speed > 0) {
    std::snprintf(text, sizeof(text), "%g %%", speed);
  } else if (std::fabs(speed - voltage) < 1e-6) {
    std::snprintf(text, sizeof(text), "%g V", speed);
  } else {
    std::snprintf(text, sizeof(text), "step %g (%g V)", speed, voltage);
  }
  return text;
}

std::vector<SoundPoint> ReadSoundTable(int16_t database, PdbRecord* record, int number) {
  std::vector<SoundPoint> table;
  PdbType type;
  int elementSize = 0;
  if (record == nullptr || !pdb_get_attribute_type(database, record, number, &type, &elementSize) ||
      elementSize != kSoundElementSize) {
    return table;
  }
  int16_t count = 0;
  const unsigned char* bytes = static_cast<const unsigned char*>(
      pdb_get_record_attribute(database, record, number, &count, nullptr, 0));
  for (int i = 0; bytes != nullptr && i < count; ++i) {
    const unsigned char* element = bytes + i * kSoundElementSize;
    SoundPoint point;
    std::memcpy(&point.flow, element, sizeof(float));
    std::memcpy(&point.pressure, element + 4, sizeof(float));
    // Each band level is one unsigned byte, 0 to 255.
    for (int band = 0; band < 8; ++band) point.levels[band] = element[8 + band];
    if (Finite(point.flow) && Finite(point.pressure) && point.flow > 0 && point.pressure > 0) {
      table.push_back(point);
    }
  }
  return table;
}

bool SoundLevelsAt(const std::vector<SoundPoint>& table, double flow, double pressure,
                   float levels[8]) {
  if (table.empty() || !(flow > 0) || !(pressure > 0)) return false;
  double lowest = table[0].flow, highest = table[0].flow;
  for (const SoundPoint& p : table) {
    lowest = std::fmin(lowest, p.flow);
    highest = std::fmax(highest, p.flow);
  }
  // Only the flow is bounded; a pressure outside the measured ones is still blended.
  if (flow < lowest || flow > highest) return false;
  double sums[8] = {};
  double weights = 0;
  for (const SoundPoint& p : table) {
    const double dq = std::log(flow / p.flow), dp = std::log(pressure / p.pressure);
    const double distance2 = dq * dq + dp * dp;
    // A point measured at 100 l/s, 200 Pa and used at 200 l/s, 200 Pa is raised by 10 lg 2, about
    // 3.0 dB.
    const double shift = 10 * std::log10(flow / p.flow) + 20 * std::log10(pressure / p.pressure);
    if (distance2 < 1e-12) {  // measured here
      for (int band = 0; band < 8; ++band) levels[band] = p.levels[band];
      return true;
    }
    // Since distance2 is at least 1e-12 here, every weight is finite and above 0, so the division
    // below never divides by 0.
    const double weight = 1.0 / (distance2 * distance2);
    for (int band = 0; band < 8; ++band) sums[band] += weight * (p.levels[band] + shift);
    weights += weight;
  }
  for (int band = 0; band < 8; ++band) levels[band] = static_cast<float>(sums[band] / weights);
  return true;
}

double DuctArea(int16_t database, PdbRecord* record) {
  QpdfDuctSize size;
  if (qpdf_load_ductsize(database, record, &size) != 0 || size.size1 <= 0) return 0;
  // Shape 0 is round, with diameter size1 in mm; 200 gives about 0.0314 m2.
  if (size.shape == 0) return M_PI * size.size1 * size.size1 / 4e6;
  return size.size2 > 0 ? size.size1 * static_cast<double>(size.size2) / 1e6 : 0;
}

double DynamicPressure(double flow, double area) {
  if (!(area > 0)) return 0;
  const double velocity = flow / 1000.0 / area;
  // 0.6 is half of 1.2 kg/m3; 100 l/s through 0.0314 m2 is 3.18 m/s, about 6.1 Pa.
  return 0.6 * velocity * velocity;
}

std::string RecordName(int16_t database, PdbRecord* record) {
  char name[128] = {};
  int16_t count = 0;
  // One byte is held back so the name always ends in a terminator.
  pdb_get_record_attribute(database, record, kAttributeName, &count, name, sizeof(name) - 1);
  if (count > 0 && name[0] != 0) return name;
  char key[kPdbMaxKeyLength + 1] = {};
  pdb_get_record_id(database, record, nullptr, 0, key, sizeof(key));
  return key;
}
