/*
 * Drawing helpers shared by the diagrams, all working on a Cairo context: a palette, rounded axis
 * scales and their labels, a font size derived from the drawing area, aligned text, a title line,
 * grid, framed axes with ticks, a legend box and a centred note. RoundAxis gives the min, max and
 * step that DrawGrid and DrawAxes walk, and Plot's AxisX and AxisY turn those values into device
 * positions. SetColour and SetFont leave their settings on the context for later calls, as does
 * DrawTitle. The grid, axes, info box and note helpers restore the context's state when they
 * finish.
 */
#include "PressureLib/DiagramCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const Colour kInk = {0.13, 0.13, 0.15};
const Colour kGridMajor = {0.82, 0.84, 0.87};
const Colour kGridMinor = {0.92, 0.93, 0.95};
const Colour kMuted = {0.42, 0.44, 0.48};
const Colour kHighlight = {0.84, 0.15, 0.16};

Colour StepColour(int index) {
  // Eight colours that stay apart in print and for common colour-vision
  // deficiencies.
  static const Colour kSteps[] = {
      {0.00, 0.45, 0.70}, {0.90, 0.62, 0.00}, {0.00, 0.62, 0.45}, {0.80, 0.47, 0.65},
      {0.34, 0.71, 0.91}, {0.84, 0.37, 0.00}, {0.45, 0.45, 0.45}, {0.60, 0.55, 0.10},
  };
  // The double modulo keeps negative indexes in range: -1 gives ((-1 % 8) + 8) % 8 = 7, the last
  // colour, and 9 gives the second.
  return kSteps[((index % 8) + 8) % 8];
}

void SetColour(cairo_t* cr, const Colour& colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Picks the smallest of 1, 2, 2.5 or 5 times a power of ten that is at least highest /
// targetTicks, then rounds highest up to a multiple of it. For highest 37 and 5 ticks: rough is
// 7.4, power is 1, no factor reaches 7.4, so step is 10 and max is 40. The 1e-9 keeps an exact
// multiple from gaining a step: highest 8 with 4 ticks gives step 2 and max 8.
AxisScale RoundAxis(double highest, int targetTicks) {
  // Zero, negative, NaN or infinite input is treated as 1, so the log below stays finite.
  if (!(highest > 0) || !std::isfinite(highest)) highest = 1;
  const double rough = highest / std::max(targetTicks, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = 10 * power;
  for (double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (factor * power >= rough) {
      step = factor * power;
      break;
    }
  }
  return AxisScale{0, std::ceil(highest / step - 1e-9) * step, step};
}

std::string AxisNumber(double value, double step) {
  char text[32];
  // Shows one more decimal than the step's first significant decimal place. Step 0.25 gives
  // ceil(0.60) + 1 = 2 decimals ("0.25"); step 0.1 gives ceil(1 - 1e-9) + 1 = 2 ("0.10"). Steps of
  // 1 or more show none, and the snprintf call uses at most 6.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9)) + 1;
  std::snprintf(text, sizeof(text), "%.*f", std::min(decimals, 6), value);
  return text;
}

double BaseFontSize(const Box& area) {
  // An 800 by 500 area gives min(600, 500) / 40 = 12.5; any size is held between 8 and 18.
  const double side = std::min(area.Width() * 0.75, area.Height());
  return std::clamp(side / 40.0, 8.0, 18.0);
}

void SetFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, HAlign h, VAlign v,
              bool vertical) {
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double width = TextWidth(cr, text);
  // dx shifts by the text's advance: none for left, half for centre, all of it for right.
  const double dx = h == kAlignLeft ? 0 : h == kAlignCentre ? -width / 2 : -width;
  // Vertical placement by the font's ascent and descent, so lines of any
  // content share one baseline.
  const double dy = v == kAlignTop      ? font.ascent
                    : v == kAlignMiddle ? (font.ascent - font.descent) / 2
                                        : -font.descent;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The text turns a quarter turn anticlockwise to read bottom to top, and dx and dy then apply
  // along the rotated text.
  if (vertical) cairo_rotate(cr, -M_PI / 2);
  cairo_move_to(cr, dx, dy);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

void DrawTitle(cairo_t* cr, const Box& page, double fontSize, const std::string& title,
               const std::string& subtitle) {
  const double baselineTop = page.top + fontSize * 0.6;
  SetColour(cr, kInk);
  SetFont(cr, fontSize * 1.2, true);
  DrawText(cr, title, page.left + fontSize * 0.8, baselineTop, kAlignLeft, kAlignTop);
  SetColour(cr, kMuted);
  SetFont(cr, fontSize, false);
  DrawText(cr, subtitle, page.right - fontSize * 0.8, baselineTop + fontSize * 0.2, kAlignRight,
           kAlignTop);
}

namespace {

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
}

// Pixel-centred coordinate for a crisp one-pixel line.
double Crisp(double v) { return std::floor(v) + 0.5; }

}  // namespace

void DrawGrid(cairo_t* cr, const Plot& plot, bool xTicks) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  const Box& a = plot.area;
  SetColour(cr, kGridMinor);
  // Minor lines sit halfway between steps: for 0 to 40 in steps of 10 they fall at 5, 15, 25 and
  // 35.
  for (double v = plot.y.min + plot.y.step / 2; v < plot.y.max; v += plot.y.step) {
    Line(cr, a.left, Crisp(plot.AxisY(v)), a.right, Crisp(plot.AxisY(v)));
  }
  if (xTicks) {
    for (double v = plot.x.min + plot.x.step / 2; v < plot.x.max; v += plot.x.step) {
      Line(cr, Crisp(plot.AxisX(v)), a.top, Crisp(plot.AxisX(v)), a.bottom);
    }
  }
  // All minor lines go out in one stroke, then all major lines in a second, one per colour.
  cairo_stroke(cr);
  SetColour(cr, kGridMajor);
  // Major lines start one step above min, where the frame already lies; the bound max + step / 2
  // still reaches max when repeated additions drift slightly below it.
  for (double v = plot.y.min + plot.y.step; v < plot.y.max + plot.y.step / 2; v += plot.y.step) {
    Line(cr, a.left, Crisp(plot.AxisY(v)), a.right, Crisp(plot.AxisY(v)));
  }
  if (xTicks) {
    for (double v = plot.x.min + plot.x.step; v < plot.x.max + plot.x.step / 2; v += plot.x.step) {
      Line(cr, Crisp(plot.AxisX(v)), a.top, Crisp(plot.AxisX(v)), a.bottom);
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawAxes(cairo_t* cr, const Plot& plot, double fontSize, bool xTicks,
              const std::string& xTitle, const std::string& yTitle) {
  const Box& a = plot.area;
  cairo_save(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1);
  // Crisp corners with floored sizes put all four edges on pixel centres, so the frame draws one
  // pixel wide.
  cairo_rectangle(cr, Crisp(a.left), Crisp(a.top), std::floor(a.right) - std::floor(a.left),
                  std::floor(a.bottom) - std::floor(a.top));
  cairo_stroke(cr);

  const double tick = fontSize * 0.35;
  SetFont(cr, fontSize * 0.9, false);
  // The widest y label sets how far left the vertical y title goes, so the title clears every
  // label.
  double widest = 0;
  for (double v = plot.y.min; v < plot.y.max + plot.y.step / 2; v += plot.y.step) {
    const std::string label = AxisNumber(v, plot.y.step);
    widest = std::max(widest, TextWidth(cr, label));
    Line(cr, a.left - tick, Crisp(plot.AxisY(v)), a.left, Crisp(plot.AxisY(v)));
    DrawText(cr, label, a.left - tick * 2, plot.AxisY(v), kAlignRight, kAlignMiddle);
  }
  if (xTicks) {
    for (double v = plot.x.min; v < plot.x.max + plot.x.step / 2; v += plot.x.step) {
      Line(cr, Crisp(plot.AxisX(v)), a.bottom, Crisp(plot.AxisX(v)), a.bottom + tick);
      DrawText(cr, AxisNumber(v, plot.x.step), plot.AxisX(v), a.bottom + tick * 1.8, kAlignCentre,
               kAlignTop);
    }
  }
  cairo_stroke(cr);

  SetFont(cr, fontSize, false);
  DrawText(cr, xTitle, (a.left + a.right) / 2, a.bottom + fontSize * 2.1, kAlignCentre, kAlignTop);
  DrawText(cr, yTitle, a.left - tick * 2 - widest - fontSize * 0.7, (a.top + a.bottom) / 2,
           kAlignCentre, kAlignBottom, true);
  cairo_restore(cr);
}

void DrawInfoBox(cairo_t* cr, const Plot& plot, double fontSize,
                 const std::vector<InfoLine>& lines) {
  if (lines.empty()) return;
  cairo_save(cr);
  const double pad = fontSize * 0.6, lineHeight = fontSize * 1.45, swatch = fontSize * 1.6;
  double width = 0;
  for (const InfoLine& line : lines) {
    SetFont(cr, fontSize, line.bold);
    width = std::max(
        width, TextWidth(cr, line.text) + (line.swatch != kNoSwatch ? swatch + pad * 0.6 : 0));
  }
  // One lineHeight per line plus one pad, split half above and half below the lines.
  const double boxWidth = width + 2 * pad, boxHeight = lines.size() * lineHeight + pad;
  // The box hangs from the plot area's top right corner, inset by 0.6 font sizes.
  const double right = plot.area.right - fontSize * 0.6, top = plot.area.top + fontSize * 0.6;
  const double left = right - boxWidth;
  cairo_rectangle(cr, Crisp(left), Crisp(top), std::floor(boxWidth), std::floor(boxHeight));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
  // fill_preserve keeps the rectangle so the same path is stroked as the border.
  cairo_fill_preserve(cr);
  SetColour(cr, kGridMajor);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  double y = top + pad / 2 + lineHeight / 2;
  for (const InfoLine& line : lines) {
    double x = left + pad;
    if (line.swatch != kNoSwatch) {
      SetColour(cr, line.colour);
      if (line.swatch == kDotSwatch) {
        cairo_arc(cr, x + swatch / 2, y, fontSize * 0.36, 0, 2 * M_PI);
        cairo_fill(cr);
      } else if (line.swatch == kDashSwatch) {
        const double dashes[] = {fontSize * 0.4, fontSize * 0.25};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 1.5);
        Line(cr, x, y, x + swatch, y);
        cairo_stroke(cr);
        // The dash is cleared so later strokes, here and after restore, are solid.
        cairo_set_dash(cr, nullptr, 0, 0);
      } else if (line.swatch == kLineSwatch) {
        cairo_set_line_width(cr, fontSize * 0.36);
        Line(cr, x, y, x + swatch, y);
        cairo_stroke(cr);
      } else if (line.swatch == kFlowSwatch) {
        const double dashes[] = {fontSize * 0.2, fontSize * 0.15};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 1.5);
        Line(cr, x + swatch / 2, y - fontSize * 0.55, x + swatch / 2, y + fontSize * 0.55);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
      } else {
        cairo_rectangle(cr, x, y - fontSize * 0.35, swatch, fontSize * 0.7);
        cairo_fill(cr);
      }
      x += swatch + pad * 0.6;
    }
    SetColour(cr, kInk);
    SetFont(cr, fontSize, line.bold);
    DrawText(cr, line.text, x, y, kAlignLeft, kAlignMiddle);
    y += lineHeight;
  }
  cairo_restore(cr);
}

void DrawNote(cairo_t* cr, const Plot& plot, double fontSize, const std::string& note) {
  cairo_save(cr);
  SetColour(cr, kMuted);
  // Sets the font directly because SetFont only offers normal slant and this note is italic.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize);
  DrawText(cr, note, (plot.area.left + plot.area.right) / 2, (plot.area.top + plot.area.bottom) / 2,
           kAlignCentre, kAlignMiddle);
  cairo_restore(cr);
}
