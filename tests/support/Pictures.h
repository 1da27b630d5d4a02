// Pictures decoded into pixels for tests: a Cairo image surface or the PNG
// of a memory image target, and the checks made on them. Header only; a
// suite that uses it links Cairo (through korrin_win32 or a library on it).
#ifndef KORRIN_TESTS_SUPPORT_PICTURES_H_
#define KORRIN_TESTS_SUPPORT_PICTURES_H_

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "UtilityLib/ImageTarget.h"

namespace korrin_test {

// A decoded picture; pixels as 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Picture PictureOfSurface(cairo_surface_t* surface) {
  Picture picture;
  cairo_surface_flush(surface);
  picture.width = cairo_image_surface_get_width(surface);
  picture.height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      picture.pixels.push_back(pixel & 0xFFFFFF);
    }
  }
  return picture;
}

// Decodes the PNG of a memory target; an empty picture when it is not one.
inline Picture DecodePng(const ImageTarget& target) {
  struct Reader {
    const unsigned char* bytes;
    size_t left;
    static cairo_status_t Read(void* closure, unsigned char* out, unsigned int length) {
      Reader* reader = static_cast<Reader*>(closure);
      if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
      std::memcpy(out, reader->bytes, length);
      reader->bytes += length;
      reader->left -= length;
      return CAIRO_STATUS_SUCCESS;
    }
  } reader{target.bytes, target.size};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&Reader::Read, &reader);
  Picture picture;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) picture = PictureOfSurface(surface);
  cairo_surface_destroy(surface);
  return picture;
}

// True when some pixel within radius of (x, y) has every channel within
// tolerance of colour.
inline bool ColourNear(const Picture& picture, double x, double y, uint32_t colour, int radius = 2,
                       int tolerance = 40) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
      if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
      const uint32_t p = picture.At(px, py);
      bool close = true;
      for (int shift : {0, 8, 16}) {
        const int a = (p >> shift) & 0xFF, b = (colour >> shift) & 0xFF;
        close = close && std::abs(a - b) <= tolerance;
      }
      if (close) return true;
    }
  }
  return false;
}

// True when every pixel of the box (right and bottom excluded) is white.
inline bool AllWhite(const Picture& picture, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (picture.At(x, y) != 0xFFFFFF) return false;
    }
  }
  return true;
}

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_PICTURES_H_
