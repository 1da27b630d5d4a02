// DrawLib: the shaded isometric view of model geometry, drawn by its own
// rasteriser (FaceRaster) into a PixelCanvas, with the text through
// PreviewText.
#include "ModelLib/DrawLib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "ModelLib/DrawLibInternal.h"
#include "ModelLib/FaceRaster.h"
#include "ModelLib/PixelCanvas.h"
#include "ModelLib/PreviewGlyphs.h"
#include "ModelLib/PreviewText.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PngEncoder.h"

struct DrawLibDrawing {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool rendered = false;  // png holds the picture of the last draw_geometry
  std::string png;
  std::string error;  // why the last draw_geometry failed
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
const double kPalette[][3] = {
    {0.82, 0.84, 0.87}, {0.70, 0.76, 0.84}, {0.86, 0.86, 0.82}, {0.74, 0.80, 0.80}};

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
  fit.scale = std::max(
      1e-9, std::min((drawing.width - 2 * margin) / spanX, (drawing.height - 2 * margin) / spanY));
  fit.offsetX = drawing.width / 2.0 - fit.scale * (scene.minX + scene.maxX) / 2.0;
  fit.offsetY = drawing.height / 2.0 + fit.scale * (scene.minY + scene.maxY) / 2.0;
  return fit;
}

// Rows of the picture drawn at a time: the faces, then the markers and the
// text cut to them, then handed to the PNG encoder.
const int kBandRows = 8;

// The faces in pixel coordinates with their colours.
std::vector<RasterFace> FacesOnPage(const Scene& scene, const PageFit& fit) {
  const int colours = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
  std::vector<RasterFace> faces;
  faces.reserve(scene.faces.size());
  for (const Face& face : scene.faces) {
    RasterFace f;
    for (int k = 0; k < 3; ++k) {
      f.x[k] = fit.X(face.x[k]);
      f.y[k] = fit.Y(face.y[k]);
      f.z[k] = face.z[k];
    }
    const double* base = kPalette[((face.tag > 0 ? face.tag : 1) - 1) % colours];
    for (int c = 0; c < 3; ++c) f.colour[c] = static_cast<float>(base[c] * face.shade);
    faces.push_back(f);
  }
  return faces;
}

// A text placed on the picture with its baseline starting at (x, y),
// drawn only into the bands its glyphs may reach.
struct PlacedText {
  PreviewText text;
  int size;
  double x = 0.0, y = 0.0;
  PlacedText(const char* fontFile, int textSize, const std::string& utf8)
      : text(fontFile, textSize, utf8), size(textSize) {}
  // Draws the text into the canvas's band in colour; false with the reason
  // in *error when its font cannot be loaded.
  bool DrawInto(PixelCanvas* canvas, const Rgb& colour, std::string* error) const {
    // Glyphs reach at most an em above the baseline and half an em below;
    // a size's worth more on each side spares a measurement.
    const int top = static_cast<int>(std::floor(y)) - 2 * size;
    const int bottom = static_cast<int>(std::ceil(y)) + size;
    if (bottom < canvas->bandTop() || top >= canvas->bandBottom()) return true;
    return text.Draw(canvas, x, y, colour, error);
  }
};

// A connection point as drawn: a dot and an arrow along the point's
// direction, with its number beyond the arrow on a light box. A point
// behind the model is drawn as a ring with a dashed arrow.
struct MarkerShape {
  double x, y;        // the point
  double endX, endY;  // the arrow's end
  bool hidden;
  double boxLeft, boxTop, boxWidth, boxHeight;  // the number's box
  PlacedText number;
};

const double kArrow = 30.0;  // pixels

// The markers laid out once for all bands, with their numbers measured.
// False with the reason in *error when the numbers' font cannot be loaded.
bool LayOutMarkers(const Scene& scene, const PageFit& fit, const std::vector<double>& markerDepth,
                   const char* fontFile, std::vector<MarkerShape>* shapes, std::string* error) {
  for (std::size_t m = 0; m < scene.markers.size(); ++m) {
    const Marker& marker = scene.markers[m];
    const double x = fit.X(marker.x);
    const double y = fit.Y(marker.y);
    const bool hidden =
        markerDepth[m] > marker.z + 1e-3 * (1.0 + std::fabs(marker.z)) + 2.0 / fit.scale;
    double tx = x + (kArrow + 12.0) * marker.dx;
    double ty = y - (kArrow + 12.0) * marker.dy;
    if (marker.dx == 0.0 && marker.dy == 0.0) tx += 14.0;
    PlacedText number(fontFile, kPreviewNumberSize, std::to_string(marker.number));
    TextExtents extents;
    if (!number.text.Measure(&extents, error)) return false;
    number.x = tx - extents.width / 2.0;
    number.y = ty + extents.height / 2.0;
    shapes->push_back(MarkerShape{x, y, x + kArrow * marker.dx, y - kArrow * marker.dy, hidden,
                                  number.x - 2, number.y - extents.height - 2, extents.width + 4,
                                  extents.height + 4, number});
  }
  return true;
}

// Draws the markers into the canvas's band. False with the reason in
// *error when the numbers' font cannot be loaded.
bool DrawMarkers(const std::vector<MarkerShape>& shapes, PixelCanvas* canvas, std::string* error) {
  const Rgb kMarkerColour = {0.80, 0.10, 0.10};
  const Rgb kNumberColour = {0.65, 0.05, 0.05};
  const Rgb kWhite = {1.0, 1.0, 1.0};
  for (const MarkerShape& shape : shapes) {
    canvas->StrokeLine(shape.x, shape.y, shape.endX, shape.endY, 2.0, kMarkerColour,
                       shape.hidden ? 4.0 : 0.0, shape.hidden ? 3.0 : 0.0);
    if (shape.hidden) {
      canvas->StrokeCircle(shape.x, shape.y, 4.5, 1.5, kMarkerColour);
    } else {
      canvas->FillCircle(shape.x, shape.y, 4.5, kMarkerColour);
    }
    canvas->FillRectangle(shape.boxLeft, shape.boxTop, shape.boxWidth, shape.boxHeight, kWhite,
                          0.85);
    if (!shape.number.DrawInto(canvas, kNumberColour, error)) return false;
  }
  return true;
}

// Draws the picture band by band into canvas and encodes it as PNG into
// *png: the faces, the markers over them and the caption at the top left.
// 0, or -2 with the reason in *error when the font cannot be loaded. May
// throw std::bad_alloc.
int DrawPicture(const DrawLibDrawing& drawing, const Scene& scene, const char* caption,
                const char* fontFile, PixelCanvas* canvas, std::string* png, std::string* error) {
  const PageFit fit = FitToPage(drawing, scene);
  FaceRaster raster(FacesOnPage(scene, fit), drawing.width, drawing.height);
  std::vector<DepthProbe> probes;
  for (const Marker& marker : scene.markers) {
    probes.push_back({static_cast<int>(fit.X(marker.x)), static_cast<int>(fit.Y(marker.y))});
  }
  std::vector<MarkerShape> markers;
  if (!LayOutMarkers(scene, fit, raster.ProbeDepths(probes), fontFile, &markers, error)) {
    return -2;
  }
  const Rgb kCaptionColour = {0.15, 0.15, 0.15};
  const bool captioned = caption != nullptr && caption[0] != 0;
  PlacedText captionText(fontFile, kPreviewCaptionSize, captioned ? caption : "");
  captionText.x = 12.0;
  captionText.y = 22.0;
  PngRowEncoder encoder(drawing.width, drawing.height);
  // Room for a drawing's PNG at once, rather than growing it by copies;
  // only the part it fills is ever touched.
  png->reserve(png->size() + static_cast<std::size_t>(drawing.width) * drawing.height / 8);
  for (int top = 0; top < drawing.height; top += canvas->bandRows()) {
    canvas->MoveBand(top);
    const int rows = canvas->bandBottom() - canvas->bandTop();
    raster.DrawRows(rows, canvas->pixels(), canvas->stride());
    if (!DrawMarkers(markers, canvas, error)) return -2;
    if (captioned && !captionText.DrawInto(canvas, kCaptionColour, error)) return -2;
    for (int row = 0; row < rows; ++row) {
      encoder.AddRow(canvas->pixels() + static_cast<std::size_t>(row) * canvas->stride());
    }
  }
  return encoder.Finish(png) ? 0 : -2;
}

// The canvas of the last picture drawn on this thread, kept for the next
// picture of its size: a program draws its previews at one size.
class SpareCanvas {
 public:
  ~SpareCanvas() { Drop(); }
  // The spare canvas when it is of this size (the caller owns it then),
  // otherwise null.
  PixelCanvas* Take(int width, int height) {
    if (canvas_ == nullptr || canvas_->width() != width || canvas_->height() != height) {
      return nullptr;
    }
    canvas_->MoveBand(0);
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
  // The picture counts as drawn only when its text is too.
  drawing->rendered = false;
  drawing->png.clear();
  PixelCanvas* canvas = Spare().Take(drawing->width, drawing->height);
  if (canvas == nullptr) canvas = PixelCanvas::Create(drawing->width, drawing->height, kBandRows);
  if (canvas == nullptr) {
    drawing->error = "out of memory";
    return -2;
  }
  int result = 0;
  try {
    result =
        DrawPicture(*drawing, scene, caption, fontFile, canvas, &drawing->png, &drawing->error);
  } catch (const std::bad_alloc&) {
    drawing->error = "out of memory";
    result = -2;
  }
  Spare().Keep(canvas);
  if (result != 0) {
    drawing->png.clear();
    return result;
  }
  drawing->rendered = true;
  return 0;
}

int draw_get_png(DrawLibDrawing* drawing, std::string* png) {
  if (drawing == nullptr || png == nullptr || !drawing->rendered) return -1;
  try {
    *png = drawing->png;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return 0;
}

const char* draw_error(const DrawLibDrawing* drawing) {
  return drawing != nullptr ? drawing->error.c_str() : "";
}

void draw_release_fonts() {
  Spare().Drop();
  ReleasePreviewFont();
}
