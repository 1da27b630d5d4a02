// DrawLib: a drawing object that renders model geometry (GeometryLib
// containers) as a shaded isometric view, with the connection points marked
// by an arrow along their direction and numbered, into a picture in memory
// delivered as PNG bytes. The numbers and the caption are drawn in DejaVu
// Sans Bold from its Debian package fonts-dejavu-core, read with FreeType,
// which is loaded with the first text drawn.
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

// Renders the geometry over a white background, with caption (UTF-8; may
// be null or empty) at the top left. 0, or -1 when the drawing has no size
// or the geometry no triangles and no connection points, -2 when the
// picture cannot be made (memory is short, the font file is missing);
// draw_error then says why.
int draw_geometry(DrawLibDrawing* drawing, const GeomList* geometry, const char* caption);

// Why the drawing's last draw_geometry failed, in a user's words ("" after
// a success or for a null drawing). Valid until the drawing's next
// draw_geometry or draw_free.
const char* draw_error(const DrawLibDrawing* drawing);

// The picture as PNG bytes. 0, or -1 when nothing was rendered or the
// encoding failed.
int draw_get_png(DrawLibDrawing* drawing, std::string* png);

// Releases the font that drawing text loads once per process (the FreeType
// face and library) and this thread's spare picture. Call only when no
// drawing is alive, when a program that drew is done with drawing; a later
// drawing loads the font again.
void draw_release_fonts();

#endif  // KORRIN_MODELLIB_DRAWLIB_H_
