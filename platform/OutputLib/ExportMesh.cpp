/*
 * Reads the geometry's node array as 28-byte records, each with a kind tag at byte 0, a number tag
 * at byte 2 and data from byte 4. ReadMesh turns vertex nodes into points and triangle nodes,
 * which name vertex nodes by node index, into 0-based vertex triples. ReadConnectionPoints looks
 * for runs of five nodes with the connection kinds in order and one shared number.
 */
#include "OutputLib/ExportMesh.h"

#include <cstring>

#include "ModelLib/GeometryLib.h"

namespace output {

namespace {

const std::size_t kNodeBytes = 28;
// A vertex's data is three doubles at bytes 4, 12 and 20, which fills the 28 bytes; a triangle's
// is three int32 node indices at 4, 8 and 12.
const std::size_t kDataOffset = 4;

// Little-endian integers and doubles of the node bytes, whatever the
// machine's own order.
uint64_t LittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  // Reads from the last byte down, so {0x01, 0x02} with count 2 gives 0x0201.
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

int16_t Int16At(const unsigned char* bytes) { return static_cast<int16_t>(LittleEndian(bytes, 2)); }

int32_t Int32At(const unsigned char* bytes) { return static_cast<int32_t>(LittleEndian(bytes, 4)); }

double DoubleAt(const unsigned char* bytes) {
  const uint64_t bits = LittleEndian(bytes, 8);
  double value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

}  // namespace

bool ReadMesh(const std::string& nodes, Mesh* mesh, std::string* error) {
  *mesh = Mesh();
  if (nodes.size() % kNodeBytes != 0) {
    *error = "the geometry is not a whole number of nodes";
    return false;
  }
  const std::size_t count = nodes.size() / kNodeBytes;
  const auto* base = reinterpret_cast<const unsigned char*>(nodes.data());
  // Vertex number of each node; -1 for nodes that are not vertices.
  std::vector<int32_t> vertexOf(count, -1);
  int32_t vertices = 0;
  // The first pass numbers the vertices in node order, so a triangle may name a vertex that comes
  // after it in the array.
  for (std::size_t n = 0; n < count; ++n) {
    const unsigned char* node = base + n * kNodeBytes;
    if (Int16At(node) != kGeomVertex) continue;
    vertexOf[n] = vertices++;
    for (int axis = 0; axis < 3; ++axis) {
      mesh->points.push_back(DoubleAt(node + kDataOffset + 8 * axis));
    }
  }
  for (std::size_t n = 0; n < count; ++n) {
    const unsigned char* node = base + n * kNodeBytes;
    if (Int16At(node) != kGeomTriangle) continue;
    for (int corner = 0; corner < 3; ++corner) {
      const int32_t index = Int32At(node + kDataOffset + 4 * corner);
      // The index is a node index; it is checked for range and for being a vertex node before it
      // is mapped to its vertex number.
      if (index < 0 || static_cast<std::size_t>(index) >= count || vertexOf[index] < 0) {
        *error = "triangle node " + std::to_string(n) + " names node " + std::to_string(index) +
                 ", which is not a vertex";
        return false;
      }
      mesh->triangles.push_back(vertexOf[index]);
    }
  }
  return true;
}

bool ReadConnectionPoints(const std::string& nodes, std::vector<ConnectionPoint>* points,
                          std::string* error) {
  points->clear();
  if (nodes.size() % kNodeBytes != 0) {
    *error = "the geometry is not a whole number of nodes";
    return false;
  }
  const std::size_t count = nodes.size() / kNodeBytes;
  const auto* base = reinterpret_cast<const unsigned char*>(nodes.data());
  const int16_t kinds[5] = {kGeomConnectionHead, kGeomConnectionPosition, kGeomConnectionDirection,
                            kGeomConnectionNormal, kGeomConnectionValues};
  // n + 4 < count makes sure all five nodes exist; fewer than five nodes give no points and true.
  for (std::size_t n = 0; n + 4 < count; ++n) {
    const unsigned char* node = base + n * kNodeBytes;
    const int16_t number = Int16At(node + 2);
    bool whole = true;
    for (int k = 0; k < 5; ++k) {
      const unsigned char* part = node + k * kNodeBytes;
      // A run only counts when each of its five nodes has the expected kind and the same number
      // tag as the head.
      whole = whole && Int16At(part) == kinds[k] && Int16At(part + 2) == number;
    }
    if (!whole) continue;
    ConnectionPoint point;
    point.number = number;
    point.kind = Int16At(node + kDataOffset);
    double* vectors[4] = {point.position, point.direction, point.normal, point.values};
    for (int k = 0; k < 4; ++k) {
      const unsigned char* part = node + (k + 1) * kNodeBytes + kDataOffset;
      for (int axis = 0; axis < 3; ++axis) vectors[k][axis] = DoubleAt(part + 8 * axis);
    }
    points->push_back(point);
    // Together with the loop's ++n this skips the whole five-node run; after a run that fails, the
    // search moves on by one node.
    n += 4;
  }
  return true;
}

}  // namespace output
