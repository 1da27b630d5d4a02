// The text of the model preview (connection point numbers, the caption),
// drawn from one font file, without a font configuration: DejaVu Sans Bold
// of Debian's fonts-dejavu-core. Internal to ModelLib.
//
// A text in the preview's own font file (kPreviewFontFile) at one of the
// preview's sizes whose characters are all in the glyph table rendered
// from that font when the program was built (PreviewGlyphs.h: printable
// ASCII and Latin-1) is drawn from the table: FreeType is not loaded and
// the font file is not read, so such a text draws even when the file is
// missing. Any other text is drawn with FreeType from the file, and fails,
// naming the file and its package, when the file is missing; both give the
// same glyphs.
//
// FreeType's font is loaded by the first text that needs it and kept for
// the process (one for all threads, used under a lock) until
// ReleasePreviewFont.
#ifndef KORRIN_MODELLIB_PREVIEWTEXT_H_
#define KORRIN_MODELLIB_PREVIEWTEXT_H_

#include <string>

#include "ModelLib/PixelCanvas.h"
#include "ModelLib/PreviewGlyphs.h"  // the preview's text sizes

// The preview's font file and the Debian package that installs it.
extern const char kPreviewFontFile[];
extern const char kPreviewFontPackage[];

// The box the ink of a text covers, in pixels: its width, and its height
// from the lowest to the highest ink.
struct TextExtents {
  double width = 0.0;
  double height = 0.0;
};

// A text in the font at fontFile (a path), size pixels to the em.
// Characters are read from the UTF-8 text; a byte that begins no character
// shows as U+FFFD and a character the font lacks as its missing-glyph box.
class PreviewText {
 public:
  PreviewText(const char* fontFile, int size, const std::string& utf8)
      : fontFile_(fontFile), size_(size), utf8_(utf8) {}

  // The extents of its ink into *extents. False with the reason in *error
  // when the text needs FreeType and the font cannot be loaded.
  bool Measure(TextExtents* extents, std::string* error) const;
  // Draws it in colour with its baseline starting at (x, y), each
  // character at a whole pixel. False with the reason in *error when the
  // text needs FreeType and the font cannot be loaded.
  bool Draw(PixelCanvas* canvas, double x, double y, const Rgb& colour, std::string* error) const;

 private:
  const char* fontFile_;
  int size_;
  std::string utf8_;
};

// Frees the loaded font and FreeType's own data; the next text loads them
// again. Call only when no text is being drawn.
void ReleasePreviewFont();

#endif  // KORRIN_MODELLIB_PREVIEWTEXT_H_
