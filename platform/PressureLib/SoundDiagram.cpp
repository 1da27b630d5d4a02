// The sound diagram (L2dg_*): the octave-band sound power levels of one
// duct connection at the operating point, as bars, with the A-weighted band
// levels beside them and the A-weighted total.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "PressureLib/DiagramCanvas.h"
#include "PressureLib/DiagramData.h"
#include "PressureLib/DiagramTexts.h"
#include "PressureLib/Diagrams.h"
#include "PressureLib/FlowData.h"
#include "win32/DeviceContext.h"

namespace {

// Labels drawn under the bar slots, one per octave band; index k matches levels[k] and
// kAWeighting[k].
const char* const kBandNames[8] = {"63", "125", "250", "500", "1k", "2k", "4k", "8k"};
// dB added to each band's power level to give its A-weighted bar; a 63 Hz band of 70 dB gives a
// weighted bar of 43.8 dB.
const double kAWeighting[8] = {-26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
// Bar colours also fill the legend swatches in the info box, so a bar and its legend line always
// match.
const Colour kPowerBar = {0.16, 0.29, 0.48};
const Colour kWeightedBar = {0.93, 0.60, 0.26};

// Per connection: the caption word, the attribute holding its sound table and the attribute whose
// fan steps are searched for the selected step.
struct Connection {
  DiagramText name;
  int soundTable;
  int fanCurve;
};
// Indexed by L2dg_init's connection argument, 0 to 3; supply and outdoor read the same fan-curve
// attribute, as do extract and exhaust.
const Connection kConnections[4] = {
    {kTextSupplyConnection, kAttributeSupplySound, 1679},
    {kTextExtractConnection, kAttributeExtractSound, 1680},
    {kTextOutdoorConnection, kAttributeOutdoorSound, 1679},
    {kTextExhaustConnection, kAttributeExhaustSound, 1680},
};

// The one diagram that every L2dg_ function shares; caller settings persist across inits until
// reset or release.
struct SoundDiagram {
  // Settings before L2dg_init.
  CallerSettings caller;
  // Prepared by L2dg_init.
  bool ready = false;
  std::string name;
  int connection = 0;
  double flow = 0;
  double pressure = 0;
  // Empty when no fan step matched, and then the info box leaves out the step line.
  std::string stepLabel;  // the caller's step, or ""
  // Sound power per octave band, dB, either the caller's spectrum or looked up in the sound table
  // at flow and pressure.
  float levels[8] = {};
  // False until a resize with positive width and height; drawing needs it.
  bool haveRect = false;
  Box rect = {0, 0, 0, 0};
};

SoundDiagram g_diagram;
// Layout of the last complete draw; reset and release leave it untouched.
DiagramLayout g_lastLayout = {};

// The output is cut at 63 characters.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

}  // namespace

void L2dg_reset_parameters() {
  NotifyDiagramCall("L2dg_reset_parameters", 0, 0);
  // Clears the caller's settings, the prepared data and the rectangle, so drawing fails until init
  // and resize run again.
  g_diagram = SoundDiagram();
}

int L2dg_set_presentation(const DiagramPresentation* presentation) {
  NotifyDiagramCall("L2dg_set_presentation", 0, 0);
  g_diagram.caller.shown = PresentationFrom(presentation);
  return 0;
}

int L2dg_set_step(int step) {
  NotifyDiagramCall("L2dg_set_step", step, 0);
  // Must come before L2dg_init, which resolves the step label from it; a later change shows only
  // after the next init.
  return g_diagram.caller.SetStep(step);
}

int L2dg_set_spectrum(const float* levels) {
  NotifyDiagramCall("L2dg_set_spectrum", levels != nullptr ? levels[0] : 0, 0);
  // Takes effect at the next L2dg_init, where it replaces the table lookup.
  g_diagram.caller.SetSpectrum(levels);
  return 0;
}

// Returns 0 on success, -1 without a record, -4 for a connection outside 0 to 3, -2 for an empty
// sound table and -3 when no levels belong to the point.
int L2dg_init(void* /*module*/, int16_t database, PdbRecord* record, int connection, float flow,
              float pressure, int16_t reserved1, int16_t reserved2) {
  NotifyDiagramCall("L2dg_init", flow, pressure);
  (void)reserved1;
  (void)reserved2;
  SoundDiagram& d = g_diagram;
  // Cleared first, so any failed init leaves nothing drawable, not even the previous diagram.
  d.ready = false;
  if (record == nullptr) return -1;
  if (connection < 0 || connection > 3) return -4;
  const Connection& c = kConnections[connection];
  const std::vector<SoundPoint> table = ReadSoundTable(database, record, c.soundTable);
  // The checks run in this order, so a zero flow with an empty table still gives -2.
  if (table.empty()) return -2;
  // A spectrum belongs to a point of flow and pressure: without a pressure
  // there is none to show, and none is made up from a fan curve.
  if (!(flow > 0) || !std::isfinite(flow) || !(pressure > 0) || !std::isfinite(pressure)) {
    return -3;
  }
  d.flow = flow;
  d.pressure = pressure;
  // The caller's spectrum is taken as given; the table must still be non-empty.
  if (d.caller.haveSpectrum) {
    std::memcpy(d.levels, d.caller.spectrum, sizeof(d.levels));
  } else if (!SoundLevelsAt(table, d.flow, d.pressure, d.levels)) {
    return -3;
  }
  d.stepLabel.clear();
  // The last step whose index matches wins.
  for (const FanStep& step : ReadFanSteps(database, record, c.fanCurve)) {
    if (step.index == d.caller.selectedStep) d.stepLabel = FanStepLabel(step);
  }
  d.name = RecordName(database, record);
  d.connection = connection;
  d.ready = true;
  return 0;
}

int L2dg_resize(int left, int top, int right, int bottom) {
  NotifyDiagramCall("L2dg_resize", left, top);
  // The box is stored even when empty; resize(10, 10, 10, 50) returns -1 and blocks drawing.
  g_diagram.haveRect = right > left && bottom > top;
  g_diagram.rect = Box{double(left), double(top), double(right), double(bottom)};
  return g_diagram.haveRect ? 0 : -1;
}

int L2dg_create_drawing_tools() {
  NotifyDiagramCall("L2dg_create_drawing_tools", 0, 0);
  return 0;
}

int L2dg_draw_diagram(void* dc) {
  NotifyDiagramCall("L2dg_draw_diagram", 0, 0);
  const SoundDiagram& d = g_diagram;
  cairo_t* cr = DeviceContextCairo(static_cast<DeviceContext*>(dc));
  // Returns -1 without drawing when there is no cairo context, no successful init or no valid
  // rectangle.
  if (cr == nullptr || !d.ready || !d.haveRect) return -1;
  // The clip keeps all drawing inside the rectangle; the restore at the end lifts it and the font
  // and colour changes from the caller's context.
  cairo_save(cr);
  cairo_rectangle(cr, d.rect.left, d.rect.top, d.rect.Width(), d.rect.Height());
  cairo_clip(cr);
  // Margins, bar labels and fonts are multiples of this, so the layout scales with the rectangle.
  const double font = BaseFontSize(d.rect);

  // Starting at 0 keeps negative levels from lowering the axis.
  double highest = 0;
  float weighted[8];
  for (int band = 0; band < 8; ++band) {
    weighted[band] = static_cast<float>(d.levels[band] + kAWeighting[band]);
    highest = std::max(highest, static_cast<double>(d.levels[band]));
  }
  Plot plot;
  plot.area = Box{d.rect.left + font * 6.2, d.rect.top + font * 3.0, d.rect.right - font * 1.4,
                  d.rect.bottom - font * 3.9};
  // One unit per band; band k is centred at k + 0.5.
  plot.x = AxisScale{0, 8, 1};
  // Room above the highest bar for its value and the legend.
  plot.y = RoundAxis(highest * 1.35 + 5, plot.area.Height() > 300 ? 8 : 5);

  const ShownPresentation& shown = d.caller.shown;
  const std::string subtitle =
      shown.Word(kTextSoundPower) + ", " + shown.Word(kConnections[d.connection].name);
  DrawTitle(cr, d.rect, font, d.name, subtitle);
  DrawGrid(cr, plot, false);

  const double slot = plot.area.Width() / 8;
  // Each band's two bars sit side by side, power left of the centre and A-weighted right, each
  // 0.34 of a slot wide.
  const double bar = slot * 0.34;
  SetFont(cr, font * 0.8, false);
  for (int band = 0; band < 8; ++band) {
    const double centre = plot.X(band + 0.5);
    // Negative levels draw no bar, and the label shows the clamped value: a 20 dB band at 63 Hz is
    // weighted to -6.2 and labelled 0.
    const double power = std::max(0.0, static_cast<double>(d.levels[band]));
    const double aWeighted = std::max(0.0, static_cast<double>(weighted[band]));
    SetColour(cr, kPowerBar);
    cairo_rectangle(cr, centre - bar, plot.Y(power), bar, plot.Y(0) - plot.Y(power));
    cairo_fill(cr);
    SetColour(cr, kWeightedBar);
    cairo_rectangle(cr, centre, plot.Y(aWeighted), bar, plot.Y(0) - plot.Y(aWeighted));
    cairo_fill(cr);
    SetColour(cr, kInk);
    DrawText(cr, Format("%.0f", power), centre - bar / 2, plot.Y(power) - font * 0.2, kAlignCentre,
             kAlignBottom);
    SetColour(cr, kMuted);
    DrawText(cr, Format("%.0f", aWeighted), centre + bar / 2, plot.Y(aWeighted) - font * 0.2,
             kAlignCentre, kAlignBottom);
  }
  // Drawn after the bars, so the axes lie on top of them.
  DrawAxes(cr, plot, font, false, shown.Word(kTextFrequency), shown.Word(kTextPowerLevel));
  SetColour(cr, kInk);
  SetFont(cr, font * 0.9, false);
  for (int band = 0; band < 8; ++band) {
    DrawText(cr, kBandNames[band], plot.X(band + 0.5), plot.area.bottom + font * 0.6, kAlignCentre,
             kAlignTop);
  }

  std::vector<InfoLine> lines = {{shown.Word(kTextOperatingPoint) + ": " + shown.Flow(d.flow) +
                                      ", " + shown.Pressure(d.pressure),
                                  kNoSwatch, kInk, false}};
  if (!d.stepLabel.empty()) {
    lines.push_back({shown.Word(kTextFanStep) + ": " + d.stepLabel, kNoSwatch, kInk, false});
  }
  lines.push_back({shown.Word(kTextPowerBars), kBlockSwatch, kPowerBar, false});
  lines.push_back({shown.Word(kTextWeightedBars), kBlockSwatch, kWeightedBar, false});
  // qpca_LpA gets the unweighted levels and applies the A-weighting itself.
  lines.push_back({shown.Word(kTextTotalLwA) + Format(" %.0f dB(A)", qpca_LpA(d.levels)), kNoSwatch,
                   kInk, true});
  DrawInfoBox(cr, plot, font * 0.9, lines);
  cairo_restore(cr);
  // Stored only once a draw has finished, so failed draws keep the earlier layout.
  g_lastLayout = plot.Layout();
  return 0;
}

int L2dg_destroy_drawing_tools() {
  NotifyDiagramCall("L2dg_destroy_drawing_tools", 0, 0);
  return 0;
}

int L2dg_release() {
  NotifyDiagramCall("L2dg_release", 0, 0);
  // Same effect as L2dg_reset_parameters.
  g_diagram = SoundDiagram();
  return 0;
}

DiagramLayout L2dg_last_layout() { return g_lastLayout; }
