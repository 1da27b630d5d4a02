/*
 * Keeps one band of an opaque picture in memory and draws antialiased shapes into it. Create
 * allocates the band's bytes and hands them to the canvas, which frees them in its destructor.
 * MoveBand sets which rows the band holds. Every write goes through Blend, which drops pixels
 * outside those rows, so a shape drawn again for each band lands only where that band holds it.
 * Each shape method passes FillShape an inside test and a signed-distance bound for its outline;
 * FillShape scans the shape's box, sampling only pixels near the border.
 */
#include "ModelLib/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Subsamples a pixel's side is divided into for the coverage of a shape.
const int kGrid = 8;

}  // namespace

PixelCanvas* PixelCanvas::Create(int width, int height, int bandRows) {
  if (width < 1 || height < 1 || bandRows < 1) return nullptr;
  // A band never holds more rows than the picture has.
  bandRows = std::min(bandRows, height);
  unsigned char* pixels =
      new (std::nothrow) unsigned char[static_cast<std::size_t>(width) * bandRows * 4];
  if (pixels == nullptr) return nullptr;
  PixelCanvas* canvas = new (std::nothrow) PixelCanvas(pixels, width, height, bandRows);
  // When the canvas cannot be allocated, its pixel memory is freed and null is returned.
  if (canvas == nullptr) delete[] pixels;
  return canvas;
}

PixelCanvas::~PixelCanvas() { delete[] pixels_; }

void PixelCanvas::MoveBand(int top) {
  // With height 100 and 32 band rows, top 96 gives rows 96 to 99: the last band is shorter.
  bandTop_ = std::max(0, std::min(top, height_ - 1));
  bandBottom_ = std::min(height_, bandTop_ + bandRows_);
}

void PixelCanvas::Blend(int x, int y, const Rgb& colour, double coverage) {
  // The negated test also rejects a NaN coverage.
  if (x < 0 || y < bandTop_ || x >= width_ || y >= bandBottom_ || !(coverage > 0.0)) return;
  const double a = std::min(1.0, coverage);
  uint32_t* pixel =
      reinterpret_cast<uint32_t*>(pixels_ + static_cast<std::size_t>(y - bandTop_) * stride()) + x;
  const double source[3] = {colour.red, colour.green, colour.blue};
  uint32_t result = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    // Shifts 16, 8 and 0 pick red, green and blue out of 0xFFRRGGBB; alpha is always written as
    // 0xFF.
    const int shift = 16 - 8 * c;
    const double below = ((*pixel >> shift) & 0xFF) / 255.0;
    // Colour 1.0 at coverage 0.25 over a channel of 0 gives 0.25, stored as lround(63.75) = 64.
    const double mixed = std::min(1.0, std::max(0.0, source[c] * a + below * (1.0 - a)));
    result |= static_cast<uint32_t>(std::lround(mixed * 255.0)) << shift;
  }
  *pixel = result;
}

template <typename Inside, typename Reach>
void PixelCanvas::FillShape(double left, double top, double right, double bottom, const Rgb& colour,
                            double alpha, const Inside& inside, const Reach& reach) {
  // Every subsample of a pixel lies within this distance of its centre.
  const double kHalfDiagonal = 0.75;
  const int x0 = std::max(0, static_cast<int>(std::floor(left)));
  const int y0 = std::max(bandTop_, static_cast<int>(std::floor(top)));
  // ceil keeps the pixel that a fractional right edge reaches into: right 10.3 gives x1 = 10.
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right)));
  const int y1 = std::min(bandBottom_ - 1, static_cast<int>(std::ceil(bottom)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Only a pixel the shape's border may cross is sampled.
      const double distance = reach(x + 0.5, y + 0.5);
      // Subsample offsets from the centre are at most 7/16 on each axis, about 0.62 diagonally, so
      // 0.75 is enough to decide.
      if (distance > kHalfDiagonal) continue;
      int in = kGrid * kGrid;
      // A pixel this far inside is counted fully covered without sampling.
      if (distance >= -kHalfDiagonal) {
        in = 0;
        for (int sy = 0; sy < kGrid; ++sy) {
          for (int sx = 0; sx < kGrid; ++sx) {
            in += inside(x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid);
          }
        }
      }
      // 48 of 64 subsamples inside at alpha 1 give coverage 0.75.
      Blend(x, y, colour, alpha * in / (kGrid * kGrid));
    }
  }
}

void PixelCanvas::FillRectangle(double left, double top, double width, double height,
                                const Rgb& colour, double alpha) {
  const double right = left + width, bottom = top + height;
  FillShape(
      left, top, right, bottom, colour, alpha,
      [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; },
      [=](double x, double y) {
        // The largest of the four signed edge distances: negative inside, positive outside.
        return std::max(std::max(left - x, x - right), std::max(top - y, y - bottom));
      });
}

void PixelCanvas::FillCircle(double cx, double cy, double radius, const Rgb& colour) {
  FillShape(
      cx - radius, cy - radius, cx + radius, cy + radius, colour, 1.0,
      [=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; },
      [=](double x, double y) { return std::hypot(x - cx, y - cy) - radius; });
}

void PixelCanvas::StrokeCircle(double cx, double cy, double radius, double lineWidth,
                               const Rgb& colour) {
  const double half = lineWidth / 2;
  const double reach = radius + half;
  FillShape(
      cx - reach, cy - reach, cx + reach, cy + reach, colour, 1.0,
      [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) <= half; },
      [=](double x, double y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - half; });
}

void PixelCanvas::StrokeLine(double x0, double y0, double x1, double y1, double lineWidth,
                             const Rgb& colour, double dash, double gap) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  // The negated test also skips a NaN length.
  if (!(length > 0.0)) return;  // a line of no length shows nothing
  const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
  const double half = lineWidth / 2;
  const double period = dash + gap;
  // A dash of 0 or a period of 0 draws the line solid.
  const bool dashed = dash > 0.0 && period > 0.0;
  // A point's distance along the line from its start, and across it.
  const auto along = [=](double x, double y) { return (x - x0) * ux + (y - y0) * uy; };
  const auto across = [=](double x, double y) { return (y - y0) * ux - (x - x0) * uy; };
  FillShape(
      std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
      std::max(y0, y1) + half, colour, 1.0,
      [=](double x, double y) {
        const double a = along(x, y);
        // Points beyond either end are out, cutting the ends square.
        if (a < 0.0 || a > length || std::fabs(across(x, y)) > half) return false;
        // With dash 4 and gap 2, a = 7 gives t = 1, in a dash; a = 5 gives t = 5, in the gap.
        return !dashed || std::fmod(a, period) < dash;
      },
      [=](double x, double y) {
        const double a = along(x, y);
        double distance = std::max(std::max(-a, a - length), std::fabs(across(x, y)) - half);
        // Points before the start are left out, since fmod of a negative a is negative.
        if (dashed && a >= 0.0) {
          // Within a period: back to the start of its dash, or on to the
          // next dash.
          const double t = std::fmod(a, period);
          // With dash 4 and gap 2, t = 5 lies 1 from its dash's end and 1 from the next dash, so
          // 1.
          distance = std::max(distance, std::min(std::max(-t, t - dash), period - t));
        }
        return distance;
      });
}
