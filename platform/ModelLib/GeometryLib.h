// GeometryLib: geometry containers of 28-byte nodes, connection points and
// 4x4 matrices. The node layout below is a binary format: the export copies
// node arrays byte for byte into its file, so it is the same in 32-bit and
// 64-bit builds (a compile-time check asserts it in both).
//
// A container holds a triangle mesh and the connection points of a product
// model as one array of nodes:
//
//   offset size  field
//   0      2     kind   (GeomNodeKind)
//   2      2     tag    vertex, triangle: number of the solid that made it
//                       (1 = the model's first solid); connection nodes:
//                       the point number (201 to 217)
//   4      24    data   vertex: x, y, z (three doubles, mm);
//                       triangle: three int32 indices of vertex nodes of the
//                       same container, counter-clockwise seen from outside,
//                       then 12 zero bytes;
//                       connection head: int16 connection kind, 22 zero bytes;
//                       position, direction, normal, values: three doubles
//
// Integers and doubles are little-endian; a node has no padding. A connection
// point is five consecutive nodes with its number as tag: head, position,
// direction, normal and values.
//
// Matrices are 16 doubles, row-major (row r, column c at index 4r + c), and
// act on column vectors: a point p becomes M p, with the translation in the
// fourth column.
#ifndef KORRIN_MODELLIB_GEOMETRYLIB_H_
#define KORRIN_MODELLIB_GEOMETRYLIB_H_

#include <cstdint>

enum GeomNodeKind : int16_t {
  kGeomVertex = 1,
  kGeomTriangle = 2,
  kGeomConnectionHead = 3,
  kGeomConnectionPosition = 4,
  kGeomConnectionDirection = 5,
  kGeomConnectionNormal = 6,
  kGeomConnectionValues = 7,
};

#pragma pack(push, 4)
struct GeomNode {
  int16_t kind;
  int16_t tag;
  union {
    double vector[3];
    int32_t index[6];     // triangle: index[0..2]; index[3..5] zero
    int16_t word[12];     // connection head: word[0] = connection kind
  } data;
};
#pragma pack(pop)

// A node's three doubles read and written by value: nodes sit at 4-byte
// boundaries, so their doubles are never used through a double*.
void geom_node_get_vector(const GeomNode* node, double* out);
void geom_node_set_vector(GeomNode* node, const double* values);

// The container: three 32-bit words in a 32-bit build (node array, node
// count, a word private to GeometryLib). Its owner zeroes it before
// geom_list_init. The node array is allocated by GeometryLib (tracked
// allocation) and released by geom_list_free.
struct GeomList {
  GeomNode* nodes;
  int32_t count;
  int32_t capacity;  // private: nodes allocated
};

// Geometry work mode. 0 (the default, set by the library at construction and
// before model geometry work): invalid arguments are refused quietly. 1: they
// are also reported as warnings.
void geom_set_mode(int mode);
int geom_get_mode();

// An empty container. Accepts a zeroed container or one already empty.
void geom_list_init(GeomList* list);
// Releases the nodes; the container is empty afterwards. Null is accepted.
void geom_list_free(GeomList* list);
// Transforms every node by matrix: vertices and connection positions as
// points (with the translation), directions and normals by the upper-left
// 3x3 block; triangles, heads and values are unchanged. 0, or -1 for a null
// argument.
int geom_list_transform(GeomList* list, const double* matrix);
// Copies the nodes of source into target. flags 4 (kGeomCopyReplace): the
// target's nodes are replaced; otherwise they are appended, with the copied
// triangles' vertex indices moved along. 0, or negative: -1 bad argument,
// -2 out of memory or too many nodes (the target is left unchanged).
const int kGeomCopyReplace = 4;
int geom_list_copy(const GeomList* source, GeomList* target, int flags);

// Appends nodes; the index of the first appended node, or -1 (bad argument),
// -2 (out of memory or more than kGeomMaxNodes nodes).
const int32_t kGeomMaxNodes = 1 << 22;
int32_t geom_list_append(GeomList* list, const GeomNode* nodes, int32_t count);

// Connection point number of the container: position, direction, normal
// (three doubles each), its kind and its three values. Every output may be
// null. 0 when found, -1 when the container has no such point.
int geom_find_connection(const GeomList* list, int number, double* position, double* direction,
                         double* normal, int16_t* kind, double* value1, double* value2,
                         double* value3);

// Matrices.
void geom_matrix_identity(double* matrix);
void geom_matrix_copy(double* target, const double* source);
// result = first x second (row by column); result may be first or second.
void geom_matrix_multiply(const double* first, const double* second, double* result);
// A point p (three doubles) transformed by matrix, into out (may be p).
void geom_transform_point(const double* matrix, const double* p, double* out);

#endif  // KORRIN_MODELLIB_GEOMETRYLIB_H_
