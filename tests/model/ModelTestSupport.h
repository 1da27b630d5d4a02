// Small owners and measures of models and geometry for the model tests.
// Header only.
#ifndef KORRIN_TESTS_MODEL_MODELTESTSUPPORT_H_
#define KORRIN_TESTS_MODEL_MODELTESTSUPPORT_H_

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "ModelLib/GeometryLib.h"
#include "ModelLib/ModelLib.h"
#include "support/TestEnvironment.h"

namespace korrin_test {

// A model made from text, released with model_free.
class ModelHandle {
 public:
  explicit ModelHandle(const std::string& text) {
    int16_t status = 0;
    model_ = model_create(0, text.data(), static_cast<int32_t>(text.size()), &status);
  }
  ~ModelHandle() { model_free(model_); }
  ModelHandle(const ModelHandle&) = delete;
  ModelHandle& operator=(const ModelHandle&) = delete;
  explicit operator bool() const { return model_ != nullptr; }
  QModel* get() const { return model_; }

 private:
  QModel* model_;
};

// A container released with geom_list_free.
struct Geometry {
  Geometry() { geom_list_init(&list); }
  ~Geometry() { geom_list_free(&list); }
  Geometry(const Geometry&) = delete;
  Geometry& operator=(const Geometry&) = delete;
  GeomList list;
};

struct Box3 {
  std::array<double, 3> low{{1e300, 1e300, 1e300}};
  std::array<double, 3> high{{-1e300, -1e300, -1e300}};
};

// The bounding box of the vertices.
inline Box3 Bounds(const GeomList& list) {
  Box3 box;
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.nodes[i].kind != kGeomVertex) continue;
    double v[3];
    geom_node_get_vector(&list.nodes[i], v);
    for (int k = 0; k < 3; ++k) {
      box.low[k] = std::min(box.low[k], v[k]);
      box.high[k] = std::max(box.high[k], v[k]);
    }
  }
  return box;
}

// The volume the triangles enclose, by the divergence theorem: positive and
// equal to the solid's volume only when every triangle is wound
// counter-clockwise seen from outside and the surface is closed.
inline double SignedVolume(const GeomList& list) {
  double volume = 0.0;
  for (int32_t i = 0; i < list.count; ++i) {
    const GeomNode& node = list.nodes[i];
    if (node.kind != kGeomTriangle) continue;
    double p[3][3];
    for (int k = 0; k < 3; ++k) geom_node_get_vector(&list.nodes[node.data.index[k]], p[k]);
    volume += (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
               p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
               p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
              6.0;
  }
  return volume;
}

// The position of connection point number; all NaN when it is missing.
inline std::array<double, 3> PointPosition(const GeomList& list, int number) {
  const double missing = std::numeric_limits<double>::quiet_NaN();
  std::array<double, 3> p{{missing, missing, missing}};
  double position[3];
  if (geom_find_connection(&list, number, position, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr) == 0) {
    p = {{position[0], position[1], position[2]}};
  }
  return p;
}

// A demo model text of data/products/models.
inline std::string DemoModelText(const std::string& fileName) {
  return ReadFile(std::string(KORRIN_SOURCE_DIR) + "/data/products/models/" + fileName);
}

}  // namespace korrin_test

#endif  // KORRIN_TESTS_MODEL_MODELTESTSUPPORT_H_
