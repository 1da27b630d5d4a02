#include "ModelLib/PreviewText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "UtilityLib/Utf8.h"

const char kPreviewFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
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

// Calls visit(glyph, penX) with each character's rendered glyph (8-bit
// coverage, lightly hinted as the desktop's text is) and the whole pixel
// its origin is at, starting from 0, under the font's lock. False with
// the reason in *error when the font cannot be loaded.
template <typename Visit>
bool ForEachGlyph(const char* fontFile, int size, const std::string& utf8, std::string* error,
                  const Visit& visit) {
  LoadedFont& font = Font();
  std::lock_guard<std::mutex> hold(font.lock);
  FT_Face face = FaceOf(&font, fontFile, size, error);
  if (face == nullptr) return false;
  long penX = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const uint32_t code = Utf8NextCodePoint(utf8.data(), utf8.size(), &at);
    // A glyph that cannot be rendered is left out: the rest still shows.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) !=
        0) {
      continue;
    }
    const FT_GlyphSlot glyph = face->glyph;
    if (glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) visit(glyph, penX);
    penX += (glyph->advance.x + 32) >> 6;
  }
  return true;
}

}  // namespace

bool PreviewText::Measure(TextExtents* extents, std::string* error) const {
  long left = 0, right = 0, top = 0, bottom = 0;
  bool inked = false;
  const bool loaded = ForEachGlyph(fontFile_, size_, utf8_, error, [&](FT_GlyphSlot glyph, long penX) {
    if (glyph->bitmap.width == 0 || glyph->bitmap.rows == 0) return;
    const long glyphLeft = penX + glyph->bitmap_left;
    const long glyphTop = -glyph->bitmap_top;  // y grows downwards from the baseline
    const long glyphRight = glyphLeft + glyph->bitmap.width;
    const long glyphBottom = glyphTop + glyph->bitmap.rows;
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
  return ForEachGlyph(fontFile_, size_, utf8_, error, [&](FT_GlyphSlot glyph, long penX) {
    const FT_Bitmap& bitmap = glyph->bitmap;
    const long left = originX + penX + glyph->bitmap_left;
    const long top = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const long py = top + static_cast<long>(row);
      if (py < 0 || py >= canvas->height()) continue;
      const unsigned char* coverage = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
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
