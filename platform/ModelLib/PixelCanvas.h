// PixelCanvas: a band of rows of an opaque picture in memory (32 bits a
// pixel, native-endian 0xFFRRGGBB by row, the layout PngRowEncoder reads)
// and the few shapes the model preview draws over its faces, antialiased:
// each pixel is covered by the share of its subsamples inside the shape.
// A picture is drawn band after band, each band's shapes drawn again and
// cut to the band, so the whole picture never needs memory of its own; a
// pixel then gets the same colour it would on a whole canvas. Internal to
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
  // A canvas for a picture of width x height pixels that holds bandRows
  // rows of it at a time (each at least 1), its contents undefined; null
  // when memory is short. The caller owns it. The band starts at row 0.
  static PixelCanvas* Create(int width, int height, int bandRows);
  ~PixelCanvas();
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  // The whole picture's size.
  int width() const { return width_; }
  int height() const { return height_; }
  int bandRows() const { return bandRows_; }
  // The rows the band holds now: from bandTop() to bandBottom() - 1.
  int bandTop() const { return bandTop_; }
  int bandBottom() const { return bandBottom_; }
  // Makes the band hold the rows from top (0 <= top < height()) to at most
  // bandRows() further, their contents undefined.
  void MoveBand(int top);
  // Bytes from one row's start to the next.
  int stride() const { return width_ * 4; }
  // The band's first row (bandTop()).
  unsigned char* pixels() { return pixels_; }
  const unsigned char* pixels() const { return pixels_; }

  // Lays colour over the pixel at (x, y) of the picture, covering the share
  // coverage (0 to 1) of it. A pixel outside the band is left alone.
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
  PixelCanvas(unsigned char* pixels, int width, int height, int bandRows)
      : pixels_(pixels), width_(width), height_(height), bandRows_(bandRows) {
    MoveBand(0);
  }

  // Covers the pixels of the box [left, right) x [top, bottom) by the share
  // of their subsamples that inside(x, y) accepts. reach(x, y) bounds the
  // distance from (x, y) to the shape's border: negative inside, positive
  // outside, changing by at most the distance moved. A pixel whose centre
  // is farther from the border than its subsamples are from the centre is
  // wholly in or out, and is not sampled.
  template <typename Inside, typename Reach>
  void FillShape(double left, double top, double right, double bottom, const Rgb& colour,
                 double alpha, const Inside& inside, const Reach& reach);

  unsigned char* pixels_;  // bandRows_ rows
  int width_, height_, bandRows_;
  int bandTop_ = 0, bandBottom_ = 0;
};

#endif  // KORRIN_MODELLIB_PIXELCANVAS_H_
