// GeometryLib: containers, connection points and matrices.
#include "ModelLib/GeometryLib.h"

#include <atomic>
#include <cstring>
#include <string>

#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PDebug.h"

namespace {

// Source name passed with every warning and every tracked allocation or release in this file.
const char kSource[] = "GeometryLib";
// Atomic so that geom_set_mode and the reads in Refuse and geom_get_mode may run on different
// threads without a data race.
std::atomic<int> g_mode{0};

// Refuses an invalid argument: false, with a warning in mode 1.
bool Refuse(const char* what, const char* function) {
  // Only mode 1 reports; mode 0 and any other value refuse quietly. The result is always false, so
  // callers can return it directly.
  if (g_mode.load() == 1) PDebug::Warning(std::string(what), kSource, 0, function);
  return false;
}

// Makes room for count more nodes; false when the total would pass
// kGeomMaxNodes or memory is short (the list is unchanged then).
bool Reserve(GeomList* list, int32_t count) {
  // Summed in 64 bits so that a count near the int32 limit cannot wrap before it is compared with
  // kGeomMaxNodes.
  const int64_t needed = static_cast<int64_t>(list->count) + count;
  if (needed > kGeomMaxNodes) return false;
  if (needed <= list->capacity) return true;
  // Growth starts at 64 and doubles: a list of capacity 0 needing 100 nodes goes 64, then 128.
  // Because needed is at most kGeomMaxNodes here, the cap never leaves the capacity below needed.
  int64_t capacity = list->capacity < 64 ? 64 : list->capacity;
  while (capacity < needed) capacity *= 2;
  if (capacity > kGeomMaxNodes) capacity = kGeomMaxNodes;
  // The list's fields change only after a non-null result, so a failed growth leaves nodes, count
  // and capacity as they were.
  void* grown = MT_Realloc(list->nodes, static_cast<std::size_t>(capacity) * sizeof(GeomNode),
                           kSource, __LINE__);
  if (grown == nullptr) return false;
  list->nodes = static_cast<GeomNode*>(grown);
  list->capacity = static_cast<int32_t>(capacity);
  return true;
}

// A connection node matches when its kind is the wanted part and its tag is the point number.
bool IsConnectionNode(const GeomNode& node, int kind, int number) {
  return node.kind == kind && node.tag == number;
}

}  // namespace

// Copies the 24 data bytes, which hold the three doubles of a vertex or connection vector.
void geom_node_get_vector(const GeomNode* node, double* out) {
  std::memcpy(out, &node->data, 3 * sizeof(double));
}

void geom_node_set_vector(GeomNode* node, const double* values) {
  std::memcpy(&node->data, values, 3 * sizeof(double));
}

void geom_set_mode(int mode) { g_mode.store(mode); }

int geom_get_mode() { return g_mode.load(); }

// Overwrites the fields without releasing anything; geom_list_free releases first and then calls
// this.
void geom_list_init(GeomList* list) {
  if (list == nullptr) {
    Refuse("geom_list_init: list == NULL", "geom_list_init");
    return;
  }
  list->nodes = nullptr;
  list->count = 0;
  list->capacity = 0;
}

void geom_list_free(GeomList* list) {
  if (list == nullptr) return;
  MT_Free(list->nodes, kSource, __LINE__);
  // Resetting after the release leaves the list empty and reusable, with capacity 0.
  geom_list_init(list);
}

int32_t geom_list_append(GeomList* list, const GeomNode* nodes, int32_t count) {
  // A count of 0 with null nodes is accepted and appends nothing.
  if (list == nullptr || count < 0 || (count > 0 && nodes == nullptr)) {
    Refuse("geom_list_append: bad argument", "geom_list_append");
    return -1;
  }
  if (!Reserve(list, count)) return -2;
  const int32_t first = list->count;
  // memcpy is reached only for a positive count, so a null nodes pointer is never passed to it.
  if (count > 0) std::memcpy(list->nodes + first, nodes, count * sizeof(GeomNode));
  list->count += count;
  // The index the first new node got: appending 3 nodes to a list of 10 returns 10.
  return first;
}

int geom_list_transform(GeomList* list, const double* matrix) {
  if (list == nullptr || matrix == nullptr) {
    Refuse("geom_list_transform: bad argument", "geom_list_transform");
    return -1;
  }
  for (int32_t i = 0; i < list->count; ++i) {
    GeomNode& node = list->nodes[i];
    double v[3];
    switch (node.kind) {
      case kGeomVertex:
      case kGeomConnectionPosition:
        geom_node_get_vector(&node, v);
        geom_transform_point(matrix, v, v);
        geom_node_set_vector(&node, v);
        break;
      case kGeomConnectionDirection:
      case kGeomConnectionNormal: {
        geom_node_get_vector(&node, v);
        double turned[3];
        for (int r = 0; r < 3; ++r) {
          // Directions and normals use the upper-left 3x3 block only, with no translation, no
          // division by w and no renormalising. A scaling matrix therefore changes their length.
          turned[r] = matrix[4 * r] * v[0] + matrix[4 * r + 1] * v[1] + matrix[4 * r + 2] * v[2];
        }
        geom_node_set_vector(&node, turned);
        break;
      }
      default:
        break;
    }
  }
  return 0;
}

int geom_list_copy(const GeomList* source, GeomList* target, int flags) {
  if (source == nullptr || target == nullptr || source == target || source->count < 0 ||
      (source->count > 0 && source->nodes == nullptr)) {
    Refuse("geom_list_copy: bad argument", "geom_list_copy");
    return -1;
  }
  // Built in a separate list so that the target is untouched on any failure; it is replaced only
  // at the end.
  GeomList copy;
  geom_list_init(&copy);
  const bool replace = (flags & kGeomCopyReplace) != 0;
  // The source's triangles index the source's own vertices, so appended ones move by the target's
  // old count. With a target of 10 nodes, the triangle (0, 1, 2) becomes (10, 11, 12).
  const int32_t shift = replace ? 0 : target->count;
  if (!replace && geom_list_append(&copy, target->nodes, target->count) < 0) {
    geom_list_free(&copy);
    return -2;
  }
  const int32_t first = geom_list_append(&copy, source->nodes, source->count);
  if (first < 0) {
    geom_list_free(&copy);
    return -2;
  }
  // Only the nodes just copied from the source are adjusted; the target's own triangles keep their
  // indices.
  for (int32_t i = first; i < copy.count; ++i) {
    GeomNode& node = copy.nodes[i];
    if (node.kind != kGeomTriangle) continue;
    for (int k = 0; k < 3; ++k) node.data.index[k] += shift;
  }
  // The target's old array is released, then the target takes over the copy's array, count and
  // capacity by plain struct assignment.
  geom_list_free(target);
  *target = copy;
  return 0;
}

int geom_find_connection(const GeomList* list, int number, double* position, double* direction,
                         double* normal, int16_t* kind, double* value1, double* value2,
                         double* value3) {
  if (list == nullptr || list->nodes == nullptr) return -1;
  // A point needs five consecutive nodes, so the loop stops where fewer than five remain. A list
  // of 5 nodes tries only i = 0. The first match wins.
  for (int32_t i = 0; i + 4 < list->count; ++i) {
    const GeomNode* node = list->nodes + i;
    if (!IsConnectionNode(node[0], kGeomConnectionHead, number) ||
        !IsConnectionNode(node[1], kGeomConnectionPosition, number) ||
        !IsConnectionNode(node[2], kGeomConnectionDirection, number) ||
        !IsConnectionNode(node[3], kGeomConnectionNormal, number) ||
        !IsConnectionNode(node[4], kGeomConnectionValues, number)) {
      continue;
    }
    // The connection kind is kept in the head node's first 16-bit word.
    if (kind != nullptr) *kind = node[0].data.word[0];
    if (position != nullptr) geom_node_get_vector(&node[1], position);
    if (direction != nullptr) geom_node_get_vector(&node[2], direction);
    if (normal != nullptr) geom_node_get_vector(&node[3], normal);
    double values[3];
    geom_node_get_vector(&node[4], values);
    if (value1 != nullptr) *value1 = values[0];
    if (value2 != nullptr) *value2 = values[1];
    if (value3 != nullptr) *value3 = values[2];
    return 0;
  }
  return -1;
}

void geom_matrix_identity(double* matrix) {
  if (matrix == nullptr) return;
  // Indices 0, 5, 10 and 15 (i % 5 == 0) are the diagonal of a row-major 4x4 matrix.
  for (int i = 0; i < 16; ++i) matrix[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void geom_matrix_copy(double* target, const double* source) {
  if (target == nullptr || source == nullptr || target == source) return;
  std::memmove(target, source, 16 * sizeof(double));
}

void geom_matrix_multiply(const double* first, const double* second, double* result) {
  if (first == nullptr || second == nullptr || result == nullptr) return;
  // The product is built in a local array so that result may be the same array as first or second.
  double product[16];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += first[4 * r + k] * second[4 * k + c];
      product[4 * r + c] = sum;
    }
  }
  std::memcpy(result, product, sizeof(product));
}

void geom_transform_point(const double* matrix, const double* p, double* out) {
  double q[4];
  for (int r = 0; r < 4; ++r) {
    q[r] = matrix[4 * r] * p[0] + matrix[4 * r + 1] * p[1] + matrix[4 * r + 2] * p[2] +
           matrix[4 * r + 3];
  }
  // A projective last row divides; the affine matrices of the system leave
  // w at 1.
  const double w = (q[3] != 0.0) ? q[3] : 1.0;
  // q is complete before out is written, so out may be the same array as p.
  for (int r = 0; r < 3; ++r) out[r] = q[r] / w;
}
