// PixelCanvas: an opaque picture in memory (32 bits a pixel, native-endian
// 0xFFRRGGBB by row, the layout EncodeOpaquePng reads) and the few shapes
// the model preview draws over its faces, antialiased: each pixel is
// covered by the share of its subsamples inside the shape. Internal to
// ModelLib.
#ifndef KORRIN_MODELLIB_PIXELCANVAS_H_
#define KORRIN_MODELLIB_PIXELCANVAS_H_

#include <cstddef>
#include <cstdint>

// A colour, each channel from 0 to 1.
struct Rgb {
  double red, green, blue;
};

class PixelCanvas {
 public:
  // A canvas of width x height pixels (each at least 1), its contents
  // undefined; null when memory is short. The caller owns it.
  static PixelCanvas* Create(int width, int height);
  ~PixelCanvas();
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes from one row's start to the next.
  int stride() const { return width_ * 4; }
  unsigned char* pixels() { return pixels_; }
  const unsigned char* pixels() const { return pixels_; }

  // Lays colour over the pixel at (x, y), covering the share coverage (0 to
  // 1) of it. A pixel outside the canvas is left alone.
  void Blend(int x, int y, const Rgb& colour, double coverage);

  // The shapes, in pixel coordinates (the pixel (x, y) spans x to x + 1),
  // laid over the picture with the opacity alpha (0 to 1).
  // A rectangle.
  void FillRectangle(double left, double top, double width, double height, const Rgb& colour,
                     double alpha);
  // A disc of the radius around (cx, cy).
  void FillCircle(double cx, double cy, double radius, const Rgb& colour);
  // The ring of the line width along the circle.
  void StrokeCircle(double cx, double cy, double radius, double lineWidth, const Rgb& colour);
  // The line of the width from (x0, y0) to (x1, y1), cut square at its
  // ends; with dash > 0 only its dashes: dash long from the start, then a
  // gap long, in turn.
  void StrokeLine(double x0, double y0, double x1, double y1, double lineWidth, const Rgb& colour,
                  double dash = 0.0, double gap = 0.0);

 private:
  PixelCanvas(unsigned char* pixels, std::size_t mappedSize, int width, int height)
      : pixels_(pixels), mappedSize_(mappedSize), width_(width), height_(height) {}

  // Covers the pixels of the box [left, right) x [top, bottom) by the share
  // of their subsamples that inside(x, y) accepts. reach(x, y) bounds the
  // distance from (x, y) to the shape's border: negative inside, positive
  // outside, changing by at most the distance moved. A pixel whose centre
  // is farther from the border than its subsamples are from the centre is
  // wholly in or out, and is not sampled.
  template <typename Inside, typename Reach>
  void FillShape(double left, double top, double right, double bottom, const Rgb& colour,
                 double alpha, const Inside& inside, const Reach& reach);

  unsigned char* pixels_;
  std::size_t mappedSize_;
  int width_, height_;
};

#endif  // KORRIN_MODELLIB_PIXELCANVAS_H_
