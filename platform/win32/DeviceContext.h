// Device contexts: where the diagrams are drawn. A device context is a Cairo
// context together with the drawing objects currently selected into it (a
// pen, a brush and a font), as the drawing code written against the Windows
// graphics interface expects. Coordinates are device pixels.
//
// Ownership: a device context borrows its Cairo context (it takes a
// reference and drops it again when deleted). Stock objects belong to the
// library and are never deleted.
#ifndef KORRIN_WIN32_DEVICECONTEXT_H_
#define KORRIN_WIN32_DEVICECONTEXT_H_

#include <cairo.h>

// Stock object numbers, with the values of the Windows graphics interface.
const int WHITE_BRUSH = 0;
const int BLACK_BRUSH = 4;
const int NULL_BRUSH = 5;
const int WHITE_PEN = 6;
const int BLACK_PEN = 7;
const int NULL_PEN = 8;
const int DEVICE_DEFAULT_FONT = 14;

enum GdiObjectKind { kGdiPen = 1, kGdiBrush = 2, kGdiFont = 3 };

// A drawing object: a pen (outlines), a brush (fills) or a font. An object
// marked empty draws nothing (the null pen and brush).
struct GdiObject {
  GdiObjectKind kind;
  bool empty;
  double red, green, blue;  // 0 ... 1
  double width;             // pens: line width in pixels
  const char* family;       // fonts: font family
  double size;              // fonts: size in pixels
};

struct DeviceContext;

// The stock object of number which; null for a number that is not one.
const GdiObject* GetStockObject(int which);

// A new device context drawing through cr, with the black pen, the white
// brush and the default font selected; null when cr is null or in an error
// state. Release it with DeleteDeviceContext.
DeviceContext* CreateDeviceContext(cairo_t* cr);
void DeleteDeviceContext(DeviceContext* dc);
// The Cairo context the device context draws through (null for null).
cairo_t* DeviceContextCairo(DeviceContext* dc);

// Makes object the current one of its kind and returns the one it replaces;
// null (nothing changed) for a null context or object.
const GdiObject* SelectObject(DeviceContext* dc, const GdiObject* object);
// The current object of a kind; null for a null context.
const GdiObject* CurrentObject(DeviceContext* dc, GdiObjectKind kind);

// Fills the rectangle (left, top) to (right, bottom), right and bottom
// excluded, with the current brush and outlines it with the current pen.
// False for a null context.
bool Rectangle(DeviceContext* dc, int left, int top, int right, int bottom);

#endif  // KORRIN_WIN32_DEVICECONTEXT_H_
