// DrawLib's connection point markers and text, drawn by its own shapes and
// FreeType: a visible point as a filled dot, a hidden one as a ring, the
// numbers on their light boxes, captions of any bytes, and a missing font
// named with the package that installs it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ModelLib/DrawLib.h"
#include "ModelLib/DrawLibInternal.h"
#include "model/ModelTestSupport.h"
#include "support/Pictures.h"

namespace korrin_test {
namespace {

const int kWidth = 320;
const int kHeight = 200;
const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A flat slab, so that a number beyond its arrow still lies over a face.
const char kSlab[] = "korrin-model 1\nbox at (0, 0, 0) size (100, 100, 10)\n";

const uint32_t kMarkerRed = 0xCC1A1A;  // the dot and the arrow
const uint32_t kNumberRed = 0xA60D0D;  // the number

// The picture of the model text with caption, drawn in fontFile; empty
// when the drawing fails, with the drawing's reason in *error.
Picture Draw(const std::string& text, const char* caption, const char* fontFile = kFont,
             std::string* error = nullptr) {
  ModelHandle model(text);
  Geometry geometry;
  EXPECT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk) << text;
  DrawLibDrawing* drawing = draw_create(0, 0, kWidth, kHeight);
  std::string png;
  Picture picture;
  if (DrawGeometryInFont(drawing, &geometry.list, caption, fontFile) == 0 &&
      draw_get_png(drawing, &png) == 0) {
    ImageTarget target = {};
    target.bytes = reinterpret_cast<unsigned char*>(&png[0]);
    target.size = png.size();
    picture = DecodePng(target);
  } else if (error != nullptr) {
    *error = draw_error(drawing);
  }
  draw_free(drawing);
  return picture;
}

bool Near(uint32_t pixel, uint32_t colour, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                 static_cast<int>((colour >> shift) & 0xFF)) > tolerance) {
      return false;
    }
  }
  return true;
}

int CountNear(const Picture& picture, uint32_t colour, int tolerance) {
  int count = 0;
  for (uint32_t pixel : picture.pixels) count += Near(pixel, colour, tolerance);
  return count;
}

// True when some 5 x 5 block is all the marker's red: only a filled dot
// holds one (the arrow is 2 pixels wide, the ring 1.5).
bool HasFilledDot(const Picture& picture) {
  for (int y = 0; y + 5 <= picture.height; ++y) {
    for (int x = 0; x + 5 <= picture.width; ++x) {
      bool all = true;
      for (int k = 0; all && k < 25; ++k) all = Near(picture.At(x + k % 5, y + k / 5), kMarkerRed, 24);
      if (all) return true;
    }
  }
  return false;
}

// True when some pixel that the markers left as it was in bare has the
// marker's red 4.5 pixels away in the four directions: the middle of a
// ring. (A number's strokes lie on its box, which changes what is between
// them.)
bool HasRing(const Picture& picture, const Picture& bare) {
  for (int y = 6; y + 6 < picture.height; ++y) {
    for (int x = 6; x + 6 < picture.width; ++x) {
      if (!Near(picture.At(x, y), bare.At(x, y), 8)) continue;
      const double around[4][2] = {{4.5, 0}, {-4.5, 0}, {0, 4.5}, {0, -4.5}};
      bool ring = true;
      for (const auto& d : around) {
        ring = ring && ColourNear(picture, x + 0.5 + d[0], y + 0.5 + d[1], kMarkerRed, 1, 60);
      }
      if (ring) return true;
    }
  }
  return false;
}

TEST(DrawLibMarkerTest, VisiblePointsAreDotsHiddenOnesRingsEachNumberedOnABox) {
  const Picture bare = Draw(kSlab, nullptr);
  ASSERT_EQ(bare.width, kWidth);
  EXPECT_EQ(CountNear(bare, kMarkerRed, 24), 0);
  struct Case {
    const char* connection;
    bool hidden;
  };
  const Case cases[] = {
      // On the top face, pointing up: seen.
      {"connection 201 at (50, 50, 10) direction (0, 0, 1) normal (1, 0, 0) kind 1\n", false},
      // On the bottom face, pointing down: behind the slab.
      {"connection 202 at (50, 50, 0) direction (0, 0, -1) normal (1, 0, 0) kind 1\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection);
    const Picture marked = Draw(std::string(kSlab) + c.connection, nullptr);
    ASSERT_EQ(marked.width, kWidth);
    EXPECT_EQ(HasFilledDot(marked), !c.hidden);
    EXPECT_EQ(HasRing(marked, bare), c.hidden);
    // The number's bold strokes hold pixels of its own darker red.
    EXPECT_GE(CountNear(marked, kNumberRed, 12), 8);
    // The number's box lightens the face under it (0.85 white over it).
    int lightened = 0;
    for (std::size_t at = 0; at < marked.pixels.size(); ++at) {
      const int before = bare.pixels[at] & 0xFF, now = marked.pixels[at] & 0xFF;
      lightened += before < 0xE0 && now - before > (0xFF - before) * 3 / 4;
    }
    if (!c.hidden) {
      EXPECT_GE(lightened, 40) << "the box over the top face";
    }
  }
  draw_release_fonts();
}

TEST(DrawLibMarkerTest, CaptionsOfAnyBytesAreDrawn) {
  const char* captions[] = {
      "KORRIN 415 QV R",
      "Luftauslass \xC3\x9C" "ber T\xC3\xBCr",                   // Latin with umlauts
      "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE9\x80\x81\xE9\xA3\x8E",  // Greek, Chinese
      "\xF0\x9F\x8C\x80 emoji",                                   // beyond the font's characters
      "bad \xFF\xFE bytes",                                       // not UTF-8 at all
      "cut \xE2\x82",                                             // a sequence cut short
      "overlong \xC0\xAF and surrogate \xED\xA0\x80",             // forbidden forms
      "\x80\x80\x80",                                             // only continuation bytes
  };
  const uint32_t kCaptionGrey = 0x262626;
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    const Picture picture = Draw(kSlab, caption);
    ASSERT_EQ(picture.width, kWidth);
    int dark = 0;
    for (int y = 4; y < 28; ++y) {
      for (int x = 10; x < kWidth; ++x) dark += Near(picture.At(x, y), kCaptionGrey, 40);
    }
    EXPECT_GE(dark, 10) << "the caption at the top left";
  }
  draw_release_fonts();
}

// The files are not the preview's own font file, whose glyph table would
// draw this text without it: every text here needs the file read.
TEST(DrawLibMarkerTest, AFontFileThatCannotBeReadFailsTheDrawingNamingIt) {
  const std::string directory = MakeTempDir("fonts");
  const std::string notAFont = directory + "/not-a-font.ttf";
  WriteFile(notAFont, "this is no font");
  const std::string missing = directory + "/DejaVuSans-Bold.ttf";
  const std::string text =
      std::string(kSlab) +
      "connection 201 at (50, 50, 10) direction (0, 0, 1) normal (1, 0, 0) kind 1\n";
  struct Case {
    std::string file;
    const char* reason;
  };
  for (const Case& c : {Case{missing, " is missing (install the Debian package fonts-dejavu-core)"},
                        Case{notAFont, " cannot be read"}}) {
    SCOPED_TRACE(c.file);
    std::string error;
    EXPECT_EQ(Draw(text, "caption", c.file.c_str(), &error).width, 0);
    EXPECT_NE(error.find("the font file " + c.file + c.reason), std::string::npos) << error;
    // No picture is delivered half drawn.
    ModelHandle model(text);
    Geometry geometry;
    ASSERT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
    DrawLibDrawing* drawing = draw_create(0, 0, kWidth, kHeight);
    EXPECT_EQ(DrawGeometryInFont(drawing, &geometry.list, nullptr, c.file.c_str()), -2);
    std::string png;
    EXPECT_EQ(draw_get_png(drawing, &png), -1);
    draw_free(drawing);
  }
  // The font the program draws in serves again at once.
  EXPECT_EQ(Draw(text, "caption").width, kWidth);
  draw_release_fonts();
}

}  // namespace
}  // namespace korrin_test
