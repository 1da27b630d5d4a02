// DrawLib: the shaded isometric view of model geometry with Cairo.
#include "ModelLib/DrawLib.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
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
const double kPalette[][3] = {{0.78, 0.80, 0.83}, {0.55, 0.68, 0.82}, {0.80, 0.74, 0.60},
                              {0.62, 0.78, 0.66}, {0.74, 0.66, 0.80}, {0.85, 0.70, 0.62}};

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

struct Face {
  double depth;  // towards the eye: larger is nearer
  double x[3];
  double y[3];
  double shade;
  int tag;
};

struct Marker {
  int number;
  double x, y;    // the point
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
      face.depth = 0.0;
      for (int k = 0; k < 3; ++k) {
        face.x[k] = Dot(p[k], kRight);
        face.y[k] = Dot(p[k], kUp);
        face.depth += Dot(p[k], kEye) / 3.0;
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

void Render(cairo_t* cr, const DrawLibDrawing& drawing, Scene& scene, const char* caption) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  const double margin = std::max(24.0, 0.08 * std::min(drawing.width, drawing.height));
  const double spanX = std::max(scene.maxX - scene.minX, 1e-6);
  const double spanY = std::max(scene.maxY - scene.minY, 1e-6);
  const double scale = std::min((drawing.width - 2 * margin) / spanX,
                                (drawing.height - 2 * margin) / spanY);
  const double offsetX = drawing.width / 2.0 - scale * (scene.minX + scene.maxX) / 2.0;
  const double offsetY = drawing.height / 2.0 + scale * (scene.minY + scene.maxY) / 2.0;
  auto pageX = [&](double x) { return offsetX + scale * x; };
  auto pageY = [&](double y) { return offsetY - scale * y; };

  // Far faces first, so that near ones paint over them.
  std::stable_sort(scene.faces.begin(), scene.faces.end(),
                   [](const Face& a, const Face& b) { return a.depth < b.depth; });
  cairo_set_line_width(cr, 0.8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const int colours = static_cast<int>(sizeof(kPalette) / sizeof(kPalette[0]));
  for (const Face& face : scene.faces) {
    const double* base = kPalette[((face.tag > 0 ? face.tag : 1) - 1) % colours];
    cairo_set_source_rgb(cr, base[0] * face.shade, base[1] * face.shade, base[2] * face.shade);
    cairo_move_to(cr, pageX(face.x[0]), pageY(face.y[0]));
    cairo_line_to(cr, pageX(face.x[1]), pageY(face.y[1]));
    cairo_line_to(cr, pageX(face.x[2]), pageY(face.y[2]));
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);  // the same colour closes the seams between triangles
  }

  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 13.0);
  for (const Marker& marker : scene.markers) {
    const double x = pageX(marker.x);
    const double y = pageY(marker.y);
    const double arrow = 28.0;
    cairo_set_source_rgb(cr, 0.80, 0.10, 0.10);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + arrow * marker.dx, y - arrow * marker.dy);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 4.5, 0, 2 * M_PI);
    cairo_fill(cr);
    const std::string label = std::to_string(marker.number);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    // The number sits beyond the arrow's tip, or beside a point without one.
    double tx = x + (arrow + 8.0) * marker.dx;
    double ty = y - (arrow + 8.0) * marker.dy;
    if (marker.dx == 0.0 && marker.dy == 0.0) tx += 10.0;
    tx -= extents.width / 2.0;
    ty += extents.height / 2.0;
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_rectangle(cr, tx - 2, ty - extents.height - 2, extents.width + 4, extents.height + 4);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.65, 0.05, 0.05);
    cairo_move_to(cr, tx, ty);
    cairo_show_text(cr, label.c_str());
  }

  if (caption != nullptr && caption[0] != 0) {
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_set_font_size(cr, 15.0);
    cairo_move_to(cr, 12.0, 22.0);
    cairo_show_text(cr, caption);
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
  cairo_t* cr = cairo_create(drawing->surface);
  Render(cr, *drawing, scene, caption);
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
