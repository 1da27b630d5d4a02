// The triangle mesh and the connection points of an export's geometry: the
// node array in gm_model (layout in ModelLib/GeometryLib.h), read without
// regard to the machine's byte order.
#ifndef KORRIN_OUTPUTLIB_EXPORTMESH_H_
#define KORRIN_OUTPUTLIB_EXPORTMESH_H_

#include <cstdint>
#include <string>
#include <vector>

namespace output {

struct Mesh {
  std::vector<double> points;      // x, y, z of each vertex in turn (mm)
  std::vector<int32_t> triangles;  // three 0-based indices into the vertices each
};

// Reads the mesh from nodes, an array of 28-byte nodes. False with *error
// when the array is not whole nodes or a triangle names a node that is not a
// vertex.
bool ReadMesh(const std::string& nodes, Mesh* mesh, std::string* error);

// One connection point of the node array: five consecutive nodes (head,
// position, direction, normal, values) tagged with the point's number.
struct ConnectionPoint {
  int number = 0;                   // 201 to 217
  int kind = 0;                     // the head's connection kind
  double position[3] = {0, 0, 0};   // mm
  double direction[3] = {0, 0, 0};  // the way the connection faces
  double normal[3] = {0, 0, 0};
  double values[3] = {0, 0, 0};  // the model's sizes of the point (mm)
};

// The connection points of nodes in node order. False with *error when the
// array is not whole nodes; a head without its four nodes is no point.
bool ReadConnectionPoints(const std::string& nodes, std::vector<ConnectionPoint>* points,
                          std::string* error);

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_EXPORTMESH_H_
