// Device contexts over Cairo.
#include "win32/DeviceContext.h"

namespace {

// The stock objects are constants with static storage: callers get their addresses and must never
// free or change them. Fields follow GdiObject's order: kind, empty, red, green and blue (0 to 1),
// pen width, font family, font size.
const GdiObject kWhiteBrush = {kGdiBrush, false, 1, 1, 1, 0, nullptr, 0};
const GdiObject kBlackBrush = {kGdiBrush, false, 0, 0, 0, 0, nullptr, 0};
const GdiObject kNullBrush = {kGdiBrush, true, 0, 0, 0, 0, nullptr, 0};
const GdiObject kWhitePen = {kGdiPen, false, 1, 1, 1, 1, nullptr, 0};
const GdiObject kBlackPen = {kGdiPen, false, 0, 0, 0, 1, nullptr, 0};
const GdiObject kNullPen = {kGdiPen, true, 0, 0, 0, 0, nullptr, 0};
const GdiObject kDefaultFont = {kGdiFont, false, 0, 0, 0, 0, "DejaVu Sans", 13};

}  // namespace

// Holds a counted reference to cr and the three selected objects. No slot is ever null, because
// creation fills all three and SelectObject refuses null, which is what lets Rectangle dereference
// them without checks.
struct DeviceContext {
  cairo_t* cr;
  const GdiObject* pen;
  const GdiObject* brush;
  const GdiObject* font;
};

const GdiObject* GetStockObject(int which) {
  switch (which) {
    case WHITE_BRUSH:
      return &kWhiteBrush;
    case BLACK_BRUSH:
      return &kBlackBrush;
    case NULL_BRUSH:
      return &kNullBrush;
    case WHITE_PEN:
      return &kWhitePen;
    case BLACK_PEN:
      return &kBlackPen;
    case NULL_PEN:
      return &kNullPen;
    case DEVICE_DEFAULT_FONT:
      return &kDefaultFont;
    default:
      return nullptr;
  }
}

DeviceContext* CreateDeviceContext(cairo_t* cr) {
  if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return nullptr;
  // cairo_reference takes the device context's own reference, which DeleteDeviceContext drops with
  // cairo_destroy, so the caller can release its own reference at any time.
  return new DeviceContext{cairo_reference(cr), &kBlackPen, &kWhiteBrush, &kDefaultFont};
}

void DeleteDeviceContext(DeviceContext* dc) {
  if (dc == nullptr) return;
  cairo_destroy(dc->cr);
  delete dc;
}

cairo_t* DeviceContextCairo(DeviceContext* dc) { return dc == nullptr ? nullptr : dc->cr; }

const GdiObject* SelectObject(DeviceContext* dc, const GdiObject* object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  // Any kind other than pen or brush goes to the font slot.
  const GdiObject** slot = object->kind == kGdiPen     ? &dc->pen
                           : object->kind == kGdiBrush ? &dc->brush
                                                       : &dc->font;
  const GdiObject* previous = *slot;
  *slot = object;
  return previous;
}

const GdiObject* CurrentObject(DeviceContext* dc, GdiObjectKind kind) {
  if (dc == nullptr) return nullptr;
  return kind == kGdiPen ? dc->pen : kind == kGdiBrush ? dc->brush : dc->font;
}

bool Rectangle(DeviceContext* dc, int left, int top, int right, int bottom) {
  if (dc == nullptr) return false;
  cairo_t* cr = dc->cr;
  // Save and restore keep the changes to antialiasing, source and line width from leaking into
  // other drawing done on cr.
  cairo_save(cr);
  // With antialiasing off, fills and strokes cover whole pixels only.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  if (!dc->brush->empty) {
    // Right and bottom are excluded: (10,10) to (20,15) fills 10×5 pixels, x 10 to 19 and y 10 to
    // 14.
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_set_source_rgb(cr, dc->brush->red, dc->brush->green, dc->brush->blue);
    cairo_fill(cr);
  }
  // The outline is drawn only when the rectangle is at least 2 pixels each way; narrower ones are
  // only filled.
  if (!dc->pen->empty && right - left > 1 && bottom - top > 1) {
    // A one-pixel outline on the rectangle's own outer pixels.
    cairo_rectangle(cr, left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    cairo_set_source_rgb(cr, dc->pen->red, dc->pen->green, dc->pen->blue);
    cairo_set_line_width(cr, dc->pen->width);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  return true;
}
