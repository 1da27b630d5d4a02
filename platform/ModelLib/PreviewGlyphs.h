// The model preview's glyphs: a character's rendered glyph as the preview's
// text is drawn from it, and the table of the glyphs rendered ahead, when
// the program is built, for the characters most text is made of.
//
// The table holds every character of U+0020 to U+007E and U+00A0 to U+00FF
// in the preview's font (kPreviewFontFile) at each of the preview's sizes,
// rendered by FreeType exactly as PreviewText renders a glyph at run time
// (RenderGlyph in FreeTypeGlyph.h, run by tools/glyphs). Its data are
// generated into the build directory and compiled into ModelLib, so a
// preview whose text is all in the table draws without loading FreeType or
// reading the font file. Internal to ModelLib and the build tool.
#ifndef KORRIN_MODELLIB_PREVIEWGLYPHS_H_
#define KORRIN_MODELLIB_PREVIEWGLYPHS_H_

#include <cstdint>
#include <string>

// The sizes the preview draws its text at, pixels to the em.
constexpr int kPreviewNumberSize = 13;   // the connection point numbers
constexpr int kPreviewCaptionSize = 15;  // the caption
constexpr int kPreviewTextSizes[] = {kPreviewNumberSize, kPreviewCaptionSize};
constexpr int kPreviewTextSizeCount = sizeof(kPreviewTextSizes) / sizeof(kPreviewTextSizes[0]);

// The characters the table holds: the ranges from first to last code point
// (both included), the glyphs of each size in this order.
struct CodePointRange {
  uint32_t first;
  uint32_t last;
};
constexpr CodePointRange kPreviewGlyphRanges[] = {{0x20, 0x7E}, {0xA0, 0xFF}};
constexpr int kPreviewGlyphsPerSize = [] {
  int count = 0;
  for (const CodePointRange& range : kPreviewGlyphRanges) {
    count += static_cast<int>(range.last - range.first + 1);
  }
  return count;
}();

// One character's glyph as drawn: its coverage (0 to 255 a pixel) in a box
// of width x rows pixels placed left pixels right of the pen and top pixels
// above the baseline, row after row pitch bytes apart; then the pen moves
// advance whole pixels right. A glyph that is not gray (8-bit coverage) has
// no ink but still moves the pen. The coverage belongs to the glyph's
// source and lasts until it renders its next glyph (FreeType) or for the
// process (the table).
struct GlyphImage {
  bool gray = false;
  long left = 0;
  long top = 0;
  unsigned width = 0;
  unsigned rows = 0;
  long pitch = 0;
  const unsigned char* coverage = nullptr;
  long advance = 0;
};

// A glyph in the table: GlyphImage's values, its coverage packed (pitch ==
// width) at coverage bytes into kPreviewGlyphCoverage. rendered is false
// for a character FreeType could not render: a text leaves it out, as it
// does at run time.
struct PreviewGlyph {
  bool rendered;
  bool gray;
  int16_t left;
  int16_t top;
  uint16_t width;
  uint16_t rows;
  int16_t advance;
  uint32_t coverage;
};

// The generated data: the glyphs of each size of kPreviewTextSizes, in its
// order, and their coverage bytes.
extern const PreviewGlyph kPreviewGlyphTable[kPreviewTextSizeCount][kPreviewGlyphsPerSize];
extern const unsigned char kPreviewGlyphCoverage[];

// The table's glyph of code at size, or null when the table lacks it.
const PreviewGlyph* FindPreviewGlyph(int size, uint32_t code);

// True when every character of utf8 (read as PreviewText reads it) is in
// the table at size and fontFile is the preview's own font file: then the
// text is drawn from the table alone.
bool PreviewGlyphsCover(const char* fontFile, int size, const std::string& utf8);

// The table's glyph of code at size into *glyph, as RenderGlyph
// (FreeTypeGlyph.h) gives it; false when the table lacks the character or
// FreeType could not render it.
bool TableGlyph(int size, uint32_t code, GlyphImage* glyph);

#endif  // KORRIN_MODELLIB_PREVIEWGLYPHS_H_
