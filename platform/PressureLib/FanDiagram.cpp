// The fan diagram (qpdg_*): every fan step's curve of the supply fan; at a
// given operating point the marker, the system curve through it, the
// caller's selected step drawn thicker and the A-weighted sound level
// there; at a flow alone only a line at that flow.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PressureLib/DiagramCanvas.h"
#include "PressureLib/DiagramData.h"
#include "PressureLib/DiagramTexts.h"
#include "PressureLib/Diagrams.h"
#include "PressureLib/FlowData.h"
#include "win32/DeviceContext.h"

namespace {

const int kAttributeSupplyFanCurve = 1679;
const int kCurveSamples = 64;

struct FanDiagram {
  bool started = false;
  void* module = nullptr;
  int16_t database = -1;
  int pressureType = kDiagramTotalPressure;
  std::string soundLabel;
  float flow = 0;
  float pressure = 0;
  CallerSettings caller;
  bool haveData = false;
  std::string name;
  std::vector<FanStep> steps;
  std::vector<SoundPoint> sound;
  double ductArea = 0;
  bool haveRect = false;
  Box rect = {0, 0, 0, 0};
};

FanDiagram g_diagram;
DiagramLayout g_lastLayout = {};

// The operating point as the diagram shows it.
struct OperatingPoint {
  bool flowShown = false;  // a flow within the curves' flows, shown as a line
  bool valid = false;      // flow and pressure given: a marked point
  double flow = 0;
  double pressure = 0;  // of the diagram's pressure type
  int step = -1;        // position in steps of the caller's selected step; -1 none
};

bool StaticShown(const FanDiagram& d) {
  return d.pressureType == kDiagramStaticPressure && d.ductArea > 0;
}

double ShownPressure(const FanDiagram& d, const FanStep& step, double flow) {
  return step.Pressure(flow) - (StaticShown(d) ? DynamicPressure(flow, d.ductArea) : 0);
}

// Only what the caller gave is shown: a pressure that is not given is not
// made up from a curve, and the step is the caller's, not one guessed from
// the pressure (the unit selection may run a fan at a higher step than its
// pressure needs, to share the other fan's step).
OperatingPoint FindOperatingPoint(const FanDiagram& d) {
  OperatingPoint point;
  if (!(d.flow > 0) || !std::isfinite(d.flow) || d.steps.empty()) return point;
  point.flow = d.flow;
  if (d.pressure > 0 && std::isfinite(d.pressure)) {
    point.valid = true;
    point.pressure = d.pressure;
    for (size_t i = 0; i < d.steps.size(); ++i) {
      if (d.steps[i].index == d.caller.selectedStep) point.step = static_cast<int>(i);
    }
    return point;
  }
  double lastFlow = 0;
  for (const FanStep& step : d.steps) lastFlow = std::max(lastFlow, step.LastFlow());
  point.flowShown = point.flow <= lastFlow;
  return point;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// The level the sound label shows, from the A-weighted sound power level:
// "Lp<N>A" is the sound pressure level in a room of N m2 equivalent
// absorption area.
double LabelLevel(const std::string& label, double powerLevelA) {
  double area = 0;
  char tail = 0;
  if (std::sscanf(label.c_str(), "Lp%lf%c", &area, &tail) == 2 && tail == 'A' && area > 0) {
    return powerLevelA + 10 * std::log10(4 / area);
  }
  return powerLevelA;
}

// The label of the caller's spectrum, or of the sound table's levels at
// the point.
std::string SoundLabelText(const FanDiagram& d, const OperatingPoint& point) {
  if (d.soundLabel.empty() || !point.valid) return "";
  const double total =
      point.pressure + (StaticShown(d) ? DynamicPressure(point.flow, d.ductArea) : 0);
  float levels[8];
  if (d.caller.haveSpectrum) {
    std::memcpy(levels, d.caller.spectrum, sizeof(levels));
  } else if (!SoundLevelsAt(d.sound, point.flow, total, levels)) {
    return d.soundLabel + ": " + d.caller.shown.Word(kTextNoSoundDataHere);
  }
  return d.soundLabel + Format(" %.0f dB(A)", LabelLevel(d.soundLabel, qpca_LpA(levels)));
}

Plot MakePlot(const FanDiagram& d, const OperatingPoint& point, double font) {
  double maxFlow = 0, maxPressure = 0;
  for (const FanStep& step : d.steps) {
    maxFlow = std::max(maxFlow, step.LastFlow());
    for (int i = 0; i <= kCurveSamples; ++i) {
      const double q = step.FirstFlow() + (step.LastFlow() - step.FirstFlow()) * i / kCurveSamples;
      maxPressure = std::max(maxPressure, ShownPressure(d, step, q));
    }
  }
  if (point.valid) {
    maxFlow = std::max(maxFlow, point.flow);
    maxPressure = std::max(maxPressure, point.pressure);
  }
  Plot plot;
  plot.area = Box{d.rect.left + font * 6.2, d.rect.top + font * 3.0, d.rect.right - font * 1.4,
                  d.rect.bottom - font * 3.9};
  plot.xFactor = d.caller.shown.flowPerLitre;
  plot.yFactor = d.caller.shown.pressurePerPascal;
  plot.x = RoundAxis(maxFlow * 1.03 * plot.xFactor, plot.area.Width() > 500 ? 10 : 6);
  plot.y = RoundAxis(maxPressure * 1.06 * plot.yFactor, plot.area.Height() > 300 ? 8 : 5);
  return plot;
}

// Adds the curve of pressure(q), q from q0 to q1, to the current path.
template <typename PressureAt>
void TraceCurve(cairo_t* cr, const Plot& plot, double q0, double q1, PressureAt pressure) {
  for (int s = 0; s <= kCurveSamples; ++s) {
    const double q = q0 + (q1 - q0) * s / kCurveSamples;
    if (s == 0) {
      cairo_move_to(cr, plot.X(q), plot.Y(pressure(q)));
    } else {
      cairo_line_to(cr, plot.X(q), plot.Y(pressure(q)));
    }
  }
}

void DrawCurves(cairo_t* cr, const FanDiagram& d, const Plot& plot, const OperatingPoint& point,
                double font) {
  for (size_t i = 0; i < d.steps.size(); ++i) {
    const FanStep& step = d.steps[i];
    const bool running = point.valid && static_cast<int>(i) == point.step;
    SetColour(cr, StepColour(static_cast<int>(i)));
    cairo_set_line_width(cr, running ? font * 0.36 : font * 0.14);
    TraceCurve(cr, plot, step.FirstFlow(), step.LastFlow(),
               [&](double q) { return ShownPressure(d, step, q); });
    cairo_stroke(cr);
    // The measured points the curve is drawn through.
    for (int p = 0; p < 3; ++p) {
      cairo_arc(cr, plot.X(step.flows[p]), plot.Y(ShownPressure(d, step, step.flows[p])),
                font * 0.22, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    // The step's label beyond the end of its curve, inside the plot.
    SetFont(cr, font * 0.85, true);
    const std::string label = FanStepLabel(step);
    const double endX = plot.X(step.LastFlow()),
                 endY = plot.Y(ShownPressure(d, step, step.LastFlow()));
    if (endX + font * 0.5 + TextWidth(cr, label) < plot.area.right - font * 0.3) {
      DrawText(cr, label, endX + font * 0.5, endY, kAlignLeft, kAlignMiddle);
    } else {
      DrawText(cr, label, endX - font * 0.2, endY - font * 0.5, kAlignRight, kAlignBottom);
    }
  }
}

// A flow alone is a dashed line across the plot at that flow.
void DrawFlowLine(cairo_t* cr, const Plot& plot, const OperatingPoint& point, double font) {
  // Whole pixels, so the line stays dark and sharp.
  const double x = std::round(plot.X(point.flow));
  const double dashes[] = {font * 0.3, font * 0.2};
  cairo_save(cr);
  cairo_set_dash(cr, dashes, 2, 0);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, x, plot.area.bottom);
  cairo_line_to(cr, x, plot.area.top);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawOperatingPoint(cairo_t* cr, const Plot& plot, const OperatingPoint& point, double font) {
  const double x = plot.X(point.flow), y = plot.Y(point.pressure);
  cairo_save(cr);
  cairo_rectangle(cr, plot.area.left, plot.area.top, plot.area.Width(), plot.area.Height());
  cairo_clip(cr);
  // The system curve p = k q^2 through the point.
  const double k = point.pressure / (point.flow * point.flow);
  SetColour(cr, kMuted);
  cairo_set_line_width(cr, font * 0.12);
  const double dashes[] = {font * 0.45, font * 0.3};
  cairo_set_dash(cr, dashes, 2, 0);
  const double highest = plot.y.max / plot.yFactor;
  const double qEnd = std::min(plot.x.max / plot.xFactor, std::sqrt(highest / k));
  TraceCurve(cr, plot, 0, qEnd, [k](double q) { return k * q * q; });
  cairo_stroke(cr);
  // Guides to the axes.
  const double dots[] = {1.0, font * 0.25};
  cairo_set_dash(cr, dots, 2, 0);
  SetColour(cr, kHighlight);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x, plot.area.bottom);
  cairo_line_to(cr, x, y);
  cairo_line_to(cr, plot.area.left, y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);
  // The marker: a red disc with a white ring.
  cairo_arc(cr, x, y, font * 0.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  cairo_arc(cr, x, y, font * 0.36, 0, 2 * M_PI);
  SetColour(cr, kHighlight);
  cairo_fill(cr);
}

std::vector<InfoLine> InfoLines(const FanDiagram& d, const OperatingPoint& point) {
  const ShownPresentation& shown = d.caller.shown;
  std::vector<InfoLine> lines;
  if (point.flowShown) {
    lines.push_back(
        {shown.Flow(point.flow) + ": " + shown.Word(kTextFlowOnly), kFlowSwatch, kInk, false});
    return lines;
  }
  if (!point.valid) {
    if (d.flow > 0 && std::isfinite(d.flow)) {
      lines.push_back(
          {shown.Flow(d.flow) + " " + shown.Word(kTextOutsideCurves), kNoSwatch, kInk, false});
    }
    return lines;
  }
  lines.push_back({shown.Word(kTextOperatingPoint) + ": " + shown.Flow(point.flow) + ", " +
                       shown.Pressure(point.pressure),
                   kDotSwatch, kHighlight, true});
  if (point.step >= 0) {
    lines.push_back({shown.Word(kTextFanStep) + ": " + FanStepLabel(d.steps[point.step]),
                     kLineSwatch, StepColour(point.step), false});
  }
  lines.push_back({shown.Word(kTextSystemCurve), kDashSwatch, kMuted, false});
  const std::string sound = SoundLabelText(d, point);
  if (!sound.empty()) lines.push_back({sound, kNoSwatch, kInk, true});
  return lines;
}

}  // namespace

int qpdg_init_empty(void* module, int16_t database) {
  NotifyDiagramCall("qpdg_init_empty", 0, database);
  g_diagram = FanDiagram();
  g_diagram.started = true;
  g_diagram.module = module;
  g_diagram.database = database;
  return 0;
}

int qpdg_set_dptype(int type) {
  NotifyDiagramCall("qpdg_set_dptype", type, 0);
  if (type != kDiagramTotalPressure && type != kDiagramStaticPressure) return -1;
  g_diagram.pressureType = type;
  return 0;
}

int qpdg_set_LpA_label(const char* label) {
  NotifyDiagramCall("qpdg_set_LpA_label", 0, 0);
  g_diagram.soundLabel = label == nullptr ? "" : std::string(label).substr(0, 31);
  return 0;
}

int qpdg_set_operation_point(float flow, float pressure) {
  NotifyDiagramCall("qpdg_set_operation_point", flow, pressure);
  g_diagram.flow = flow;
  g_diagram.pressure = pressure;
  return 0;
}

int qpdg_set_presentation(const DiagramPresentation* presentation) {
  NotifyDiagramCall("qpdg_set_presentation", 0, 0);
  g_diagram.caller.shown = PresentationFrom(presentation);
  return 0;
}

int qpdg_set_step(int step) {
  NotifyDiagramCall("qpdg_set_step", step, 0);
  return g_diagram.caller.SetStep(step);
}

int qpdg_set_spectrum(const float* levels) {
  NotifyDiagramCall("qpdg_set_spectrum", levels != nullptr ? levels[0] : 0, 0);
  g_diagram.caller.SetSpectrum(levels);
  return 0;
}

int qpdg_initdiagramdata(PdbRecord* record) {
  NotifyDiagramCall("qpdg_initdiagramdata", 0, 0);
  if (record == nullptr) return -1;
  FanDiagram& d = g_diagram;
  d.name = RecordName(d.database, record);
  d.steps = ReadFanSteps(d.database, record, kAttributeSupplyFanCurve);
  d.sound = ReadSoundTable(d.database, record, kAttributeSupplySound);
  d.ductArea = DuctArea(d.database, record);
  d.haveData = true;
  return d.steps.empty() ? -2 : 0;
}

int qpdg_resize(int left, int top, int right, int bottom) {
  NotifyDiagramCall("qpdg_resize", left, top);
  g_diagram.haveRect = right > left && bottom > top;
  g_diagram.rect = Box{double(left), double(top), double(right), double(bottom)};
  return g_diagram.haveRect ? 0 : -1;
}

int qpdg_create_drawing_tools() {
  NotifyDiagramCall("qpdg_create_drawing_tools", 0, 0);
  return 0;
}

int qpdg_draw_diagram(void* dc) {
  NotifyDiagramCall("qpdg_draw_diagram", 0, 0);
  const FanDiagram& d = g_diagram;
  cairo_t* cr = DeviceContextCairo(static_cast<DeviceContext*>(dc));
  if (cr == nullptr || !d.started || !d.haveRect) return -1;
  cairo_save(cr);
  cairo_rectangle(cr, d.rect.left, d.rect.top, d.rect.Width(), d.rect.Height());
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double font = BaseFontSize(d.rect);
  const OperatingPoint point = FindOperatingPoint(d);
  const Plot plot = MakePlot(d, point, font);

  const ShownPresentation& shown = d.caller.shown;
  std::string subtitle = shown.Word(kTextFanDiagramSubtitle);
  std::string yTitle = shown.Word(kTextTotalPressure);
  if (StaticShown(d)) {
    yTitle = shown.Word(kTextStaticPressure);
  } else if (d.pressureType == kDiagramStaticPressure) {
    subtitle += " (" + shown.Word(kTextNoDuctSize) + ")";
  }
  DrawTitle(cr, d.rect, font, d.haveData ? d.name : "", subtitle);
  DrawGrid(cr, plot, true);
  DrawAxes(cr, plot, font, true, shown.Word(kTextAirFlow) + " (" + shown.flowUnit + ")",
           yTitle + " (" + shown.pressureUnit + ")");
  if (d.steps.empty()) {
    DrawNote(cr, plot, font, shown.Word(kTextNoFanCurve));
  } else {
    DrawCurves(cr, d, plot, point, font);
    if (point.flowShown) DrawFlowLine(cr, plot, point, font);
    if (point.valid) DrawOperatingPoint(cr, plot, point, font);
    DrawInfoBox(cr, plot, font * 0.9, InfoLines(d, point));
  }
  cairo_restore(cr);
  g_lastLayout = plot.Layout();
  return 0;
}

int qpdg_destroy_drawing_tools() {
  NotifyDiagramCall("qpdg_destroy_drawing_tools", 0, 0);
  return 0;
}

int qpdg_release() {
  NotifyDiagramCall("qpdg_release", 0, 0);
  g_diagram = FanDiagram();
  return 0;
}

DiagramLayout qpdg_last_layout() { return g_lastLayout; }
