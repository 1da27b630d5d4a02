// The two diagrams of a unit record, drawn with Cairo into a device context
// (win32/DeviceContext.h):
//
// - qpdg_*: the fan diagram. Pressure against air flow for every fan step
//   of the supply fan curve (attribute 1679). Given flow and pressure: the
//   operating point with the system curve p = k q^2 through it, the step the
//   caller names drawn thicker, and a sound label with the A-weighted level
//   there. Given the flow only: a vertical line at the flow, said to be the
//   flow only; nothing is made up for the pressure.
// - L2dg_*: the sound diagram. The octave-band sound power levels, 63 Hz to
//   8 kHz, of one duct connection at an operating point of flow and
//   pressure, as bars, with the A-weighted band levels and the A-weighted
//   total.
//
// The caller may name what it knows beyond the point (the fan step it
// selected, the spectrum it computed) and how to show it (units, texts of a
// text database in its language): the set_presentation, set_step and
// set_spectrum calls. Without them the diagrams show l/s, Pa and built-in
// English texts, mark no step and take the levels from the sound table.
//
// Each family keeps its state inside this library: a diagram is prepared,
// drawn and released by one sequence of calls, which the caller serialises
// (one diagram of each family at a time in the process). The meaning of the
// settings is in docs/diagrams.md. Units: flow l/s, pressure Pa, levels dB,
// rectangle coordinates device pixels.
#ifndef KORRIN_PRESSURELIB_DIAGRAMS_H_
#define KORRIN_PRESSURELIB_DIAGRAMS_H_

#include <cstdint>

#include "ProductDbLib/ProductDb.h"

// How a diagram shows its words and numbers. Values stay l/s and Pa in
// every call; the diagram shows flowPerLitre times a flow in flowUnit and
// pressurePerPascal times a pressure in pressureUnit, with the decimals given
// in its legend (the axes use round numbers). A null or empty unit, or a
// factor not above 0, keeps l/s or Pa. textHandle is a TextAPI handle whose
// current language the texts 22001 upward are taken in; 0 shows the
// built-in English texts. The unit texts are copied.
struct DiagramPresentation {
  int textHandle;
  const char* flowUnit;
  double flowPerLitre;
  int flowDecimals;
  const char* pressureUnit;
  double pressurePerPascal;
  int pressureDecimals;
};

// Pressure types of qpdg_set_dptype.
const int kDiagramTotalPressure = 0;   // the fan curves' total pressure
const int kDiagramStaticPressure = 1;  // total less the dynamic pressure in the connection duct

// --- Fan diagram ---

// Starts a diagram with the defaults: total pressure, no sound label, no
// operating point. The module handle is kept for the caller's resources;
// database is the handle the record comes from. 0.
int qpdg_init_empty(void* module, int16_t database);
// 0 total, 1 static pressure; -1 (type unchanged) for any other value.
int qpdg_set_dptype(int type);
// The sound label's quantity, e.g. "Lp10A" (at most 31 bytes kept; null or
// "" shows no sound label). A label "Lp<N>A" shows the sound pressure level
// in a room of N m2 equivalent absorption area, LwA + 10 lg(4/N); any other
// label shows the A-weighted sound power level. 0.
int qpdg_set_LpA_label(const char* label);
// The operating point: flow and pressure (of the diagram's pressure type).
// A pressure that is not above 0 means "not given": the diagram then draws
// only a vertical line at the flow, labelled as the flow only, and no
// marker, system curve, step highlight or sound label. A flow that is not
// above 0 means no operating point. 0.
int qpdg_set_operation_point(float flow, float pressure);
// Units and texts (see DiagramPresentation); null restores the defaults. 0.
int qpdg_set_presentation(const DiagramPresentation* presentation);
// The fan step the operating point runs at: the 0-based step of the fan
// curve (points 3 step to 3 step + 2), as the unit selection chose it. Its
// curve is drawn thicker and the legend names it; -1 (the default) names
// none. Shown only with a given pressure. 0; -1 for a step below -1.
int qpdg_set_step(int step);
// The sound power levels at the operating point, 63 Hz to 8 kHz (dB), for
// the sound label instead of the sound table's; null forgets them. 0.
int qpdg_set_spectrum(const float* levels);
// Reads the unit's curves, duct size and sound table from record. 0; -1 for
// a null record; -2 when the record has no usable fan curve (the diagram then
// shows only its frame and a note).
int qpdg_initdiagramdata(PdbRecord* record);
// The diagram's rectangle: left, top, right, bottom (right and bottom
// excluded). 0; -1 when it is empty (then nothing is drawn).
int qpdg_resize(int left, int top, int right, int bottom);
int qpdg_create_drawing_tools();
// Draws into dc (a DeviceContext*). 0; -1 for a null dc, no rectangle or no
// diagram started.
int qpdg_draw_diagram(void* dc);
int qpdg_destroy_drawing_tools();
// Ends the diagram and forgets its data. 0.
int qpdg_release();

// --- Sound diagram ---

// Forgets every setting of the sound diagram.
void L2dg_reset_parameters();
// Units and texts, as qpdg_set_presentation; before L2dg_init. 0.
int L2dg_set_presentation(const DiagramPresentation* presentation);
// The fan step of the operating point (0-based, of the connection's fan
// curve: 1679 for supply and outdoor, 1680 for extract and exhaust), named
// in the legend; -1 none. Before L2dg_init. 0; -1 for a step below -1.
int L2dg_set_step(int step);
// The connection's levels at the operating point, 63 Hz to 8 kHz (dB), as
// the caller computed them: shown instead of the sound table's. Null
// forgets them. Before L2dg_init. 0.
int L2dg_set_spectrum(const float* levels);
// Prepares the sound diagram of connection (0 supply, 1 extract, 2 outdoor,
// 3 exhaust: sound tables 1683, 1684, 1685, 1686) at the operating point
// (flow, pressure). Both must be given: a sound spectrum belongs to a point
// of flow and pressure, and none is made up for a flow alone. reserved1 and
// reserved2 are kept for the caller's options and must be 0. Results: 0
// prepared; -1 null record; -2 the record has no sound data for the
// connection; -3 no operating point (flow or pressure not above 0, or a
// point outside the sound table when no spectrum was set); -4 an unknown
// connection. A negative result leaves nothing to draw.
int L2dg_init(void* module, int16_t database, PdbRecord* record, int connection, float flow,
              float pressure, int16_t reserved1, int16_t reserved2);
int L2dg_resize(int left, int top, int right, int bottom);
int L2dg_create_drawing_tools();
// Draws into dc; -1 (nothing drawn) when L2dg_init did not succeed.
int L2dg_draw_diagram(void* dc);
int L2dg_destroy_drawing_tools();
int L2dg_release();

// --- For tests and diagnostics ---

// Where the last drawn diagram of a family put its plot: the plot area in
// device pixels and the values at its edges, in l/s and Pa whatever units
// are shown (for the sound diagram x runs over the bands: band i occupies x
// from i to i + 1). valid is false before the first drawing.
struct DiagramLayout {
  bool valid;
  double plotLeft, plotTop, plotRight, plotBottom;
  double xMin, xMax, yMin, yMax;
  // The device pixel of a value pair.
  double X(double x) const {
    return plotLeft + (x - xMin) / (xMax - xMin) * (plotRight - plotLeft);
  }
  double Y(double y) const {
    return plotBottom - (y - yMin) / (yMax - yMin) * (plotBottom - plotTop);
  }
};
DiagramLayout qpdg_last_layout();
DiagramLayout L2dg_last_layout();

// Called at the start of every qpdg_ and L2dg_ function with its name and
// its first two numeric arguments (0 where it has none), on the caller's
// thread. Null removes the observer.
typedef void (*DiagramCallObserver)(const char* call, double first, double second, void* context);
void SetDiagramCallObserver(DiagramCallObserver observer, void* context);

#endif  // KORRIN_PRESSURELIB_DIAGRAMS_H_
