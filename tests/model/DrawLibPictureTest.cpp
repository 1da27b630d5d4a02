// DrawLib's picture against the one kept in tests/model/golden: a box with a
// cylinder through it, so that faces hide each other. The pixels the model
// covers (its silhouette, over the white background) and their shades must
// stay as they were within a small tolerance whatever way the faces are
// rasterised.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ModelLib/DrawLib.h"
#include "model/ModelTestSupport.h"

namespace korrin_test {
namespace {

const int kWidth = 320;
const int kHeight = 200;
const char kGolden[] = KORRIN_SOURCE_DIR "/tests/model/golden/box-and-cylinder.png";

const char kModelText[] =
    "korrin-model 1\n"
    "box at (0, 0, 0) size (100, 50, 30)\n"
    "cylinder at (-20, 25, 15) axis (1, 0, 0) radius 12 length 140\n";

// Reads a PNG into its pixels (0xAARRGGBB by row); false when it cannot.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  bool Covered(int at) const { return (argb[at] & 0xFFFFFF) != 0xFFFFFF; }
};

struct StringReader {
  const std::string* bytes;
  std::size_t at;
};

cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length) {
  StringReader* reader = static_cast<StringReader*>(closure);
  if (reader->at + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  reader->bytes->copy(reinterpret_cast<char*>(data), length, reader->at);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

bool Decode(const std::string& png, Pixels* pixels) {
  StringReader reader = {&png, 0};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(ReadChunk, &reader);
  const bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    pixels->width = cairo_image_surface_get_width(image);
    pixels->height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < pixels->height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      pixels->argb.insert(pixels->argb.end(), row, row + pixels->width);
    }
  }
  cairo_surface_destroy(image);
  return ok;
}

std::string Render() {
  ModelHandle model(kModelText);
  Geometry geometry;
  EXPECT_EQ(model_get_geometry(model.get(), &geometry.list), kModelOk);
  DrawLibDrawing* drawing = draw_create(0, 0, kWidth, kHeight);
  std::string png;
  EXPECT_EQ(draw_geometry(drawing, &geometry.list, nullptr), 0);
  EXPECT_EQ(draw_get_png(drawing, &png), 0);
  draw_free(drawing);
  return png;
}

TEST(DrawLibPictureTest, SilhouetteAndShadesAsBefore) {
  const std::string png = Render();
  if (std::getenv("KORRIN_WRITE_PICTURE_GOLDEN") != nullptr) {
    std::ofstream(kGolden, std::ios::binary) << png;
  }
  std::ifstream in(kGolden, std::ios::binary);
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pixels now, before;
  ASSERT_TRUE(Decode(png, &now));
  ASSERT_TRUE(Decode(golden, &before)) << kGolden;
  ASSERT_EQ(now.width, before.width);
  ASSERT_EQ(now.height, before.height);
  int covered = 0, differentlyCovered = 0, offShade = 0;
  for (int at = 0; at < now.width * now.height; ++at) {
    covered += before.Covered(at);
    differentlyCovered += before.Covered(at) != now.Covered(at);
    int largest = 0;
    for (int shift : {0, 8, 16}) {
      const int a = (now.argb[at] >> shift) & 0xFF, b = (before.argb[at] >> shift) & 0xFF;
      largest = std::max(largest, std::abs(a - b));
    }
    offShade += largest > 24;
  }
  ASSERT_GT(covered, kWidth * kHeight / 10) << "the model fills a good part of the picture";
  // Edge pixels may turn by a sample; the silhouette itself stays.
  EXPECT_LE(differentlyCovered, covered / 200) << covered << " pixels covered before";
  EXPECT_LE(offShade, covered / 100) << covered << " pixels covered before";
  draw_release_fonts();
}

}  // namespace
}  // namespace korrin_test
