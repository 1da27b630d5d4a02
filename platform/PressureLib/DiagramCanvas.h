// Drawing pieces the two diagrams share: the page layout within the
// caller's rectangle, axes with round ticks, grid and labels, text, the
// colours, and the frame of a plot. Everything is drawn with Cairo in device
// pixels; text uses Cairo's own font selection with the DejaVu Sans family.
#ifndef KORRIN_PRESSURELIB_DIAGRAMCANVAS_H_
#define KORRIN_PRESSURELIB_DIAGRAMCANVAS_H_

#include <cairo.h>

#include <string>
#include <vector>

#include "PressureLib/Diagrams.h"

struct Colour {
  double red, green, blue;
};

// Colours of the diagrams.
extern const Colour kInk;  // text, axes
extern const Colour kGridMajor;
extern const Colour kGridMinor;
extern const Colour kMuted;      // secondary text, system curve
extern const Colour kHighlight;  // the operating point
// A distinct colour for fan step index (cycling through eight).
Colour StepColour(int index);

void SetColour(cairo_t* cr, const Colour& colour);

// A rectangle in device pixels.
struct Box {
  double left, top, right, bottom;
  double Width() const { return right - left; }
  double Height() const { return bottom - top; }
};

// An axis from 0 (or min) to a round maximum, with round tick spacing.
struct AxisScale {
  double min, max, step;
};
// Axis from 0 to at least highest with about targetTicks intervals of 1, 2,
// 2.5 or 5 times a power of ten.
AxisScale RoundAxis(double highest, int targetTicks);
// The number as an axis label: no decimals for whole steps.
std::string AxisNumber(double value, double step);

// Font size in pixels suited to a diagram of the given rectangle.
double BaseFontSize(const Box& area);

enum HAlign { kAlignLeft, kAlignCentre, kAlignRight };
enum VAlign { kAlignTop, kAlignMiddle, kAlignBottom };

void SetFont(cairo_t* cr, double size, bool bold);
double TextWidth(cairo_t* cr, const std::string& text);
// Draws text with its box aligned at (x, y); rotated by -90 degrees (reading
// upwards) when vertical.
void DrawText(cairo_t* cr, const std::string& text, double x, double y, HAlign h, VAlign v,
              bool vertical = false);

// A plot: area in pixels and the scales of its axes. The axes count in the
// units shown, which are xFactor and yFactor times the values the diagram
// works in (l/s, Pa); X and Y place working values, AxisX and AxisY shown
// ones.
struct Plot {
  Box area;
  AxisScale x, y;
  double xFactor = 1, yFactor = 1;
  double AxisX(double shown) const {
    return area.left + (shown - x.min) / (x.max - x.min) * area.Width();
  }
  double AxisY(double shown) const {
    return area.bottom - (shown - y.min) / (y.max - y.min) * area.Height();
  }
  double X(double value) const { return AxisX(value * xFactor); }
  double Y(double value) const { return AxisY(value * yFactor); }
  DiagramLayout Layout() const {
    return DiagramLayout{true,           area.left,       area.top,        area.right,
                         area.bottom,    x.min / xFactor, x.max / xFactor, y.min / yFactor,
                         y.max / yFactor};
  }
};

// The title line above a plot: title left-aligned in bold, subtitle
// right-aligned, within the rectangle's top band.
void DrawTitle(cairo_t* cr, const Box& page, double fontSize, const std::string& title,
               const std::string& subtitle);
// Horizontal grid lines at the y ticks (and minor lines halfway); vertical
// ones at the x ticks when xTicks is true.
void DrawGrid(cairo_t* cr, const Plot& plot, bool xTicks);
// Frame, y tick labels and the y axis title; x tick labels too when xTicks.
void DrawAxes(cairo_t* cr, const Plot& plot, double fontSize, bool xTicks,
              const std::string& xTitle, const std::string& yTitle);
// A box of text lines with a white background at the plot's top right; a
// line may begin with a swatch of its colour: a filled block (bars), a
// dashed line (a curve), a disc (the operating point's marker), a thick
// line (a highlighted curve) or a short vertical line (a flow).
enum Swatch { kNoSwatch, kBlockSwatch, kDashSwatch, kDotSwatch, kLineSwatch, kFlowSwatch };
struct InfoLine {
  std::string text;
  Swatch swatch;
  Colour colour;
  bool bold;
};
void DrawInfoBox(cairo_t* cr, const Plot& plot, double fontSize,
                 const std::vector<InfoLine>& lines);
// A note in italics centred in the plot (for diagrams without data).
void DrawNote(cairo_t* cr, const Plot& plot, double fontSize, const std::string& note);

#endif  // KORRIN_PRESSURELIB_DIAGRAMCANVAS_H_

// Reports a call of a diagram function to the observer installed with
// SetDiagramCallObserver (Diagrams.h), if any.
void NotifyDiagramCall(const char* call, double first, double second);
