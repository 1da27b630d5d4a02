// FaceRaster: the shaded faces of a projected model drawn into the pixels
// of a picture, hidden surfaces removed, edges antialiased. Internal to
// ModelLib (DrawLib's preview).
//
// Each pixel is seen through kSamples x kSamples samples, whose faces' colours
// are averaged. Most pixels show one face, or none, at all their samples:
// those are found without taking the samples. A pixel is sampled in full
// only where some face's edge crosses it, or where the face at its centre
// differs from a neighbour's (faces that pass through each other); every
// other pixel takes the colour of the face at its centre. The picture is
// made one pixel row at a time, with buffers of a few rows, kept from one
// picture to the next of a thread.
#ifndef KORRIN_MODELLIB_FACERASTER_H_
#define KORRIN_MODELLIB_FACERASTER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// A triangle in pixel coordinates (x to the right, y down; the pixel
// (x, y) spans x to x + 1), with its depth at each corner (larger is nearer
// the eye) and its colour (each channel 0 to 1).
struct RasterFace {
  double x[3], y[3], z[3];
  float colour[3];
};

// A pixel whose depth the caller asks for (a connection point's).
struct DepthProbe {
  int x, y;
};

struct FaceRasterBuffers;

// Draws faces over a white background, a band of rows at a time, top to
// bottom. Where two faces cover a sample, the nearer shows, and of two at
// the same depth the earlier. The buffers are the thread's own: one
// FaceRaster at a time on a thread. The methods may throw std::bad_alloc.
class FaceRaster {
 public:
  // The faces of a picture of width x height pixels (each at least 1).
  FaceRaster(const std::vector<RasterFace>& faces, int width, int height);
  FaceRaster(const FaceRaster&) = delete;
  FaceRaster& operator=(const FaceRaster&) = delete;

  // For each probe, the depth of the nearest face at any sample of its
  // pixel, or -1e300 where no face is or the probe lies outside the
  // picture.
  std::vector<double> ProbeDepths(const std::vector<DepthProbe>& probes) const;

  // Draws the next count rows of the picture (from the first not drawn
  // yet; fewer at its bottom) into pixels, 32 bits a pixel as 0xFFRRGGBB,
  // stride bytes a row.
  void DrawRows(int count, unsigned char* pixels, int stride);

 private:
  int width_, height_;
  int nextRow_ = 0;
  std::size_t nextFace_ = 0;  // in the faces by their first row
  FaceRasterBuffers* buffers_;
};

#endif  // KORRIN_MODELLIB_FACERASTER_H_
