// The triangle mesh of an export's geometry: the vertex and triangle nodes of
// the node array in gm_model (layout in ModelLib/GeometryLib.h), with the
// connection points left out (the export lists them as Connection elements).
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

}  // namespace output

#endif  // KORRIN_OUTPUTLIB_EXPORTMESH_H_
