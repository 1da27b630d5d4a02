// The face rasteriser against a plain reference that takes all 3 x 3
// samples of every pixel: the rasteriser samples only the pixels a face's
// edge or a change of colour marks, so a pixel it leaves out must have
// been uniform. Scenes: layered faces, a fan of one colour under a face
// of another (the fan's shared edges need no samples, the other face's
// do), slivers thinner than a pixel, faces reaching off the picture, two
// faces passing through each other, and random triangles; a picture drawn
// in bands; the depth asked at probe pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ModelLib/FaceRaster.h"

namespace korrin_test {
namespace {

const int kWidth = 120;
const int kHeight = 90;

RasterFace Face(double x0, double y0, double z0, double x1, double y1, double z1, double x2,
                double y2, double z2, float red, float green, float blue) {
  return RasterFace{{x0, x1, x2}, {y0, y1, y2}, {z0, z1, z2}, {red, green, blue}};
}

uint32_t Pixel(const double* colour) {
  uint32_t argb = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const double v = std::min(1.0, std::max(0.0, colour[c]));
    argb |= static_cast<uint32_t>(v * 255.0 + 0.5) << (16 - 8 * c);
  }
  return argb;
}

// Every sample of every pixel: a sample is inside a face when its three
// barycentric weights are not below -1e-9; the nearest face shows, the
// earlier of two at one depth.
std::vector<uint32_t> Reference(const std::vector<RasterFace>& faces, int width, int height) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      double sum[3] = {0, 0, 0};
      for (int s = 0; s < 9; ++s) {
        const double sx = px * 3 + s % 3 + 0.5, sy = py * 3 + s / 3 + 0.5;
        double best = -1e308;
        const RasterFace* shown = nullptr;
        for (const RasterFace& f : faces) {
          double x[3], y[3];
          for (int k = 0; k < 3; ++k) {
            x[k] = f.x[k] * 3;
            y[k] = f.y[k] * 3;
          }
          const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
          if (std::fabs(area) < 1e-12) continue;
          const double w0 = ((x[1] - sx) * (y[2] - sy) - (x[2] - sx) * (y[1] - sy)) / area;
          const double w1 = ((x[2] - sx) * (y[0] - sy) - (x[0] - sx) * (y[2] - sy)) / area;
          const double w2 = 1.0 - w0 - w1;
          if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;
          const double depth = w0 * f.z[0] + w1 * f.z[1] + w2 * f.z[2];
          if (depth > best) {
            best = depth;
            shown = &f;
          }
        }
        for (int c = 0; c < 3; ++c) sum[c] += shown != nullptr ? shown->colour[c] : 1.0f;
      }
      for (double& c : sum) c /= 9;
      out[static_cast<size_t>(py) * width + px] = Pixel(sum);
    }
  }
  return out;
}

std::vector<uint32_t> Rasterize(const std::vector<RasterFace>& faces,
                                const std::vector<DepthProbe>& probes = {},
                                std::vector<double>* depths = nullptr) {
  std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight, 0);
  FaceRaster raster(faces, kWidth, kHeight);
  raster.DrawRows(kHeight, reinterpret_cast<unsigned char*>(out.data()), kWidth * 4);
  if (depths != nullptr) *depths = raster.ProbeDepths(probes);
  return out;
}

// Pixels that differ by more than a rounding step in some channel.
int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                   static_cast<int>((b[i] >> shift) & 0xFF)) > 1) {
        ++count;
        break;
      }
    }
  }
  return count;
}

std::vector<RasterFace> Fan(double cx, double cy, double radius, int pieces, double z,
                            float shade) {
  std::vector<RasterFace> fan;
  for (int i = 0; i < pieces; ++i) {
    const double a = 2 * M_PI * i / pieces, b = 2 * M_PI * (i + 1) / pieces;
    fan.push_back(Face(cx, cy, z, cx + radius * std::cos(a), cy + radius * std::sin(a), z,
                       cx + radius * std::cos(b), cy + radius * std::sin(b), z, shade, shade,
                       shade));
  }
  return fan;
}

TEST(FaceRasterTest, MatchesEverySampleTakenWherePixelsAreNotUniform) {
  struct Scene {
    const char* name;
    std::vector<RasterFace> faces;
  };
  std::vector<Scene> scenes;
  scenes.push_back({"layers",
                    {Face(5, 5, 1, 100, 10, 1, 20, 80, 1, 0.8f, 0.2f, 0.2f),
                     Face(30, 20, 2, 115, 40, 2, 60, 88, 2, 0.2f, 0.7f, 0.3f),
                     Face(-20, 60, 3, 50, -10, 3, 70, 70, 3, 0.1f, 0.2f, 0.9f)}});
  std::vector<RasterFace> fan = Fan(60, 45, 40, 24, 1, 0.7f);
  fan.push_back(Face(10, 40, 2, 110, 44, 2, 60, 60, 2, 0.3f, 0.3f, 0.6f));
  scenes.push_back({"fan under a face", fan});
  scenes.push_back({"slivers",
                    {Face(10, 10, 1, 110, 10.2, 1, 10, 10.25, 1, 0.f, 0.f, 0.f),
                     Face(50, 5, 1, 50.3, 85, 1, 50.1, 5, 1, 0.5f, 0.f, 0.f),
                     Face(70, 20, 1, 71, 80, 1, 70.2, 21, 1, 0.f, 0.f, 0.5f)}});
  // Edges level with the rows and upright, whose faces' spans end on them.
  scenes.push_back({"level and upright edges",
                    {Face(20, 60.6, 1, 90, 60.6, 1, 50, 85, 1, 0.7f, 0.1f, 0.1f),
                     Face(30, 10, 2, 30, 50, 2, 70, 30, 2, 0.1f, 0.6f, 0.1f),
                     Face(60, 40, 3, 100, 40, 3, 100, 70, 3, 0.1f, 0.1f, 0.7f)}});
  scenes.push_back({"off the picture",
                    {Face(-50, -40, 1, 200, 30, 1, 60, 300, 1, 0.6f, 0.6f, 0.f),
                     Face(100, 80, 2, 140, 95, 2, 90, 120, 2, 0.f, 0.4f, 0.4f)}});
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    EXPECT_EQ(Differences(Rasterize(scene.faces), Reference(scene.faces, kWidth, kHeight)), 0);
  }
}

// Faces that pass through each other part their colours along a line that
// is no face's edge; the rasteriser finds it where the centres' colours
// change, which misses at most a pixel here and there where the line only
// grazes a corner.
TEST(FaceRasterTest, FacesThroughEachOtherAndRandomTrianglesStayCloseToTheReference) {
  std::vector<RasterFace> crossing = {Face(10, 10, 0, 110, 20, 10, 20, 80, 0, 0.9f, 0.1f, 0.1f),
                                      Face(15, 70, 10, 100, 5, 0, 105, 85, 0, 0.1f, 0.1f, 0.9f)};
  std::mt19937 random(5);
  std::uniform_real_distribution<double> x(-10, kWidth + 10), y(-10, kHeight + 10), z(0, 10);
  std::uniform_real_distribution<float> shade(0, 1);
  std::vector<RasterFace> randomFaces;
  for (int i = 0; i < 40; ++i) {
    randomFaces.push_back(Face(x(random), y(random), z(random), x(random), y(random), z(random),
                               x(random), y(random), z(random), shade(random), shade(random),
                               shade(random)));
  }
  for (const auto& faces : {crossing, randomFaces}) {
    const int differences = Differences(Rasterize(faces), Reference(faces, kWidth, kHeight));
    EXPECT_LE(differences, kWidth * kHeight / 500);
  }
}

// A picture drawn in bands of rows, from faces the raster was given in a
// vector that is gone by then, is the picture drawn whole.
TEST(FaceRasterTest, BandsMakeTheWholePicture) {
  const auto scene = [] {
    std::vector<RasterFace> faces = Fan(60, 45, 40, 24, 1, 0.7f);
    faces.push_back(Face(10, 40, 2, 110, 44, 2, 60, 60, 2, 0.3f, 0.3f, 0.6f));
    faces.push_back(Face(0, 0, 3, 30, 5, 0, 5, 89, 3, 0.9f, 0.5f, 0.1f));
    return faces;
  };
  const std::vector<uint32_t> whole = Rasterize(scene());
  for (int band : {1, 7, 16, 200}) {
    SCOPED_TRACE(band);
    FaceRaster raster(scene(), kWidth, kHeight);
    std::vector<uint32_t> picture;
    std::vector<uint32_t> rows(static_cast<size_t>(kWidth) * band);
    for (int top = 0; top < kHeight; top += band) {
      raster.DrawRows(band, reinterpret_cast<unsigned char*>(rows.data()), kWidth * 4);
      const int drawn = std::min(band, kHeight - top);
      picture.insert(picture.end(), rows.begin(), rows.begin() + drawn * kWidth);
    }
    EXPECT_TRUE(picture == whole);
  }
}

TEST(FaceRasterTest, ProbesGiveTheNearestDepthAtTheirPixel) {
  const std::vector<RasterFace> faces = {Face(0, 0, 1, 120, 0, 1, 0, 90, 1, 1.f, 0.f, 0.f),
                                         Face(40, 40, 5, 80, 40, 5, 40, 80, 5, 0.f, 1.f, 0.f)};
  std::vector<double> depths;
  Rasterize(faces, {{10, 10}, {45, 45}, {119, 89}, {-1, 5}, {5, 90}}, &depths);
  ASSERT_EQ(depths.size(), 5u);
  EXPECT_DOUBLE_EQ(depths[0], 1.0);
  EXPECT_DOUBLE_EQ(depths[1], 5.0);
  EXPECT_EQ(depths[2], -1e300);  // no face there
  EXPECT_EQ(depths[3], -1e300);  // off the picture
  EXPECT_EQ(depths[4], -1e300);
}

}  // namespace
}  // namespace korrin_test
