// The preview's text from its two sources: the glyph table rendered when
// the program was built, and FreeType at run time. The table serves only
// the preview's own font file and the characters it holds; both give the
// same extents and the same pixels. The same font reached by another path
// is FreeType's, which is how these tests draw a text both ways.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelLib/DrawLib.h"
#include "ModelLib/DrawLibInternal.h"
#include "ModelLib/PixelCanvas.h"
#include "ModelLib/PreviewGlyphs.h"
#include "ModelLib/PreviewText.h"
#include "model/ModelTestSupport.h"
#include "support/Pictures.h"

namespace korrin_test {
namespace {

const int kWidth = 300;
const int kHeight = 48;

// The preview's font file by a path of its own: "/./" before the name.
std::string SameFontByAnotherPath() {
  std::string path = kPreviewFontFile;
  path.insert(path.rfind('/'), "/.");
  return path;
}

// A text measured and drawn in one font at one size: its extents, and the
// picture of it drawn twice on white, once whole and once cut by the
// canvas's left and bottom edges.
struct DrawnText {
  bool measured = false;
  bool drawn = false;
  TextExtents extents;
  std::vector<unsigned char> pixels;
  std::string error;
  // The bytes of the picture the text changed.
  int Inked() const {
    int count = 0;
    for (unsigned char byte : pixels) count += byte != 0xFF;
    return count;
  }
};

DrawnText DrawText(const char* fontFile, int size, const std::string& text) {
  const PreviewText preview(fontFile, size, text);
  DrawnText result;
  result.measured = preview.Measure(&result.extents, &result.error);
  // One band holds the whole picture.
  std::unique_ptr<PixelCanvas> canvas(PixelCanvas::Create(kWidth, kHeight, kHeight));
  if (canvas == nullptr) return result;
  canvas->FillRectangle(0, 0, kWidth, kHeight, Rgb{1, 1, 1}, 1.0);
  const Rgb colour = {0.65, 0.05, 0.2};
  result.drawn = preview.Draw(canvas.get(), 2.4, size + 2, colour, &result.error) &&
                 preview.Draw(canvas.get(), -3.6, kHeight + 3, colour, &result.error);
  const unsigned char* pixels = canvas->pixels();
  for (int y = 0; y < kHeight; ++y) {
    const unsigned char* row = pixels + static_cast<long>(y) * canvas->stride();
    for (int x = 0; x < kWidth; ++x) {
      result.pixels.insert(result.pixels.end(), row + x * 4, row + x * 4 + 3);
    }
  }
  return result;
}

// The text drawn from the table (through the preview's font file) and by
// FreeType (through another path to it) gives the same.
void ExpectSameFromBothSources(int size, const std::string& text, bool inked) {
  SCOPED_TRACE(std::to_string(size) + " pixels: \"" + text + "\"");
  const std::string other = SameFontByAnotherPath();
  EXPECT_TRUE(PreviewGlyphsCover(kPreviewFontFile, size, text));
  EXPECT_FALSE(PreviewGlyphsCover(other.c_str(), size, text));
  const DrawnText table = DrawText(kPreviewFontFile, size, text);
  const DrawnText freeType = DrawText(other.c_str(), size, text);
  ASSERT_TRUE(table.measured && table.drawn) << table.error;
  ASSERT_TRUE(freeType.measured && freeType.drawn) << freeType.error;
  EXPECT_EQ(table.extents.width, freeType.extents.width);
  EXPECT_EQ(table.extents.height, freeType.extents.height);
  EXPECT_EQ(table.Inked() > 0, inked);
  EXPECT_EQ(table.Inked(), freeType.Inked());
  EXPECT_TRUE(table.pixels == freeType.pixels) << "the pictures differ";
}

TEST(PreviewTextTest, TheTableAndFreeTypeGiveTheSameExtentsAndPixels) {
  struct Case {
    const char* text;
    bool inked;
  };
  const Case cases[] = {
      {"0123456789", true},
      {"201", true},
      {"(ASD):LUMA-D", true},
      {"(AXW):RDK 18075/15", true},
      {u8"Wärmetauscher °C ±5 µm", true},
      {"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", true},
      {"\xC2\xA0\xC2\xA1\xC3\x9F\xC3\x98\xC3\xBF", true},  // the Latin-1 range's edges
      {"   ", false},
      {"", false},
  };
  for (int size : kPreviewTextSizes) {
    for (const Case& c : cases) ExpectSameFromBothSources(size, c.text, c.inked);
  }
  draw_release_fonts();
}

// Every character the table holds, one at a time, so that no glyph's box,
// placing or advance can differ unseen behind its neighbours ("x" after it
// shows where the advance left the pen).
TEST(PreviewTextTest, EveryGlyphOfTheTableIsFreeTypesOwn) {
  for (int size : kPreviewTextSizes) {
    for (const CodePointRange& range : kPreviewGlyphRanges) {
      // One glyph's report is enough.
      for (uint32_t code = range.first; code <= range.last && !HasFailure(); ++code) {
        std::string text;
        if (code < 0x80) {
          text += static_cast<char>(code);
        } else {
          text += static_cast<char>(0xC0 | (code >> 6));
          text += static_cast<char>(0x80 | (code & 0x3F));
        }
        ExpectSameFromBothSources(size, text + "x", true);
      }
    }
  }
  draw_release_fonts();
}

TEST(PreviewTextTest, TheTableServesOnlyItsFontItsSizesAndItsCharacters) {
  struct Case {
    const char* text;
    int size;
    bool covered;
  };
  const Case cases[] = {
      {" ~", kPreviewNumberSize, true},                 // U+0020, U+007E
      {"\x1F", kPreviewNumberSize, false},              // a control character
      {"\x7F", kPreviewCaptionSize, false},             // DEL
      {"\xC2\x9F", kPreviewCaptionSize, false},         // U+009F
      {"\xC2\xA0\xC3\xBF", kPreviewCaptionSize, true},  // U+00A0, U+00FF
      {"\xC4\x80", kPreviewNumberSize, false},          // U+0100
      {"201", 14, false},                               // a size the preview does not draw
      {"", 14, false},
      {"", kPreviewCaptionSize, true},
      {"A\xFF", kPreviewCaptionSize, false},  // not UTF-8: U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" at " + std::to_string(c.size));
    EXPECT_EQ(PreviewGlyphsCover(kPreviewFontFile, c.size, c.text), c.covered);
  }
}

// A text with a character the table lacks is drawn by FreeType as a whole,
// from the preview's own font file as from any other path to it.
TEST(PreviewTextTest, TextBeyondTheTableIsDrawnByFreeType) {
  const char* texts[] = {
      "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1",  // Greek
      "201 \xE9\x80\x81\xE9\xA3\x8E",              // digits, then Chinese
      "\xF0\x9F\x8C\x80 emoji",                    // beyond the font's characters
      "bad \xFF\xFE bytes",                        // not UTF-8 at all
      "\xE2\x82",                                  // a sequence cut short
  };
  const std::string other = SameFontByAnotherPath();
  for (int size : kPreviewTextSizes) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::to_string(size) + " pixels: \"" + text + "\"");
      EXPECT_FALSE(PreviewGlyphsCover(kPreviewFontFile, size, text));
      const DrawnText own = DrawText(kPreviewFontFile, size, text);
      const DrawnText byOtherPath = DrawText(other.c_str(), size, text);
      ASSERT_TRUE(own.measured && own.drawn) << own.error;
      EXPECT_GT(own.extents.width, 0.0);
      EXPECT_GT(own.Inked(), 0);
      EXPECT_EQ(own.extents.width, byOtherPath.extents.width);
      EXPECT_EQ(own.extents.height, byOtherPath.extents.height);
      EXPECT_TRUE(own.pixels == byOtherPath.pixels) << "the pictures differ";
    }
  }
  draw_release_fonts();
}

// A whole preview, numbers on their boxes (13 pixels) and the caption (15),
// is the same picture from either source.
TEST(PreviewTextTest, APreviewIsTheSamePictureFromEitherSource) {
  const std::string text =
      "korrin-model 1\nbox at (0, 0, 0) size (100, 100, 10)\n"
      "connection 201 at (50, 50, 10) direction (0, 0, 1) normal (1, 0, 0) kind 1\n"
      "connection 217 at (0, 50, 5) direction (-1, 0, 0) normal (0, 0, 1) kind 1\n";
  ModelHandle model(text);
  Geometry geometry;
  ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  const std::string other = SameFontByAnotherPath();
  for (const char* caption : {"(ASD):LUMA-D", "(AXW):RDK 18075/15"}) {
    SCOPED_TRACE(caption);
    Picture pictures[2];
    const char* fonts[2] = {kPreviewFontFile, other.c_str()};
    for (int k = 0; k < 2; ++k) {
      DrawLibDrawing* drawing = draw_create(0, 0, 320, 200);
      std::string png;
      ASSERT_EQ(DrawGeometryInFont(drawing, &geometry.list, caption, fonts[k]), 0)
          << draw_error(drawing);
      ASSERT_EQ(draw_get_png(drawing, &png), 0);
      draw_free(drawing);
      ImageTarget target = {};
      target.bytes = reinterpret_cast<unsigned char*>(&png[0]);
      target.size = png.size();
      pictures[k] = DecodePng(target);
    }
    ASSERT_EQ(pictures[0].width, 320);
    EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels) << "the pictures differ";
  }
  draw_release_fonts();
}

}  // namespace
}  // namespace korrin_test
