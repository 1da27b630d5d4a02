// The fan and sound diagrams of the selected AHU operating point, for the
// front-ends (the command line and the web pages). Slots 11 and 12 receive
// only the flow; a front-end knows the whole point the results show: the
// supply fan's pressure, the fan step the selection chose and the supply
// connection's spectrum. These functions draw through the same code as the
// slots (record lookup, surface, the diagram lock, PressureLib's sequence,
// delivery), adding PressureLib's settings for the point, the step, the
// spectrum and the presentation (units, texts in the user's language).
//
// Units: flow l/s, pressure Pa, levels dB; rectangles in device pixels.
#ifndef KORRIN_GRAPHICS_SELECTEDPOINTDIAGRAMS_H_
#define KORRIN_GRAPHICS_SELECTEDPOINTDIAGRAMS_H_

#include "PressureLib/Diagrams.h"
#include "korrin/C_BLDll.h"
#include "korrin/SelectionRecords.h"

// The operating point of the supply fan as the selection's results give it.
struct SelectedPoint {
  double flow;        // supply flow, l/s
  double pressure;    // the supply fan's total pressure at its step (supply plus
                      // outdoor pressure demand), Pa; 0 when not computed
  int step;           // 0-based step of the supply fan curve (1679); -1 unknown
  float spectrum[8];  // sound power at the supply connection, 63 Hz to 8 kHz, dB
};

// The supply fan's point of the AHU record after its results were built
// (GetResults, slot 27): the flow, the pressure demands and the spectrum
// the results hold, and the step the operation point search chose for them
// (with the common step of both fans). False when the record holds no
// computed operating point; the step stays -1 when the record's results do
// not belong to its entered values.
KORRIN_BL_API bool KorrinSelectedSupplyPoint(C_BLDll* library, const DlgVar* record,
                                             SelectedPoint* point);

// Slot 11's and slot 12's drawing at the whole point, with presentation
// (may be null: l/s, Pa, English). Arguments and results as the slots'
// (the fan diagram's pressure type is total pressure); the sound diagram
// is that of the supply connection with the point's spectrum.
KORRIN_BL_API int KorrinDrawFanDiagramAt(C_BLDll* library, KorrinDeviceContext hdc,
                                         void* imageTarget, int left, int top, int width,
                                         int height, const char* recordClass, const char* recordKey,
                                         const SelectedPoint& point,
                                         const DiagramPresentation* presentation);
KORRIN_BL_API int KorrinDrawSoundDiagramAt(C_BLDll* library, KorrinDeviceContext hdc,
                                           void* imageTarget, int left, int top, int width,
                                           int height, const char* recordClass,
                                           const char* recordKey, const SelectedPoint& point,
                                           const DiagramPresentation* presentation);

#endif  // KORRIN_GRAPHICS_SELECTEDPOINTDIAGRAMS_H_
