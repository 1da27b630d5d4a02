// Fan and sound data of a unit for the sound calculation: the flow-data set,
// the duct size of a unit's connections, and the calculation helpers.
//
// The flow-data set is a byte structure; the sound calculation reads and
// writes the fields below at their fixed byte offsets (use the accessors or
// memcpy: the structure has no alignment). Its other bytes are this
// library's own. Units: flow l/s, pressure Pa, sound level dB, sizes mm.
#ifndef KORRIN_PRESSURELIB_FLOWDATA_H_
#define KORRIN_PRESSURELIB_FLOWDATA_H_

#include <cstdint>

#include "ProductDbLib/ProductDb.h"

// Byte layout of the flow-data set.
const int kFlowDataSoundKindOffset = 42;     // int16: 10, 11, 12, 13, 20, 22, 30 or 40
const int kFlowDataDuctExponentOffset = 48;  // float: |x| > 0.1 turns on the duct-size correction
const int kFlowDataSmallestFlowOffset = 58;  // float: smallest flow of the data (kinds 30, 40)
const int kFlowDataLargestFlowOffset = 62;   // float: largest flow of the data (kinds 30, 40)
const int kFlowDataPointsOffset = 962;       // array of 16-byte points
const int kFlowDataPointSize = 16;           // float flow, float pressure, 8 band levels
const int kFlowDataMaxPoints = 99;           // capacity of the point array
const int kFlowDataHasSoundOffset = 2550;    // int16: 0 when the set holds no sound data
const int kFlowDataPointCountOffset = 2562;  // int16: number of points
const int kFlowDataSize = 2564;

// Sound tables of a unit record, one per duct connection: 20-byte elements
// (float flow, float total pressure, 8 unsigned band levels, float fan speed
// setting), whose first 16 bytes are a QpcaPoint.
const int kAttributeSupplySound = 1683;
const int kAttributeExtractSound = 1684;
const int kAttributeOutdoorSound = 1685;
const int kAttributeExhaustSound = 1686;
const int kSoundElementSize = 20;

struct QpcaFlowData {
  unsigned char bytes[kFlowDataSize];
};

// One point of the set (16 bytes).
#pragma pack(push, 1)
struct QpcaPoint {
  float flow;
  float pressure;
  uint8_t levels[8];  // octave bands 63 Hz to 8 kHz
};
#pragma pack(pop)
static_assert(sizeof(QpcaPoint) == kFlowDataPointSize, "a point is 16 bytes");

// Duct size of a unit's connections: shape 0 round (size1 the diameter),
// otherwise rectangular (size1 x size2).
struct QpdfDuctSize {
  int16_t shape;
  int16_t size1;
  int16_t size2;
};

// Field accessors of the set. A null set reads as zeros and is not written.
int16_t FlowDataSoundKind(const QpcaFlowData* set);
float FlowDataDuctExponent(const QpcaFlowData* set);
float FlowDataSmallestFlow(const QpcaFlowData* set);
float FlowDataLargestFlow(const QpcaFlowData* set);
bool FlowDataHasSound(const QpcaFlowData* set);
// The stored count limited to 0 ... kFlowDataMaxPoints; setting a count
// beyond the capacity stores the capacity.
int FlowDataPointCount(const QpcaFlowData* set);
void SetFlowDataPointCount(QpcaFlowData* set, int count);
// Point i (0 <= i < kFlowDataMaxPoints); an index outside reads as a zero
// point and is not written.
QpcaPoint FlowDataPoint(const QpcaFlowData* set, int i);
void SetFlowDataPoint(QpcaFlowData* set, int i, const QpcaPoint& point);

// Records a warning mode of the library (numbers 0 to 7). Mode 0 non-zero
// adds warnings for absent input of the loaders (a null record, a unit
// without sound data or duct size); damaged attributes are reported in
// every mode. The program sets (0, 0).
void qpca_setwarningmode(int mode, int value);

// Fills the set from the unit record: sound data kind, duct-size exponent
// and flow range from the unit's sound description (attribute 1687), the
// points from the first 16 bytes of the elements of its supply sound table
// (1683, at most kFlowDataMaxPoints), the has-sound flag when both exist.
// The set is zeroed first. Results: 0; -1 null set or record; -2 no (or a
// damaged) sound description, the set stays zeroed; -3 no supply sound
// table, the description's fields are set but the set holds no sound data.
int qpca_load_flowdata(int16_t database, PdbRecord* unit, QpcaFlowData* set);
// Fills the duct size from the unit's attribute 1688. 0; negative, with all
// fields zero, for a null record (-1), a missing or damaged attribute (-2)
// or negative sizes (-3).
int qpdf_load_ductsize(int16_t database, PdbRecord* unit, QpdfDuctSize* size);

// The lowest total pressure the set's data covers at the flow; 0 when none
// (fewer than two usable points, or a flow that is not a number).
float qpca_dptotmin(const QpcaFlowData* set, float flow);
// The range of total pressure the set's data covers at the flow: the
// measured points at that flow, the fan curves and system curves through
// it, or else the points at the nearest measured flow (the rules are in
// docs/pressure-library.md). 0 and 0 when there is no data. Null outputs
// are skipped.
void qpca_minmaxdptot(const QpcaFlowData* set, float flow, float* minimum, float* maximum);
// The value at x of the line through (x1, y1) and (x2, y2) on a logarithmic
// x axis; linear in x when x, x1 or x2 is not positive; the mean of y1 and
// y2 when x1 equals x2. Finite arguments give a finite result.
float qpca_loglin_interp(float x1, float x2, float x, float y1, float y2);
// The A-weighted total of eight octave-band levels (63 Hz to 8 kHz), dB;
// bands at or below 0 dB carry no sound; 0 when no band does.
float qpca_LpA(const float* levels);

#endif  // KORRIN_PRESSURELIB_FLOWDATA_H_
