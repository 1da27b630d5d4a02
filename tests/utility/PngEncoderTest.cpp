// The PNG encoder, read back by libpng, which checks every chunk's CRC and
// the zlib stream's Adler-32: pictures of the kinds the program draws (flat,
// edged, striped) and of kinds it does not (noise, skewed byte counts whose
// Huffman code must be held to 15 bits), at sizes around the encoder's run
// and row limits, with padded strides and a stray alpha byte.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "UtilityLib/PngEncoder.h"

namespace korrin_test {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB by row
};

// The picture libpng decodes from png; an empty one when libpng refuses it.
Image Decode(const std::string& png) {
  Image image;
  png_image reader;
  std::memset(&reader, 0, sizeof(reader));
  reader.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&reader, png.data(), png.size())) return image;
  reader.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(reader));
  if (!png_image_finish_read(&reader, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&reader);
    return image;
  }
  image.width = static_cast<int>(reader.width);
  image.height = static_cast<int>(reader.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    image.rgb.push_back(static_cast<uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
  }
  return image;
}

// A picture in the encoder's layout (32 bits a pixel with a stride of
// padding pixels more than the width), the padding and the alpha byte set
// to junk the encoder must ignore.
struct Surface {
  int width, height, stride;
  std::vector<unsigned char> bytes;
  std::vector<uint32_t> expected;  // 0xRRGGBB by row

  Surface(int w, int h, int padding, const std::function<uint32_t(int, int)>& colour,
          bool junkAlpha)
      : width(w), height(h), stride(4 * (w + padding)), bytes(static_cast<size_t>(stride) * h) {
    std::mt19937 junk(7);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(junk());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t rgb = colour(x, y) & 0xFFFFFF;
        const uint32_t alpha = junkAlpha ? (junk() & 0xFF) << 24 : 0xFF000000u;
        const uint32_t pixel = alpha | rgb;
        std::memcpy(bytes.data() + static_cast<size_t>(y) * stride + 4 * x, &pixel, 4);
        expected.push_back(rgb);
      }
    }
  }
};

uint32_t Noise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
  h ^= h >> 15;
  return h * 0x2C1B3C6Du;
}

// Bytes drawn with Fibonacci-weighted odds: the rarest byte's count is far
// below 2^-15 of the whole, so an unlimited Huffman code would be deeper
// than deflate allows.
uint32_t Skewed(int x, int y) {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> weights = {1, 1};
    while (weights.size() < 24)
      weights.push_back(weights[weights.size() - 1] + weights[weights.size() - 2]);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::mt19937 random(11);
    std::vector<uint32_t> pixels(300 * 300);
    for (uint32_t& p : pixels) {
      p = static_cast<uint32_t>(pick(random)) << 16 | static_cast<uint32_t>(pick(random)) << 8 |
          static_cast<uint32_t>(pick(random));
    }
    return pixels;
  }();
  return table[(static_cast<size_t>(y) * 300 + x) % table.size()];
}

struct Case {
  const char* name;
  int width, height, padding;
  bool junkAlpha;
  std::function<uint32_t(int, int)> colour;
};

TEST(PngEncoderTest, LibpngReadsBackEveryPixel) {
  const std::vector<Case> cases = {
      {"one pixel", 1, 1, 0, false, [](int, int) { return 0x123456u; }},
      {"one column", 1, 300, 3, true, [](int, int y) { return y % 3 ? 0xFFFFFFu : 0x000000u; }},
      {"white page", 900, 640, 0, false, [](int, int) { return 0xFFFFFFu; }},
      // Rows of 86, 87 and 88 pixels are 258, 261 and 264 bytes: runs that
      // end just over the longest a match can be.
      {"run limits 86", 86, 5, 1, false, [](int, int y) { return y == 2 ? 0x808080u : 0u; }},
      {"run limits 87", 87, 5, 0, true, [](int, int y) { return y == 2 ? 0x808080u : 0u; }},
      {"run limits 88", 88, 5, 2, false, [](int, int y) { return y == 2 ? 0x808080u : 0u; }},
      {"flat shapes with edges", 300, 200, 0, false,
       [](int x, int y) {
         if ((x - 150) * (x - 150) + (y - 100) * (y - 100) < 60 * 60) return 0xC8D0DCu;
         return x > y ? 0xB4C2D6u : 0xFFFFFFu;
       }},
      {"vertical stripes", 257, 40, 0, false,
       [](int x, int) { return x % 2 ? 0xFF0000u : 0x00FF00u; }},
      {"gradient", 256, 256, 4, true,
       [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8 | (x ^ y)); }},
      {"noise", 97, 53, 1, true, Noise},
      {"skewed bytes", 300, 300, 0, false, Skewed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Surface surface(c.width, c.height, c.padding, c.colour, c.junkAlpha);
    std::string png = "kept";
    ASSERT_TRUE(EncodeOpaquePng(surface.bytes.data(), c.width, c.height, surface.stride, &png));
    ASSERT_EQ(png.compare(0, 4, "kept"), 0);  // appended, not replaced
    const Image image = Decode(png.substr(4));
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_TRUE(image.rgb == surface.expected);
  }
}

// The point of the encoder: drawings stay small. A flat page is a few
// bytes a row, and a page of flat shapes little more.
TEST(PngEncoderTest, FlatPicturesStaySmall) {
  const Surface white(
      900, 640, 0, [](int, int) { return 0xFFFFFFu; }, false);
  std::string png;
  ASSERT_TRUE(EncodeOpaquePng(white.bytes.data(), 900, 640, white.stride, &png));
  EXPECT_LT(png.size(), 4000u);  // 1.7 MB of filtered rows
  const Surface shapes(
      900, 640, 0,
      [](int x, int y) {
        if (x > 200 && x < 700 && y > 100 && y < 500) return 0xB4C2D6u;
        return (x + y) % 400 < 200 ? 0xFFFFFFu : 0xD2D2CEu;
      },
      false);
  png.clear();
  ASSERT_TRUE(EncodeOpaquePng(shapes.bytes.data(), 900, 640, shapes.stride, &png));
  EXPECT_LT(png.size(), 20000u);
}

TEST(PngEncoderTest, RefusesWhatIsNoPicture) {
  const unsigned char pixel[4] = {0, 0, 0, 0xFF};
  std::string png;
  EXPECT_FALSE(EncodeOpaquePng(nullptr, 1, 1, 4, &png));
  EXPECT_FALSE(EncodeOpaquePng(pixel, 0, 1, 4, &png));
  EXPECT_FALSE(EncodeOpaquePng(pixel, 1, 0, 4, &png));
  EXPECT_FALSE(EncodeOpaquePng(pixel, 1, 1, 4, nullptr));
  EXPECT_TRUE(png.empty());
}

}  // namespace
}  // namespace korrin_test
