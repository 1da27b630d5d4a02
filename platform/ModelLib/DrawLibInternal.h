// DrawLib's drawing with the text's font file given, for the tests of a
// missing or other font; draw_geometry draws in kPreviewFontFile. Internal
// to ModelLib and its tests.
#ifndef KORRIN_MODELLIB_DRAWLIBINTERNAL_H_
#define KORRIN_MODELLIB_DRAWLIBINTERNAL_H_

#include "ModelLib/DrawLib.h"

// draw_geometry with the numbers and the caption in the font at fontFile
// (a path to a font file FreeType reads).
int DrawGeometryInFont(DrawLibDrawing* drawing, const GeomList* geometry, const char* caption,
                       const char* fontFile);

#endif  // KORRIN_MODELLIB_DRAWLIBINTERNAL_H_
