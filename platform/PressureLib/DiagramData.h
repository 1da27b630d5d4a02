// What the diagrams read from a unit record: the fan steps of a fan curve,
// the sound table of a connection and the duct size, and the sound levels
// they give at an operating point. Units: flow l/s, pressure Pa, levels dB.
#ifndef KORRIN_PRESSURELIB_DIAGRAMDATA_H_
#define KORRIN_PRESSURELIB_DIAGRAMDATA_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ProductDbLib/ProductDb.h"

// One fan step: the parabola p = c0 + c1 q + c2 q^2 through its three
// measured points (which it passes exactly), over the flows they span.
struct FanStep {
  int index;  // the step's place in the fan curve: points 3 index to 3 index + 2
  float flows[3];
  float pressures[3];
  float fanSpeed;  // setting of the step
  float voltage;   // control voltage of the step
  double c0, c1, c2;
  double Pressure(double flow) const { return c0 + (c1 + c2 * flow) * flow; }
  double FirstFlow() const { return flows[0]; }
  double LastFlow() const { return flows[2]; }
  bool Covers(double flow) const { return flow >= flows[0] && flow <= flows[2]; }
};

// The steps of fan curve attribute number (1679 supply, 1680 extract): three
// 16-byte points per step (flow, pressure, fan speed, voltage) with rising
// flow. Steps whose points are not finite, not rising in flow or do not fix
// a parabola are left out.
std::vector<FanStep> ReadFanSteps(int16_t database, PdbRecord* record, int number);

// The label of a step: "70 %" when its speed is ten times its voltage
// (percent-controlled), "7 V" when speed and voltage are equal, else
// "step 2 (4 V)".
std::string FanStepLabel(const FanStep& step);

// One measured point of a sound table.
struct SoundPoint {
  float flow;
  float pressure;
  float levels[8];  // 63 Hz ... 8 kHz
};

// Sound table attribute number (1683 ... 1686): 20-byte elements of flow,
// pressure, eight unsigned band levels and the fan speed. Points without a
// positive finite flow and pressure are left out; empty when the attribute
// is missing or not made of 20-byte elements.
std::vector<SoundPoint> ReadSoundTable(int16_t database, PdbRecord* record, int number);

// The band levels at (flow, pressure) from the table's points: each point
// moved to the operating point by the fan laws (+10 lg(q/qi) + 20 lg(p/pi)),
// averaged with weights falling with the fourth power of the point's
// distance on logarithmic axes (a measured point gives its own levels).
// False when the table is empty or the flow lies outside its flows.
bool SoundLevelsAt(const std::vector<SoundPoint>& table, double flow, double pressure,
                   float levels[8]);

// Cross-section of the connection duct (attribute 1688) in m2; 0 when the
// record has no usable duct size.
double DuctArea(int16_t database, PdbRecord* record);
// Dynamic pressure of flow through area (air of 1.2 kg/m3), Pa; 0 for no area.
double DynamicPressure(double flow, double area);

// The record's display name: attribute 1505, else its key.
std::string RecordName(int16_t database, PdbRecord* record);

#endif  // KORRIN_PRESSURELIB_DIAGRAMDATA_H_
