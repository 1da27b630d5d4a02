// The operation point and the sound of the chosen air handling unit: the fan
// step each fan runs at for the entered flows and pressures (from the fan
// curves of the unit record), and the sound power generated at the unit's
// four duct connections at that point (from its sound tables). GetResults
// (slot 27, Bl/Results.cpp) runs both and shows the outcome.
//
// Units: flows l/s, pressures Pa, fan speed settings as the product data
// gives them (percent, volts or steps), levels dB per octave band, 63 Hz to
// 8 kHz in elements 0 to 7.
//
// The AHU record is byte-packed: never hand the address of one of its double
// or array members to these functions; pass aligned locals and store the
// results back by name (Bl/PackedField.h).
#ifndef KORRIN_BL_AHUCALCULATION_H_
#define KORRIN_BL_AHUCALCULATION_H_

#include <cstdint>

#include "Bl/C_BLDll2.h"
#include "PressureLib/FlowData.h"
#include "ProductDbLib/ProductDb.h"

// --- Operation point (Bl/OperationPoint.cpp) ---

// Fan curve attributes of a unit record: 16-byte points (float flow, float
// total pressure, float fan speed setting, float control voltage), three
// consecutive points per fan step in order of rising flow.
const int kAttributeSupplyFanCurve = 1679;
const int kAttributeExtractFanCurve = 1680;
const int kAttributeSecondSupplyCurve = 1681;
const int kAttributeSecondExtractCurve = 1682;
// Bytes of a fan curve attribute that are read, and the steps used of it.
const int kFanCurveBytes = 384;
const int kMaxFanSteps = 8;
// A step reaches the required pressure when it lacks at most this much, Pa.
const double kPressureTolerance = 2.0;

// Least-squares parabola p = c0 + c1*q + c2*q^2 through count points, in
// single precision. 0 when fitted; -1 when count < 1 or an input is null;
// -2 when the work arrays cannot be allocated. Points that do not determine
// a parabola (fewer than three distinct flows) give NaN coefficients. Null
// outputs are skipped.
int FitQuadratic(const float* flows, const float* pressures, int count, float* c2, float* c1,
                 float* c0);

// The fan steps of unit for the given flows and pressures. A side (supply:
// supply and outdoor connections; extract: extract and exhaust connections)
// is computed when its flow and all its outputs (two pressure demands, fan
// speed, step index, voltage) are given; the input pressures may be null
// (then 0) and count as 0 when negative. Both fans end at the higher of the
// two steps found. The out-of-range flags (null allowed) tell that a side's
// point lies above the start of its step's curve or no step delivers the
// required pressure.
//
// False when no side is computed or a computed side lacks one of its two
// curve attributes; the outputs are then unchanged. Outputs of a side
// without a step that brackets its flow keep their values.
bool ComputeOperationPoint(int16_t database, PdbRecord* unit, double* supplyDemand,
                           double* outdoorDemand, double* extractDemand, double* exhaustDemand,
                           const double* supplySidePressure, const double* outdoorSidePressure,
                           const double* extractSidePressure, const double* exhaustSidePressure,
                           double* supplyFanSpeed, double* extractFanSpeed, double* supplyStep,
                           double* extractStep, double* supplyVoltage, double* extractVoltage,
                           const double* supplyFlow, const double* extractFlow,
                           bool* supplyOutOfRange, bool* extractOutOfRange);

// ComputeOperationPoint for the unit record of the AHU record (ClassID, ID)
// in the library's product database. False, reported, when the record is
// null or the unit record does not exist.
bool GetDpFromFlowDataType(C_BLDll2& library, const DlgVar* record, double* supplyDemand,
                           double* outdoorDemand, double* extractDemand, double* exhaustDemand,
                           const double* supplySidePressure, const double* outdoorSidePressure,
                           const double* extractSidePressure, const double* exhaustSidePressure,
                           double* supplyFanSpeed, double* extractFanSpeed, double* supplyStep,
                           double* extractStep, double* supplyVoltage, double* extractVoltage,
                           const double* supplyFlow, const double* extractFlow,
                           bool* supplyOutOfRange, bool* extractOutOfRange);

// The operation point of the flows and pressures entered in an AHU record,
// as GetResults shows it: every value -1 (and both flags false) unless both
// flows are entered. The step indexes are 0-based steps of the fan curves.
struct RecordOperationPoint {
  double supplyDemand = -1, outdoorDemand = -1, extractDemand = -1, exhaustDemand = -1;
  double supplyFanSpeed = -1, extractFanSpeed = -1;
  double supplyStep = -1, extractStep = -1;
  double supplyVoltage = -1, extractVoltage = -1;
  bool supplyOutOfRange = false, extractOutOfRange = false;
};
RecordOperationPoint OperationPointOfRecord(C_BLDll2& library, const DlgVar* record);

// --- Sound (Bl/SoundCalculation.cpp) ---

// The connections' sound tables (kAttributeSupplySound ...) are described
// in PressureLib/FlowData.h.

// Levels of the interpolation are kept within this range, dB.
const float kHighestLevel = 99.0f;

// Results of SoundAtOperationPoint.
const int kSoundDone = 0;
const int kSoundNoFlow = -1;        // flow below 0.001 l/s
const int kSoundNoData = -2;        // the set holds no sound data
const int kSoundTooFewPoints = -3;  // fewer than 2 points
const int kSoundUnknownKind = -9;
const int kSoundNoMinimumPressure = -11;
const int kSoundNoFlowBracket = -12;
const int kSoundTooManyCurves = -21;  // more than 20 system curves
const int kSoundPointAtZero = -22;    // a point without flow or pressure
const int kSoundTooFewCurves = -23;
const int kSoundCurvesNotFalling = -24;
const int kSoundNoCurveBracket = -25;
const int kSoundTooFewFlows = -33;  // also: the group selects no pair of flows
const int kSoundNoPressureBracket = -34;

// The eight band levels generated at flow and total pressure, interpolated
// in the points of set (its sound data kind decides how; group selects the
// pair of measured flows of the kinds measured at fixed flows), then
// corrected for the duct size when the set asks for it (ductSize may be
// null: no correction). levels receives zeros first; on an error it keeps
// the zeros or what was computed before the failing step. A null set or
// levels gives kSoundNoData.
int SoundAtOperationPoint(const QpcaFlowData* set, float flow, float pressure, float* levels,
                          const QpdfDuctSize* ductSize, int group);

// Adds the eight band levels of levels energetically into sum. A band of sum
// at or below 0 takes the level; a level at or below 0 adds nothing.
void AddLevels(float* sum, const float* levels);

// Fills the generation spectra of the AHU record's four connections, their
// energetic sum (surroundings) and its A-weighted total for the operation
// point stored in the record, using the sound table elements measured at
// supplyFanSpeed. False, with nothing changed, for a null record (reported)
// or a negative fan speed; false with all five spectra and the total zeroed
// when the unit record is missing (reported), its sound tables differ in
// length, are not made of 20-byte elements or hold more points than a
// flow-data set (reported).
bool CalculateSounds(C_BLDll2& library, DlgVar* record, float supplyFanSpeed);

#endif  // KORRIN_BL_AHUCALCULATION_H_
