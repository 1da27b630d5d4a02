/*
 * Looks characters up in the generated glyph table. The table flattens every range of code points
 * into one row for each size, so a glyph's index is its offset within its range plus the lengths
 * of all ranges before it. The cover check and the GlyphImage copy both rely on this lookup.
 */
#include "ModelLib/PreviewGlyphs.h"

#include <cstring>

#include "ModelLib/PreviewText.h"
#include "UtilityLib/Utf8.h"

const PreviewGlyph* FindPreviewGlyph(int size, uint32_t code) {
  for (int sizeIndex = 0; sizeIndex < kPreviewTextSizeCount; ++sizeIndex) {
    if (kPreviewTextSizes[sizeIndex] != size) continue;
    int index = 0;
    for (const CodePointRange& range : kPreviewGlyphRanges) {
      if (code >= range.first && code <= range.last) {
        // 0xA0 is the first code of the second range, after the 95 codes of 0x20 to 0x7E, so it is
        // entry 95.
        return &kPreviewGlyphTable[sizeIndex][index + static_cast<int>(code - range.first)];
      }
      index += static_cast<int>(range.last - range.first + 1);
    }
    // The size is known, but the code is in no range.
    return nullptr;
  }
  return nullptr;
}

bool PreviewGlyphsCover(const char* fontFile, int size, const std::string& utf8) {
  if (std::strcmp(fontFile, kPreviewFontFile) != 0) return false;
  // A size the table lacks is FreeType's, even for a text without characters.
  if (FindPreviewGlyph(size, kPreviewGlyphRanges[0].first) == nullptr) return false;
  for (std::size_t at = 0; at < utf8.size();) {
    if (FindPreviewGlyph(size, Utf8NextCodePoint(utf8.data(), utf8.size(), &at)) == nullptr) {
      return false;
    }
  }
  return true;
}

bool TableGlyph(int size, uint32_t code, GlyphImage* glyph) {
  const PreviewGlyph* stored = FindPreviewGlyph(size, code);
  if (stored == nullptr || !stored->rendered) return false;
  glyph->gray = stored->gray;
  glyph->left = stored->left;
  glyph->top = stored->top;
  glyph->width = stored->width;
  glyph->rows = stored->rows;
  glyph->pitch = stored->width;
  // A stored offset into the shared coverage bytes; rows are packed, so pitch equals width.
  glyph->coverage = kPreviewGlyphCoverage + stored->coverage;
  glyph->advance = stored->advance;
  return true;
}
