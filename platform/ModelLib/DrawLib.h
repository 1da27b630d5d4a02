// DrawLib: a drawing object that renders model geometry (GeometryLib
// containers) as a shaded isometric view, with the connection points marked
// by an arrow along their direction and numbered, into an off-screen Cairo
// picture delivered as PNG bytes.
//
// Views are taken from the front-right-top: the eye looks along
// (-1, 1, -1), z is up on the page.
#ifndef KORRIN_MODELLIB_DRAWLIB_H_
#define KORRIN_MODELLIB_DRAWLIB_H_

#include <string>

#include "ModelLib/GeometryLib.h"

struct DrawLibDrawing;

// Largest width and height of a drawing, in pixels.
const int kDrawMaxSize = 8192;

// A drawing of width x height pixels placed at (left, top) of its target.
// A zero size gives a drawing that exists but cannot render. Null for a
// negative or too large size or when memory is short.
DrawLibDrawing* draw_create(int left, int top, int width, int height);
void draw_free(DrawLibDrawing* drawing);

// Renders the geometry over a white background, with caption (may be null
// or empty) at the top left. 0, or -1 when the drawing has no size or the
// geometry no triangles and no connection points, -2 when the picture
// cannot be made.
int draw_geometry(DrawLibDrawing* drawing, const GeomList* geometry, const char* caption);

// The picture as PNG bytes. 0, or -1 when nothing was rendered or the
// encoding failed.
int draw_get_png(DrawLibDrawing* drawing, std::string* png);

// Releases the font data that drawing text loads once per process (Cairo's
// and the font configuration's caches). Call only when no drawing is alive,
// when a program that drew is done with drawing; a later drawing loads the
// fonts again.
void draw_release_fonts();

#endif  // KORRIN_MODELLIB_DRAWLIB_H_
