// DrawLib: the shaded isometric view of model geometry, drawn by its own
// rasteriser into a PixelCanvas, with the text through PreviewText.
#include "ModelLib/DrawLib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "ModelLib/DrawLibInternal.h"
#include "ModelLib/PixelCanvas.h"
#include "ModelLib/PreviewText.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PngEncoder.h"

struct DrawLibDrawing {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  PixelCanvas* canvas = nullptr;
  bool rendered = false;  // the canvas holds a whole picture
  std::string error;      // why the last draw_geometry failed
};

namespace {

const char kSource[] = "DrawLib";

// The view: screen right, screen up and the direction towards the eye.
const double kRight[3] = {0.70710678, 0.70710678, 0.0};
const double kUp[3] = {-0.40824829, 0.40824829, 0.81649658};
const double kEye[3] = {0.57735027, -0.57735027, 0.57735027};
// Light from the upper front left, a little towards the eye.
const double kLight[3] = {-0.26726124, -0.53452248, 0.80178373};

// Base colours of the solids, in turn by solid number.
const double kPalette[][3] = {{0.82, 0.84, 0.87}, {0.70, 0.76, 0.84}, {0.86, 0.86, 0.82},
                              {0.74, 0.80, 0.80}};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct Face {
  double x[3];
  double y[3];
  double z[3];  // towards the eye: larger is nearer
  double shade;
  int tag;
};

struct Marker {
  int number;
  double x, y;    // the point
  double z;       // towards the eye
  double dx, dy;  // its direction on the page (unit length, or zero)
};

struct Scene {
  std::vector<Face> faces;
  std::vector<Marker> markers;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;

  void Extend(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

bool VertexAt(const GeomList& list, int32_t index, double out[3]) {
  if (index < 0 || index >= list.count || list.nodes[index].kind != kGeomVertex) return false;
  geom_node_get_vector(&list.nodes[index], out);
  return true;
}

Scene Project(const GeomList& list) {
  Scene scene;
  for (int32_t i = 0; i < list.count; ++i) {
    const GeomNode& node = list.nodes[i];
    if (node.kind == kGeomTriangle) {
      double p[3][3];
      bool ok = true;
      for (int k = 0; k < 3; ++k) ok = ok && VertexAt(list, node.data.index[k], p[k]);
      if (!ok) continue;
      double e1[3], e2[3], n[3];
      for (int k = 0; k < 3; ++k) {
        e1[k] = p[1][k] - p[0][k];
        e2[k] = p[2][k] - p[0][k];
      }
      n[0] = e1[1] * e2[2] - e1[2] * e2[1];
      n[1] = e1[2] * e2[0] - e1[0] * e2[2];
      n[2] = e1[0] * e2[1] - e1[1] * e2[0];
      const double length = std::sqrt(Dot(n, n));
      if (!(length > 0.0)) continue;
      for (double& c : n) c /= length;
      if (Dot(n, kEye) <= 0.0) continue;  // faces away from the eye
      Face face;
      for (int k = 0; k < 3; ++k) {
        face.x[k] = Dot(p[k], kRight);
        face.y[k] = Dot(p[k], kUp);
        face.z[k] = Dot(p[k], kEye);
        scene.Extend(face.x[k], face.y[k]);
      }
      face.shade = 0.45 + 0.55 * std::max(0.0, Dot(n, kLight));
      face.tag = node.tag;
      scene.faces.push_back(face);
    } else if (node.kind == kGeomConnectionHead && i + 2 < list.count) {
      double position[3], direction[3];
      geom_node_get_vector(&list.nodes[i + 1], position);
      geom_node_get_vector(&list.nodes[i + 2], direction);
      Marker marker;
      marker.number = node.tag;
      marker.x = Dot(position, kRight);
      marker.y = Dot(position, kUp);
      marker.z = Dot(position, kEye);
      marker.dx = Dot(direction, kRight);
      marker.dy = Dot(direction, kUp);
      const double length = std::hypot(marker.dx, marker.dy);
      if (length > 1e-6) {
        marker.dx /= length;
        marker.dy /= length;
      } else {
        marker.dx = marker.dy = 0.0;
      }
      scene.Extend(marker.x, marker.y);
      scene.markers.push_back(marker);
    }
  }
  return scene;
}

// The page position of model coordinates, fitted into the drawing.
struct PageFit {
  double scale, offsetX, offsetY;
  double X(double x) const { return offsetX + scale * x; }
  double Y(double y) const { return offsetY - scale * y; }
};

PageFit FitToPage(const DrawLibDrawing& drawing, const Scene& scene) {
  const double margin = std::max(40.0, 0.1 * std::min(drawing.width, drawing.height));
  const double spanX = std::max(scene.maxX - scene.minX, 1e-6);
  const double spanY = std::max(scene.maxY - scene.minY, 1e-6);
  PageFit fit;
  fit.scale = std::max(1e-9, std::min((drawing.width - 2 * margin) / spanX,
                                      (drawing.height - 2 * margin) / spanY));
  fit.offsetX = drawing.width / 2.0 - fit.scale * (scene.minX + scene.maxX) / 2.0;
  fit.offsetY = drawing.height / 2.0 + fit.scale * (scene.minY + scene.maxY) / 2.0;
  return fit;
}

// Hidden surfaces are removed with a depth buffer at kSamples x kSamples
// samples per pixel; the samples of a pixel are averaged, which smooths the
// edges. The picture is made one pixel row at a time: a face is visited only
// on the sample rows it crosses, and on each only between its edges, so the
// work follows the area the faces cover and the buffers hold one pixel row's
// samples. The faces reach each sample in their order in the geometry, the
// nearer winning and the earlier of two at the same depth.
const int kSamples = 3;

// The depth of a sample no face reached: below every face's depth, and
// every byte of it is kBackgroundByte, so that a row of samples is set back
// with memset instead of a store per sample.
const unsigned char kBackgroundByte = 0xFE;  // the double -2.7e303

double BackgroundDepth() {
  double depth;
  std::memset(&depth, kBackgroundByte, sizeof(depth));
  return depth;
}

// A face in sample coordinates, with the sample rows and columns of its
// bounding box inside the picture.
struct FaceOnPage {
  double x[3], y[3];
  double area;
  int left, right, top, bottom;
  // The barycentric weights of a sample (sx, sy): weight k is
  // offset[k] + rowStep[k] * sy + step[k] * sx; inverse[k] is 1 / step[k]
  // (0 where the step is 0). The depth steps by depthStep along a row.
  double offset[3], rowStep[3], step[3], inverse[3];
  double depthStep;
  float colour[3];
  uint32_t argb;  // the colour as a whole pixel of it
  const Face* face;
};

// The opaque pixel of a colour (channels 0 to 1).
uint32_t OpaquePixel(const double* colour) {
  uint32_t argb = 0xFF000000u;
  for (int c = 0; c < 3; ++c) {
    const double v = std::min(1.0, std::max(0.0, colour[c]));
    argb |= static_cast<uint32_t>(v * 255.0 + 0.5) << (16 - 8 * c);
  }
  return argb;
}

// What a picture needs beside its surface, kept from one picture to the
// next of a thread so that drawing allocates only when it meets a larger
// picture or more faces.
struct RowBuffers {
  std::vector<double> depth;  // kSamples rows of samples
  std::vector<int> owner;     // the face seen at each sample, -1 for none
  // The sample columns each row slot's faces reached, first and last (an
  // empty range when first > last); outside them the slot is background.
  int reachedFirst[kSamples];
  int reachedLast[kSamples];
  std::vector<FaceOnPage> faces;
  std::vector<int> byTop;   // faces by their first row, then by their order
  std::vector<int> active;  // the faces crossing the current row, in order
  std::vector<int> merged;
};

RowBuffers& Buffers() {
  static thread_local RowBuffers buffers;
  return buffers;
}

void PrepareFaces(const DrawLibDrawing& drawing, const Scene& scene, const PageFit& fit,
                  RowBuffers* buffers) {
  const int w = drawing.width * kSamples;
  const int h = drawing.height * kSamples;
  const int colours = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
  buffers->faces.clear();
  for (const Face& face : scene.faces) {
    FaceOnPage f;
    for (int k = 0; k < 3; ++k) {
      f.x[k] = fit.X(face.x[k]) * kSamples;
      f.y[k] = fit.Y(face.y[k]) * kSamples;
    }
    f.area = (f.x[1] - f.x[0]) * (f.y[2] - f.y[0]) - (f.x[2] - f.x[0]) * (f.y[1] - f.y[0]);
    if (std::fabs(f.area) < 1e-12) continue;
    f.left = std::max(0, static_cast<int>(std::floor(std::min({f.x[0], f.x[1], f.x[2]}))));
    f.right = std::min(w - 1, static_cast<int>(std::ceil(std::max({f.x[0], f.x[1], f.x[2]}))));
    f.top = std::max(0, static_cast<int>(std::floor(std::min({f.y[0], f.y[1], f.y[2]}))));
    f.bottom = std::min(h - 1, static_cast<int>(std::ceil(std::max({f.y[0], f.y[1], f.y[2]}))));
    if (f.left > f.right || f.top > f.bottom) continue;
    // Set once per face: a sample row then finds its span with a few
    // products, however many rows the face crosses.
    const double* x = f.x;
    const double* y = f.y;
    f.offset[0] = (x[1] * y[2] - x[2] * y[1]) / f.area;
    f.rowStep[0] = (x[2] - x[1]) / f.area;
    f.step[0] = (y[1] - y[2]) / f.area;
    f.offset[1] = (x[2] * y[0] - x[0] * y[2]) / f.area;
    f.rowStep[1] = (x[0] - x[2]) / f.area;
    f.step[1] = (y[2] - y[0]) / f.area;
    f.offset[2] = 1.0 - f.offset[0] - f.offset[1];
    f.rowStep[2] = -f.rowStep[0] - f.rowStep[1];
    f.step[2] = -f.step[0] - f.step[1];
    for (int k = 0; k < 3; ++k) f.inverse[k] = f.step[k] != 0.0 ? 1.0 / f.step[k] : 0.0;
    f.depthStep = f.step[0] * face.z[0] + f.step[1] * face.z[1] + f.step[2] * face.z[2];
    const double* base = kPalette[((face.tag > 0 ? face.tag : 1) - 1) % colours];
    double colour[3];
    for (int c = 0; c < 3; ++c) {
      f.colour[c] = static_cast<float>(base[c] * face.shade);
      colour[c] = f.colour[c];
    }
    f.argb = OpaquePixel(colour);
    f.face = &face;
    buffers->faces.push_back(f);
  }
  buffers->byTop.resize(buffers->faces.size());
  for (std::size_t i = 0; i < buffers->faces.size(); ++i) buffers->byTop[i] = static_cast<int>(i);
  std::stable_sort(buffers->byTop.begin(), buffers->byTop.end(), [buffers](int a, int b) {
    return buffers->faces[a].top < buffers->faces[b].top;
  });
}

// Draws the faces on the sample row at index row of the picture into the
// buffers' row slot.
void RenderSampleRow(int row, int slot, int w, RowBuffers* buffers) {
  double* depth = buffers->depth.data() + static_cast<std::size_t>(slot) * w;
  int* owner = buffers->owner.data() + static_cast<std::size_t>(slot) * w;
  const double sy = row + 0.5;
  for (int index : buffers->active) {
    const FaceOnPage& f = buffers->faces[index];
    // A sample inside has all three weights of one sign: each weight,
    // linear along the row, bounds the samples on one side, which leaves
    // the span of those inside.
    double weight[3];
    double low = f.left + 0.5, high = f.right + 0.5;  // sample centres
    for (int k = 0; k < 3; ++k) {
      weight[k] = f.offset[k] + f.rowStep[k] * sy;
      const double bound = (-1e-9 - weight[k]) * f.inverse[k];
      if (f.step[k] > 0.0) {
        low = std::max(low, bound);
      } else if (f.step[k] < 0.0) {
        high = std::min(high, bound);
      } else if (weight[k] < -1e-9) {
        high = low - 1.0;  // no sample of the row is inside
      }
    }
    if (low > high) continue;
    const int from = std::max(f.left, static_cast<int>(std::ceil(low - 0.5)));
    const int to = std::min(f.right, static_cast<int>(std::floor(high - 0.5)));
    if (from > to) continue;
    buffers->reachedFirst[slot] = std::min(buffers->reachedFirst[slot], from);
    buffers->reachedLast[slot] = std::max(buffers->reachedLast[slot], to);
    const double* z = f.face->z;
    const double depthStep = f.depthStep;  // a local: the stores below cannot change it
    double sampleDepth = weight[0] * z[0] + weight[1] * z[1] + weight[2] * z[2] +
                         depthStep * (from + 0.5);
    for (int px = from; px <= to; ++px, sampleDepth += depthStep) {
      // Without a branch: whether a face is nearer changes from sample to
      // sample along its edges with others, which a branch mispredicts.
      const bool nearer = !(sampleDepth <= depth[px]);
      depth[px] = nearer ? sampleDepth : depth[px];
      owner[px] = nearer ? index : owner[px];
    }
  }
}

// Brings the active faces to those crossing the sample row: adds the faces
// that begin on it (next indexes byTop) and drops those that ended above.
void AdvanceActiveFaces(int row, std::size_t* next, RowBuffers* buffers) {
  const std::size_t begin = *next;
  while (*next < buffers->byTop.size() && buffers->faces[buffers->byTop[*next]].top <= row) {
    ++*next;
  }
  if (*next > begin) {
    buffers->merged.clear();
    std::merge(buffers->active.begin(), buffers->active.end(), buffers->byTop.begin() + begin,
               buffers->byTop.begin() + *next, std::back_inserter(buffers->merged));
    buffers->active.swap(buffers->merged);
  }
  buffers->active.erase(std::remove_if(buffers->active.begin(), buffers->active.end(),
                                       [row, buffers](int index) {
                                         return buffers->faces[index].bottom < row;
                                       }),
                        buffers->active.end());
}

// Draws the faces into pixels (PixelCanvas's layout). Returns, for each
// marker, the depth of the nearest face sample at its pixel (-1e300 where no
// face is, or for a marker outside the picture), for the markers'
// visibility.
std::vector<double> RenderFaces(unsigned char* pixels, int stride, const DrawLibDrawing& drawing,
                                const Scene& scene, const PageFit& fit) {
  RowBuffers& buffers = Buffers();
  const int w = drawing.width * kSamples;
  PrepareFaces(drawing, scene, fit, &buffers);
  buffers.depth.assign(static_cast<std::size_t>(w) * kSamples, BackgroundDepth());
  buffers.owner.assign(static_cast<std::size_t>(w) * kSamples, -1);
  buffers.active.clear();
  std::vector<double> markerDepth(scene.markers.size(), -1e300);
  std::size_t next = 0;
  for (int py = 0; py < drawing.height; ++py) {
    int first = w, last = -1;  // the sample columns any face reached
    for (int slot = 0; slot < kSamples; ++slot) {
      const int row = py * kSamples + slot;
      buffers.reachedFirst[slot] = w;
      buffers.reachedLast[slot] = -1;
      AdvanceActiveFaces(row, &next, &buffers);
      RenderSampleRow(row, slot, w, &buffers);
      first = std::min(first, buffers.reachedFirst[slot]);
      last = std::max(last, buffers.reachedLast[slot]);
    }
    uint32_t* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::size_t>(py) * stride);
    const int firstPixel = first / kSamples;
    const int lastPixel = last < 0 ? -1 : last / kSamples;
    std::fill(out, out + drawing.width, 0xFFFFFFFFu);  // the background
    for (int px = firstPixel; px <= lastPixel; ++px) {
      // Most pixels show one face (or none) at all their samples.
      const int* owners = buffers.owner.data() + px * kSamples;
      const int only = owners[0];
      bool uniform = true;
      for (int sy = 0; uniform && sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) uniform = uniform && owners[sy * w + sx] == only;
      }
      if (uniform) {
        out[px] = only < 0 ? 0xFFFFFFFFu : buffers.faces[only].argb;
        continue;
      }
      double sum[3] = {0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int at = owners[sy * w + sx];
          for (int c = 0; c < 3; ++c) sum[c] += at < 0 ? 1.0f : buffers.faces[at].colour[c];
        }
      }
      for (double& c : sum) c /= kSamples * kSamples;
      out[px] = OpaquePixel(sum);
    }
    for (std::size_t m = 0; m < scene.markers.size(); ++m) {
      const int px = static_cast<int>(fit.X(scene.markers[m].x));
      if (static_cast<int>(fit.Y(scene.markers[m].y)) != py || px < 0 || px >= drawing.width) {
        continue;
      }
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          markerDepth[m] = std::max(
              markerDepth[m], buffers.depth[static_cast<std::size_t>(sy) * w + px * kSamples + sx]);
        }
      }
    }
    // Back to the background where the faces reached, for the next row.
    if (first <= last) {
      for (int slot = 0; slot < kSamples; ++slot) {
        double* depth = buffers.depth.data() + static_cast<std::size_t>(slot) * w;
        int* owner = buffers.owner.data() + static_cast<std::size_t>(slot) * w;
        std::memset(depth + first, kBackgroundByte, sizeof(double) * (last + 1 - first));
        std::fill(owner + first, owner + last + 1, -1);
      }
    }
  }
  return markerDepth;
}

// The connection points over the picture: a dot and an arrow along the
// point's direction, with its number beyond the arrow on a light box. A
// point behind the model is drawn as a ring with a dashed arrow. False with
// the reason in *error when the numbers' font cannot be loaded.
bool RenderMarkers(PixelCanvas* canvas, const Scene& scene, const PageFit& fit,
                   const std::vector<double>& markerDepth, const char* fontFile,
                   std::string* error) {
  const Rgb kMarkerColour = {0.80, 0.10, 0.10};
  const Rgb kNumberColour = {0.65, 0.05, 0.05};
  const Rgb kWhite = {1.0, 1.0, 1.0};
  const int kNumberSize = 13;  // pixels to the em
  for (std::size_t m = 0; m < scene.markers.size(); ++m) {
    const Marker& marker = scene.markers[m];
    const double x = fit.X(marker.x);
    const double y = fit.Y(marker.y);
    const bool hidden =
        markerDepth[m] > marker.z + 1e-3 * (1.0 + std::fabs(marker.z)) + 2.0 / fit.scale;
    const double arrow = 30.0;
    canvas->StrokeLine(x, y, x + arrow * marker.dx, y - arrow * marker.dy, 2.0, kMarkerColour,
                       hidden ? 4.0 : 0.0, hidden ? 3.0 : 0.0);
    if (hidden) {
      canvas->StrokeCircle(x, y, 4.5, 1.5, kMarkerColour);
    } else {
      canvas->FillCircle(x, y, 4.5, kMarkerColour);
    }
    const std::string label = std::to_string(marker.number);
    const PreviewText number(fontFile, kNumberSize, label);
    TextExtents extents;
    if (!number.Measure(&extents, error)) return false;
    double tx = x + (arrow + 12.0) * marker.dx;
    double ty = y - (arrow + 12.0) * marker.dy;
    if (marker.dx == 0.0 && marker.dy == 0.0) tx += 14.0;
    tx -= extents.width / 2.0;
    ty += extents.height / 2.0;
    canvas->FillRectangle(tx - 2, ty - extents.height - 2, extents.width + 4, extents.height + 4,
                          kWhite, 0.85);
    if (!number.Draw(canvas, tx, ty, kNumberColour, error)) return false;
  }
  return true;
}

// The canvas of the last drawing freed on this thread, kept for the next
// drawing of its size: a program draws its previews at one size.
class SpareCanvas {
 public:
  ~SpareCanvas() { Drop(); }
  // The spare canvas when it is of this size (the caller owns it then),
  // otherwise null.
  PixelCanvas* Take(int width, int height) {
    if (canvas_ == nullptr || canvas_->width() != width || canvas_->height() != height) {
      return nullptr;
    }
    PixelCanvas* taken = canvas_;
    canvas_ = nullptr;
    return taken;
  }
  void Keep(PixelCanvas* canvas) {
    Drop();
    canvas_ = canvas;
  }
  void Drop() {
    delete canvas_;
    canvas_ = nullptr;
  }

 private:
  PixelCanvas* canvas_ = nullptr;
};

SpareCanvas& Spare() {
  static thread_local SpareCanvas spare;
  return spare;
}

}  // namespace

DrawLibDrawing* draw_create(int left, int top, int width, int height) {
  if (width < 0 || height < 0 || width > kDrawMaxSize || height > kDrawMaxSize) return nullptr;
  void* block = MT_Alloc(sizeof(DrawLibDrawing), kSource, __LINE__);
  if (block == nullptr) return nullptr;
  DrawLibDrawing* drawing = new (block) DrawLibDrawing();
  drawing->left = left;
  drawing->top = top;
  drawing->width = width;
  drawing->height = height;
  return drawing;
}

void draw_free(DrawLibDrawing* drawing) {
  if (drawing == nullptr) return;
  if (drawing->canvas != nullptr) Spare().Keep(drawing->canvas);
  drawing->~DrawLibDrawing();
  MT_Free(drawing, kSource, __LINE__);
}

int draw_geometry(DrawLibDrawing* drawing, const GeomList* geometry, const char* caption) {
  return DrawGeometryInFont(drawing, geometry, caption, kPreviewFontFile);
}

int DrawGeometryInFont(DrawLibDrawing* drawing, const GeomList* geometry, const char* caption,
                       const char* fontFile) {
  if (drawing == nullptr) return -1;
  drawing->error.clear();
  if (geometry == nullptr || drawing->width == 0 || drawing->height == 0 || geometry->count < 0 ||
      (geometry->count > 0 && geometry->nodes == nullptr)) {
    drawing->error = "nothing to draw";
    return -1;
  }
  Scene scene;
  try {
    scene = Project(*geometry);
  } catch (const std::bad_alloc&) {
    drawing->error = "out of memory";
    return -2;
  }
  if (scene.faces.empty() && scene.markers.empty()) {
    drawing->error = "the model has no faces and no connection points";
    return -1;
  }
  if (drawing->canvas == nullptr) drawing->canvas = Spare().Take(drawing->width, drawing->height);
  if (drawing->canvas == nullptr) {
    drawing->canvas = PixelCanvas::Create(drawing->width, drawing->height);
  }
  if (drawing->canvas == nullptr) {
    drawing->error = "out of memory";
    return -2;
  }
  const PageFit fit = FitToPage(*drawing, scene);
  PixelCanvas* canvas = drawing->canvas;
  // The picture counts as drawn only when its text is too.
  drawing->rendered = false;
  try {
    const std::vector<double> markerDepth =
        RenderFaces(canvas->pixels(), canvas->stride(), *drawing, scene, fit);
    if (!RenderMarkers(canvas, scene, fit, markerDepth, fontFile, &drawing->error)) return -2;
    if (caption != nullptr && caption[0] != 0) {
      const Rgb kCaptionColour = {0.15, 0.15, 0.15};
      const int kCaptionSize = 15;  // pixels to the em
      if (!PreviewText(fontFile, kCaptionSize, caption)
               .Draw(canvas, 12.0, 22.0, kCaptionColour, &drawing->error)) {
        return -2;
      }
    }
  } catch (const std::bad_alloc&) {
    drawing->error = "out of memory";
    return -2;
  }
  drawing->rendered = true;
  return 0;
}

int draw_get_png(DrawLibDrawing* drawing, std::string* png) {
  if (drawing == nullptr || png == nullptr || !drawing->rendered) return -1;
  png->clear();
  // Every pixel is opaque: the faces' pass paints the whole picture.
  const PixelCanvas& canvas = *drawing->canvas;
  return EncodeOpaquePng(canvas.pixels(), canvas.width(), canvas.height(), canvas.stride(), png)
             ? 0
             : -1;
}

const char* draw_error(const DrawLibDrawing* drawing) {
  return drawing != nullptr ? drawing->error.c_str() : "";
}

void draw_release_fonts() {
  Spare().Drop();
  ReleasePreviewFont();
}
