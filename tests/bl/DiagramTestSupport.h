// What the diagram tests share: a recorder of PressureLib's diagram calls,
// PNG pictures decoded into pixels, and the unit the pictures are made of.
#ifndef KORRIN_TESTS_BL_DIAGRAMTESTSUPPORT_H_
#define KORRIN_TESTS_BL_DIAGRAMTESTSUPPORT_H_

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PressureLib/Diagrams.h"
#include "UtilityLib/ImageTarget.h"

namespace korrin_test {

// The demo unit of the picture tests and its record class.
const char kDiagramUnit[] = "KORRIN 415 QV R";
const char kUnitClass[] = "AFA";

// Records every diagram call of PressureLib while it lives.
class DiagramCalls {
 public:
  struct Call {
    std::string name;
    double first, second;
    std::thread::id thread;
  };
  DiagramCalls() { SetDiagramCallObserver(&Record, this); }
  ~DiagramCalls() { SetDiagramCallObserver(nullptr, nullptr); }
  DiagramCalls(const DiagramCalls&) = delete;
  DiagramCalls& operator=(const DiagramCalls&) = delete;

  std::vector<Call> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Call& call : calls()) out.push_back(call.name);
    return out;
  }
  // Runs for every call after it was recorded (on the calling thread).
  std::function<void(const Call&)> onCall;

 private:
  static void Record(const char* name, double first, double second, void* self) {
    DiagramCalls* calls = static_cast<DiagramCalls*>(self);
    Call call{name, first, second, std::this_thread::get_id()};
    {
      std::lock_guard<std::mutex> lock(calls->mutex_);
      calls->calls_.push_back(call);
    }
    if (calls->onCall) calls->onCall(call);
  }
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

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

#endif  // KORRIN_TESTS_BL_DIAGRAMTESTSUPPORT_H_
