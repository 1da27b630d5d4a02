// DrawLib: the shaded isometric view of model geometry with Cairo.
#include "ModelLib/DrawLib.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "UtilityLib/MemoryTracking.h"

struct DrawLibDrawing {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  cairo_surface_t* surface = nullptr;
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
// edges. Returns the depth buffer at pixel resolution (nearest sample) for
// the markers' visibility.
const int kSamples = 3;

std::vector<double> RenderFaces(unsigned char* pixels, int stride, const DrawLibDrawing& drawing,
                                const Scene& scene, const PageFit& fit) {
  const int w = drawing.width * kSamples;
  const int h = drawing.height * kSamples;
  std::vector<double> depth(static_cast<std::size_t>(w) * h, -1e300);
  std::vector<float> colour(static_cast<std::size_t>(w) * h * 3, 1.0f);
  const int colours = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
  for (const Face& face : scene.faces) {
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = fit.X(face.x[k]) * kSamples;
      y[k] = fit.Y(face.y[k]) * kSamples;
    }
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (std::fabs(area) < 1e-12) continue;
    const double* base = kPalette[((face.tag > 0 ? face.tag : 1) - 1) % colours];
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const double sx = px + 0.5;
        const double sy = py + 0.5;
        // Barycentric weights; a sample inside has all three of one sign.
        const double w0 = ((x[1] - sx) * (y[2] - sy) - (x[2] - sx) * (y[1] - sy)) / area;
        const double w1 = ((x[2] - sx) * (y[0] - sy) - (x[0] - sx) * (y[2] - sy)) / area;
        const double w2 = 1.0 - w0 - w1;
        if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9) continue;
        const double d = w0 * face.z[0] + w1 * face.z[1] + w2 * face.z[2];
        const std::size_t at = static_cast<std::size_t>(py) * w + px;
        if (d <= depth[at]) continue;
        depth[at] = d;
        for (int c = 0; c < 3; ++c) colour[at * 3 + c] = static_cast<float>(base[c] * face.shade);
      }
    }
  }
  std::vector<double> pixelDepth(static_cast<std::size_t>(drawing.width) * drawing.height);
  for (int py = 0; py < drawing.height; ++py) {
    uint32_t* row = reinterpret_cast<uint32_t*>(pixels + static_cast<std::size_t>(py) * stride);
    for (int px = 0; px < drawing.width; ++px) {
      double sum[3] = {0, 0, 0};
      double nearest = -1e300;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const std::size_t at =
              static_cast<std::size_t>(py * kSamples + sy) * w + (px * kSamples + sx);
          for (int c = 0; c < 3; ++c) sum[c] += colour[at * 3 + c];
          nearest = std::max(nearest, depth[at]);
        }
      }
      uint32_t argb = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const double v = std::min(1.0, std::max(0.0, sum[c] / (kSamples * kSamples)));
        argb |= static_cast<uint32_t>(std::lround(v * 255.0)) << (16 - 8 * c);
      }
      row[px] = argb;
      pixelDepth[static_cast<std::size_t>(py) * drawing.width + px] = nearest;
    }
  }
  return pixelDepth;
}

// The connection points over the picture: a dot and an arrow along the
// point's direction, with its number beyond the arrow. A point behind the
// model is drawn as a hollow dot with a dashed arrow.
void RenderMarkers(cairo_t* cr, const DrawLibDrawing& drawing, const Scene& scene,
                   const PageFit& fit, const std::vector<double>& pixelDepth) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13.0);
  for (const Marker& marker : scene.markers) {
    const double x = fit.X(marker.x);
    const double y = fit.Y(marker.y);
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    bool hidden = false;
    if (px >= 0 && py >= 0 && px < drawing.width && py < drawing.height) {
      const double nearest = pixelDepth[static_cast<std::size_t>(py) * drawing.width + px];
      hidden = nearest > marker.z + 1e-3 * (1.0 + std::fabs(marker.z)) + 2.0 / fit.scale;
    }
    const double arrow = 30.0;
    cairo_set_source_rgb(cr, 0.80, 0.10, 0.10);
    cairo_set_line_width(cr, 2.0);
    if (hidden) {
      const double dashes[] = {4.0, 3.0};
      cairo_set_dash(cr, dashes, 2, 0.0);
    }
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + arrow * marker.dx, y - arrow * marker.dy);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
    if (hidden) {
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
    const std::string label = std::to_string(marker.number);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    double tx = x + (arrow + 12.0) * marker.dx;
    double ty = y - (arrow + 12.0) * marker.dy;
    if (marker.dx == 0.0 && marker.dy == 0.0) tx += 14.0;
    tx -= extents.width / 2.0;
    ty += extents.height / 2.0;
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.85);
    cairo_rectangle(cr, tx - 2, ty - extents.height - 2, extents.width + 4, extents.height + 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.65, 0.05, 0.05);
    cairo_move_to(cr, tx, ty);
    cairo_show_text(cr, label.c_str());
  }
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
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
  if (drawing->surface != nullptr) cairo_surface_destroy(drawing->surface);
  drawing->~DrawLibDrawing();
  MT_Free(drawing, kSource, __LINE__);
}

int draw_geometry(DrawLibDrawing* drawing, const GeomList* geometry, const char* caption) {
  if (drawing == nullptr || geometry == nullptr || drawing->width == 0 || drawing->height == 0 ||
      geometry->count < 0 || (geometry->count > 0 && geometry->nodes == nullptr)) {
    return -1;
  }
  Scene scene;
  try {
    scene = Project(*geometry);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  if (scene.faces.empty() && scene.markers.empty()) return -1;
  if (drawing->surface == nullptr) {
    drawing->surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, drawing->width, drawing->height);
  }
  if (cairo_surface_status(drawing->surface) != CAIRO_STATUS_SUCCESS) return -2;
  const PageFit fit = FitToPage(*drawing, scene);
  std::vector<double> pixelDepth;
  try {
    cairo_surface_flush(drawing->surface);
    pixelDepth = RenderFaces(cairo_image_surface_get_data(drawing->surface),
                             cairo_image_surface_get_stride(drawing->surface), *drawing, scene,
                             fit);
    cairo_surface_mark_dirty(drawing->surface);
  } catch (const std::bad_alloc&) {
    return -2;
  }
  cairo_t* cr = cairo_create(drawing->surface);
  RenderMarkers(cr, *drawing, scene, fit, pixelDepth);
  if (caption != nullptr && caption[0] != 0) {
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_set_font_size(cr, 15.0);
    cairo_move_to(cr, 12.0, 22.0);
    cairo_show_text(cr, caption);
  }
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  return status == CAIRO_STATUS_SUCCESS ? 0 : -2;
}

int draw_get_png(DrawLibDrawing* drawing, std::string* png) {
  if (drawing == nullptr || png == nullptr || drawing->surface == nullptr) return -1;
  png->clear();
  cairo_surface_flush(drawing->surface);
  if (cairo_surface_write_to_png_stream(drawing->surface, AppendBytes, png) !=
      CAIRO_STATUS_SUCCESS) {
    png->clear();
    return -1;
  }
  return 0;
}

void draw_release_fonts() {
  cairo_debug_reset_static_data();
  FcFini();
}
