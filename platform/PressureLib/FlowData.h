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
const int kFlowDataDuctExponentOffset = 48;  // float: |x| > 0.1 switches the duct-size correction on
const int kFlowDataSmallestFlowOffset = 58;  // float: smallest flow of the data (kinds 30, 40)
const int kFlowDataLargestFlowOffset = 62;   // float: largest flow of the data (kinds 30, 40)
const int kFlowDataPointsOffset = 962;       // array of 16-byte points
const int kFlowDataPointSize = 16;           // float flow, float pressure, 8 band levels
const int kFlowDataMaxPoints = 99;           // capacity of the point array
const int kFlowDataHasSoundOffset = 2550;    // int16: 0 when the set holds no sound data
const int kFlowDataPointCountOffset = 2562;  // int16: number of points
const int kFlowDataSize = 2564;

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

// Field accessors of the set.
int16_t FlowDataSoundKind(const QpcaFlowData* set);
float FlowDataDuctExponent(const QpcaFlowData* set);
float FlowDataSmallestFlow(const QpcaFlowData* set);
float FlowDataLargestFlow(const QpcaFlowData* set);
bool FlowDataHasSound(const QpcaFlowData* set);
int FlowDataPointCount(const QpcaFlowData* set);
void SetFlowDataPointCount(QpcaFlowData* set, int count);
// Point i (0 <= i < kFlowDataMaxPoints).
QpcaPoint FlowDataPoint(const QpcaFlowData* set, int i);
void SetFlowDataPoint(QpcaFlowData* set, int i, const QpcaPoint& point);

// Warning mode of the calculations; kept for the interface.
void qpca_setwarningmode(int mode, int value);

// Fills the set from the unit record (sound data kind, duct-size exponent,
// flow range and points of the unit's supply sound table). 0, or negative
// when the record or its sound description is missing (the set is then
// zeroed: no sound data).
int qpca_load_flowdata(int16_t database, PdbRecord* unit, QpcaFlowData* set);
// Fills the duct size of the unit record; 0, or negative (all zero) when the
// record has none.
int qpdf_load_ductsize(int16_t database, PdbRecord* unit, QpdfDuctSize* size);

// The lowest total pressure the set's data covers at the flow; 0 when none.
float qpca_dptotmin(const QpcaFlowData* set, float flow);
// The range of total pressure the set's data covers at the flow.
void qpca_minmaxdptot(const QpcaFlowData* set, float flow, float* minimum, float* maximum);
// The value at x of the line through (x1, y1) and (x2, y2) on a logarithmic
// x axis; safe for equal or non-positive x (see docs/pressure-library.md).
float qpca_loglin_interp(float x1, float x2, float x, float y1, float y2);
// The A-weighted total of eight octave-band levels (63 Hz to 8 kHz), dB.
float qpca_LpA(const float* levels);

#endif  // KORRIN_PRESSURELIB_FLOWDATA_H_
