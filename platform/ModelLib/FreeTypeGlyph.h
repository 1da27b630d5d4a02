// How the preview's text renders one character with FreeType: shared by
// PreviewText, which renders at run time the characters its glyph table
// lacks, and the build tool that renders the table (tools/glyphs), so that
// both give the same glyphs. Internal to ModelLib and the build tool; the
// includer provides FreeType's headers.
#ifndef KORRIN_MODELLIB_FREETYPEGLYPH_H_
#define KORRIN_MODELLIB_FREETYPEGLYPH_H_

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "ModelLib/PreviewGlyphs.h"

// Renders the glyph of code in face, at the size last set on it (8-bit
// coverage, lightly hinted as the desktop's text is), into face's glyph
// slot and describes it in *glyph, whose coverage then points into the
// slot. False when FreeType cannot render it.
inline bool RenderGlyph(FT_Face face, uint32_t code, GlyphImage* glyph) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) !=
      0) {
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  glyph->gray = slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
  glyph->left = slot->bitmap_left;
  glyph->top = slot->bitmap_top;
  glyph->width = slot->bitmap.width;
  glyph->rows = slot->bitmap.rows;
  glyph->pitch = slot->bitmap.pitch;
  glyph->coverage = slot->bitmap.buffer;
  glyph->advance = (slot->advance.x + 32) >> 6;
  return true;
}

#endif  // KORRIN_MODELLIB_FREETYPEGLYPH_H_
