#include "ModelLib/PreviewText.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "ModelLib/FreeTypeGlyph.h"
#include "ModelLib/PreviewGlyphs.h"
#include "UtilityLib/Utf8.h"

// Set in ModelLib's CMakeLists.txt, which renders the glyph table from it.
const char kPreviewFontFile[] = KORRIN_PREVIEW_FONT_FILE;
const char kPreviewFontPackage[] = "fonts-dejavu-core";

namespace {

// FreeType and the face of the font last loaded, for the whole process.
struct LoadedFont {
  std::mutex lock;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string file;  // the face's font file
};

LoadedFont& Font() {
  static LoadedFont font;
  return font;
}

void Unload(LoadedFont* font) {
  if (font->face != nullptr) FT_Done_Face(font->face);
  if (font->library != nullptr) FT_Done_FreeType(font->library);
  font->face = nullptr;
  font->library = nullptr;
  font->file.clear();
}

// The face of fontFile at size pixels to the em, loaded when another font
// or none is; null with the reason in *error. font->lock is held.
FT_Face FaceOf(LoadedFont* font, const char* fontFile, int size, std::string* error) {
  if (font->face == nullptr || font->file != fontFile) {
    Unload(font);
    struct stat status;
    if (stat(fontFile, &status) != 0 || !S_ISREG(status.st_mode)) {
      *error = std::string("the font file ") + fontFile + " is missing (install the Debian package " +
               kPreviewFontPackage + ")";
      return nullptr;
    }
    FT_Error failure = FT_Init_FreeType(&font->library);
    if (failure == 0) failure = FT_New_Face(font->library, fontFile, 0, &font->face);
    if (failure != 0) {
      *error = std::string("the font file ") + fontFile + " cannot be read (FreeType error " +
               std::to_string(failure) + "; reinstall the Debian package " + kPreviewFontPackage +
               ")";
      font->face = nullptr;
      Unload(font);
      return nullptr;
    }
    font->file = fontFile;
  }
  if (FT_Set_Pixel_Sizes(font->face, 0, static_cast<FT_UInt>(size)) != 0) {
    *error = std::string("the font file ") + fontFile + " has no size of " + std::to_string(size) +
             " pixels";
    return nullptr;
  }
  return font->face;
}

// Calls visit(glyph, penX) with the glyph of each character of utf8 that
// has coverage (a gray one), and the whole pixel its origin is at,
// starting from 0. render(code, &glyph) gives a character's glyph, false
// when it has none: a glyph that cannot be rendered is left out, the rest
// still shows.
template <typename Render, typename Visit>
void WalkGlyphs(const std::string& utf8, const Render& render, const Visit& visit) {
  long penX = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    GlyphImage glyph;
    if (!render(Utf8NextCodePoint(utf8.data(), utf8.size(), &at), &glyph)) continue;
    if (glyph.gray) visit(glyph, penX);
    penX += glyph.advance;
  }
}

// WalkGlyphs over the text in the font at fontFile, size pixels to the em:
// from the glyph table when it holds them all (no FreeType, no font file
// read), else rendered by FreeType under the font's lock. False with the
// reason in *error when the font cannot be loaded.
template <typename Visit>
bool ForEachGlyph(const char* fontFile, int size, const std::string& utf8, std::string* error,
                  const Visit& visit) {
  if (PreviewGlyphsCover(fontFile, size, utf8)) {
    WalkGlyphs(
        utf8, [size](uint32_t code, GlyphImage* glyph) { return TableGlyph(size, code, glyph); },
        visit);
    return true;
  }
  LoadedFont& font = Font();
  std::lock_guard<std::mutex> hold(font.lock);
  FT_Face face = FaceOf(&font, fontFile, size, error);
  if (face == nullptr) return false;
  WalkGlyphs(
      utf8, [face](uint32_t code, GlyphImage* glyph) { return RenderGlyph(face, code, glyph); },
      visit);
  return true;
}

}  // namespace

bool PreviewText::Measure(TextExtents* extents, std::string* error) const {
  long left = 0, right = 0, top = 0, bottom = 0;
  bool inked = false;
  const bool loaded =
      ForEachGlyph(fontFile_, size_, utf8_, error, [&](const GlyphImage& glyph, long penX) {
        if (glyph.width == 0 || glyph.rows == 0) return;
        const long glyphLeft = penX + glyph.left;
        const long glyphTop = -glyph.top;  // y grows downwards from the baseline
        const long glyphRight = glyphLeft + static_cast<long>(glyph.width);
        const long glyphBottom = glyphTop + static_cast<long>(glyph.rows);
        left = inked ? std::min(left, glyphLeft) : glyphLeft;
        right = inked ? std::max(right, glyphRight) : glyphRight;
        top = inked ? std::min(top, glyphTop) : glyphTop;
        bottom = inked ? std::max(bottom, glyphBottom) : glyphBottom;
        inked = true;
      });
  if (!loaded) return false;
  extents->width = static_cast<double>(right - left);
  extents->height = static_cast<double>(bottom - top);
  return true;
}

bool PreviewText::Draw(PixelCanvas* canvas, double x, double y, const Rgb& colour,
                       std::string* error) const {
  const long originX = std::lround(x), baseline = std::lround(y);
  return ForEachGlyph(fontFile_, size_, utf8_, error, [&](const GlyphImage& glyph, long penX) {
    const long left = originX + penX + glyph.left;
    const long top = baseline - glyph.top;
    for (unsigned row = 0; row < glyph.rows; ++row) {
      const long py = top + static_cast<long>(row);
      if (py < 0 || py >= canvas->height()) continue;
      const unsigned char* coverage = glyph.coverage + static_cast<long>(row) * glyph.pitch;
      for (unsigned column = 0; column < glyph.width; ++column) {
        const long px = left + static_cast<long>(column);
        if (coverage[column] == 0 || px < 0 || px >= canvas->width()) continue;
        canvas->Blend(static_cast<int>(px), static_cast<int>(py), colour,
                      coverage[column] / 255.0);
      }
    }
  });
}

void ReleasePreviewFont() {
  LoadedFont& font = Font();
  std::lock_guard<std::mutex> hold(font.lock);
  Unload(&font);
}
