/*
 * Writes a binary glTF (GLB) file of one product from a read export document. The mesh nodes are
 * flattened into face-normal vertices in metres with Y up. The product becomes node 0 with the
 * mesh, and each connection becomes a child node named after the geometry's matching connection
 * point, placed and turned by its position, direction and normal, with its side, shape, size and
 * flow in extras. The JSON and binary parts are then framed as the GLB header and chunks.
 */
#include "OutputLib/GltfWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "OutputLib/ExportMesh.h"
#include "OutputLib/IfcProductRules.h"

namespace output {

namespace {

using Json = nlohmann::json;

const uint32_t kMagic = 0x46546C67;        // "glTF"
const uint32_t kJsonChunk = 0x4E4F534A;    // "JSON"
const uint32_t kBinaryChunk = 0x004E4942;  // "BIN\0"
// glTF accessor component types (float, unsigned short, unsigned int) and buffer view targets
// (vertex data, index data).
const int kFloat = 5126;
const int kUnsignedShort = 5123;
const int kUnsignedInt = 5125;
const int kArrayBuffer = 34962;
const int kElementArrayBuffer = 34963;
const double kMetresPerMillimetre = 0.001;
// The export writes vectors with six decimals: a connection and its point
// in the geometry agree within that.
const double kSamePosition = 1e-3;  // mm
// The number minus 200 gives the node name, so point 203 is "P3".
const int kFirstPointNumber = 200;  // point 201 is "P1"

using Vector = std::array<double, 3>;

// A point or direction of the export (Z up) in the file's axes (Y up).
Vector YUp(const double v[3]) { return {v[0], v[2], -v[1]}; }

Vector Cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double Length(const Vector& v) { return std::sqrt(Dot(v, v)); }

// v scaled to length 1; false for a vector of no length.
bool Normalize(Vector* v) {
  const double length = Length(*v);
  // Written as !(length > 1e-12) so that a NaN length also counts as no length.
  if (!(length > 1e-12)) return false;
  for (double& c : *v) c /= length;
  return true;
}

void AppendUint32(std::string* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendFloat(std::string* out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  AppendUint32(out, bits);
}

// GLB chunks must be 4-byte aligned: the JSON chunk is padded with spaces, the binary chunk with
// zeros.
void Pad(std::string* out, char fill) {
  while (out->size() % 4 != 0) out->push_back(fill);
}

// The flat-shaded vertices of the mesh: each corner of a face with the
// face's normal, a corner shared by faces of the same normal kept once.
struct FlatMesh {
  std::vector<float> positions;  // x, y, z in metres, Y up
  std::vector<float> normals;
  std::vector<uint32_t> indices;
  float low[3] = {0, 0, 0};
  float high[3] = {0, 0, 0};
};

// Each face gets its own normal, so a corner shared by faces at an angle is stored once per
// normal. Example: two triangles of a flat square give 4 vertices, while a cube gives 24 rather
// than 8.
void BuildFlatMesh(const Mesh& mesh, FlatMesh* flat) {
  std::map<std::array<float, 6>, uint32_t> corners;
  // t + 2 < size ignores an incomplete last triple; the indices come from ReadMesh, which has
  // already checked them.
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    Vector p[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = YUp(&mesh.points[3 * static_cast<std::size_t>(mesh.triangles[t + k])]);
      for (double& c : p[k]) c *= kMetresPerMillimetre;
    }
    // The normal is (p1 - p0) x (p2 - p0), so the face's winding decides which side it points to.
    Vector normal = Cross({p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                          {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]});
    // A face without area shows nothing and has no normal.
    if (!Normalize(&normal)) continue;
    for (int k = 0; k < 3; ++k) {
      const std::array<float, 6> key = {
          static_cast<float>(p[k][0]),   static_cast<float>(p[k][1]),
          static_cast<float>(p[k][2]),   static_cast<float>(normal[0]),
          static_cast<float>(normal[1]), static_cast<float>(normal[2])};
      const auto found = corners.find(key);
      if (found != corners.end()) {
        flat->indices.push_back(found->second);
        continue;
      }
      // Indices are given out in order of first use, so a vertex's index equals its place in
      // positions and normals.
      const uint32_t index = static_cast<uint32_t>(corners.size());
      corners.emplace(key, index);
      flat->indices.push_back(index);
      for (int c = 0; c < 3; ++c) {
        flat->positions.push_back(key[c]);
        flat->normals.push_back(key[3 + c]);
        // The first vertex sets the bounds and later ones widen them; the glTF POSITION accessor
        // requires these bounds.
        const bool first = index == 0;
        flat->low[c] = first ? key[c] : std::min(flat->low[c], key[c]);
        flat->high[c] = first ? key[c] : std::max(flat->high[c], key[c]);
      }
    }
  }
}

// The rotation (x, y, z, w) that turns the node's +Z onto direction and its
// +X onto the part of normal across it (any crosswise axis when the normal
// gives none). No rotation for a direction of no length.
Json Rotation(const double exportDirection[3], const double exportNormal[3]) {
  // Example: export direction (0, 0, 1) and normal (1, 0, 0) become z = (0, 1, 0) and x = (1, 0,
  // 0). Then y = (0, 0, -1), the trace is 1, and the quaternion is (-0.7071, 0, 0, 0.7071), -90
  // degrees about X, which turns +Z onto +Y.
  Vector z = YUp(exportDirection);
  if (!Normalize(&z)) return Json::array({0.0, 0.0, 0.0, 1.0});
  Vector x = YUp(exportNormal);
  const double along = Dot(x, z);
  // Gram-Schmidt: removing the normal's part along z leaves the component across it, which fails
  // only when the normal is parallel to the direction or of no length.
  for (int c = 0; c < 3; ++c) x[c] -= along * z[c];
  if (!Normalize(&x)) {
    // The world axis least along the direction gives a crosswise one.
    Vector axis = {0, 0, 0};
    int least = 0;
    for (int c = 1; c < 3; ++c) {
      // The axis with the smallest component of z is the furthest from parallel, so its cross
      // product with z cannot vanish.
      if (std::fabs(z[c]) < std::fabs(z[least])) least = c;
    }
    axis[least] = 1;
    x = Cross(axis, z);
    Normalize(&x);
  }
  // z x x makes (x, y, z) a right-handed frame, as a rotation matrix requires.
  const Vector y = Cross(z, x);
  // The matrix with columns x, y, z as a unit quaternion.
  const double m00 = x[0], m01 = y[0], m02 = z[0];
  const double m10 = x[1], m11 = y[1], m12 = z[1];
  const double m20 = x[2], m21 = y[2], m22 = z[2];
  const double trace = m00 + m11 + m22;
  double q[4];  // x, y, z, w
  // The branch is chosen by the largest of the trace and the diagonal, so the square root is taken
  // of the largest quantity and s stays well away from zero.
  if (trace > 0) {
    const double s = 0.5 / std::sqrt(trace + 1.0);
    q[3] = 0.25 / s;
    q[0] = (m21 - m12) * s;
    q[1] = (m02 - m20) * s;
    q[2] = (m10 - m01) * s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
    q[3] = (m21 - m12) / s;
    q[0] = 0.25 * s;
    q[1] = (m01 + m10) / s;
    q[2] = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
    q[3] = (m02 - m20) / s;
    q[0] = (m01 + m10) / s;
    q[1] = 0.25 * s;
    q[2] = (m12 + m21) / s;
  } else {
    const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
    q[3] = (m10 - m01) / s;
    q[0] = (m02 + m20) / s;
    q[1] = (m12 + m21) / s;
    q[2] = 0.25 * s;
  }
  const double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  Json rotation = Json::array();
  // The result is renormalised to unit length; components below 1e-15 are written as 0 so that
  // rounding noise and -0 do not appear in the file.
  for (double c : q) rotation.push_back(std::fabs(c / norm) < 1e-15 ? 0.0 : c / norm);
  return rotation;
}

// The number of the geometry's point at the connection's position (201 to
// 217), not taken before; 200 + the connection's place when none is there.
int PointNumber(const ExportConnection& connection, std::size_t index,
                const std::vector<ConnectionPoint>& points, std::vector<bool>* taken) {
  // Positions are compared in the export's axes and millimetres, before YUp; a point once matched
  // is marked taken, so two connections at the same place get different points.
  for (std::size_t p = 0; p < points.size(); ++p) {
    if ((*taken)[p]) continue;
    bool same = true;
    for (int c = 0; c < 3; ++c) {
      same = same && std::fabs(points[p].position[c] - connection.position[c]) < kSamePosition;
    }
    if (same) {
      (*taken)[p] = true;
      return points[p].number;
    }
  }
  // Example: a third connection (index 2) with no matching point gets 203, shown as "P3".
  return kFirstPointNumber + static_cast<int>(index) + 1;
}

Json ConnectionNode(const ExportDocument& document, const IfcProductKind* kind, std::size_t index,
                    int number) {
  const ExportConnection& connection = document.connections[index];
  // A unit's connections each name their side, as the system words do.
  const AirSide side =
      ConnectionSide(kind != nullptr ? *kind : IfcProductKind::kAirHandlingUnit, document, index);
  const char* flow = "unknown";
  if (kind != nullptr) {
    flow = std::string(PortFlowDirection(*kind, side, index)) == "SOURCE" ? "out" : "in";
  }
  // Rectangular when both width and height are positive, with size [width, height]; otherwise size
  // is just [diameter].
  const bool rectangular = connection.dimension[0] > 0 && connection.dimension[1] > 0;
  Json size = Json::array({connection.dimension[0]});
  if (rectangular) size.push_back(connection.dimension[1]);
  Vector at = YUp(connection.position);
  Json translation = Json::array();
  // Adding 0.0 turns -0.0 into 0.0, so a zero coordinate is written as 0.
  for (double c : at) translation.push_back(c * kMetresPerMillimetre + 0.0);
  return {{"name", "P" + std::to_string(number - kFirstPointNumber)},
          {"translation", translation},
          {"rotation", Rotation(connection.direction, connection.normal)},
          {"extras",
           {{"kind", AirSideName(side)},
            {"shape", rectangular ? "rectangular" : "round"},
            {"size", size},
            {"flowDirection", flow}}}};
}

// The binary chunk and the JSON parts describing it: three buffer views and
// accessors (positions, normals, indices) in that order.
void AddMesh(const FlatMesh& flat, Json* file, std::string* binary) {
  const std::size_t vertices = flat.positions.size() / 3;
  // Up to 65535 vertices fit 2-byte indices; more take 4 bytes each.
  const bool shortIndices = vertices <= std::numeric_limits<uint16_t>::max();
  // The view covers from offset to the buffer's current end, so it must be recorded right after
  // its data is appended and before the next part starts.
  const auto view = [&](std::size_t offset, int target) {
    (*file)["bufferViews"].push_back({{"buffer", 0},
                                      {"byteOffset", offset},
                                      {"byteLength", binary->size() - offset},
                                      {"target", target}});
  };
  std::size_t start = binary->size();
  for (float c : flat.positions) AppendFloat(binary, c);
  view(start, kArrayBuffer);
  start = binary->size();
  for (float c : flat.normals) AppendFloat(binary, c);
  view(start, kArrayBuffer);
  start = binary->size();
  for (uint32_t index : flat.indices) {
    if (shortIndices) {
      binary->push_back(static_cast<char>(index & 0xFF));
      binary->push_back(static_cast<char>(index >> 8));
    } else {
      AppendUint32(binary, index);
    }
  }
  view(start, kElementArrayBuffer);
  // Floats keep every view start on a 4-byte boundary; only 2-byte indices can leave an odd
  // length, which this padding fixes.
  Pad(binary, '\0');
  Json low = Json::array(), high = Json::array();
  for (int c = 0; c < 3; ++c) {
    low.push_back(flat.low[c]);
    high.push_back(flat.high[c]);
  }
  (*file)["accessors"] = Json::array(
      {{{"bufferView", 0},
        {"componentType", kFloat},
        {"count", vertices},
        {"type", "VEC3"},
        {"min", low},
        {"max", high}},
       {{"bufferView", 1}, {"componentType", kFloat}, {"count", vertices}, {"type", "VEC3"}},
       {{"bufferView", 2},
        {"componentType", shortIndices ? kUnsignedShort : kUnsignedInt},
        {"count", flat.indices.size()},
        {"type", "SCALAR"}}});
  (*file)["materials"] = Json::array({{{"name", "casing"},
                                       {"pbrMetallicRoughness",
                                        {{"baseColorFactor", {0.72, 0.75, 0.78, 1.0}},
                                         {"metallicFactor", 0.2},
                                         {"roughnessFactor", 0.6}}}}});
  (*file)["meshes"] =
      Json::array({{{"name", "body"},
                    {"primitives", Json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
                                                 {"indices", 2},
                                                 {"material", 0}}})}}});
}

}  // namespace

bool WriteGltfDocument(const ExportDocument& document, const IfcProductKind* kind,
                       std::string* bytes, std::string* error) {
  // bytes is filled only at the end, so on any failure it stays empty.
  bytes->clear();
  const std::string code = ProductCodeOf(document);
  if (code.empty()) {
    *error = "the export document names no product";
    return false;
  }
  Mesh mesh;
  std::vector<ConnectionPoint> points;
  if (!ReadMesh(document.nodes, &mesh, error) ||
      !ReadConnectionPoints(document.nodes, &points, error)) {
    return false;
  }
  FlatMesh flat;
  BuildFlatMesh(mesh, &flat);

  Json file = {{"asset",
                {{"version", "2.0"},
                 {"generator", "Korrin"},
                 {"extras", {{"name", ProductNameOf(document)}, {"code", code}}}}},
               {"scene", 0},
               {"scenes", Json::array({{{"name", code}, {"nodes", {0}}}})}};
  Json product = {{"name", code}};
  std::string binary;
  // When no face has any area, the file has no buffers, no mesh on the product node and no binary
  // chunk.
  if (!flat.indices.empty()) {
    file["bufferViews"] = Json::array();
    AddMesh(flat, &file, &binary);
    file["buffers"] = Json::array({{{"byteLength", binary.size()}}});
    product["mesh"] = 0;
  }
  Json nodes = Json::array({product});
  std::vector<bool> taken(points.size(), false);
  for (std::size_t i = 0; i < document.connections.size(); ++i) {
    const int number = PointNumber(document.connections[i], i, points, &taken);
    // nodes.size() before the push is the index the new node will get, so the first connection
    // becomes child 1.
    nodes[0]["children"].push_back(nodes.size());
    nodes.push_back(ConnectionNode(document, kind, i, number));
  }
  file["nodes"] = nodes;

  // Compact output without ASCII escaping; invalid UTF-8 in names is replaced with U+FFFD instead
  // of throwing.
  std::string json = file.dump(-1, ' ', false, Json::error_handler_t::replace);
  Pad(&json, ' ');
  // 12 header bytes and 8 bytes of length and type per chunk; the total must fit the header's
  // 32-bit length field.
  const std::size_t total = 12 + 8 + json.size() + (binary.empty() ? 0 : 8 + binary.size());
  if (total > std::numeric_limits<uint32_t>::max()) {
    *error = "the model is too large for a glTF file";
    return false;
  }
  // GLB header: magic, version 2, total length; then each chunk's length, type and data.
  AppendUint32(bytes, kMagic);
  AppendUint32(bytes, 2);
  AppendUint32(bytes, static_cast<uint32_t>(total));
  AppendUint32(bytes, static_cast<uint32_t>(json.size()));
  AppendUint32(bytes, kJsonChunk);
  *bytes += json;
  if (!binary.empty()) {
    AppendUint32(bytes, static_cast<uint32_t>(binary.size()));
    AppendUint32(bytes, kBinaryChunk);
    *bytes += binary;
  }
  return true;
}

bool WriteGltf(const std::string& exportDocument, IfcProductKind kind, std::string* bytes,
               std::string* error) {
  bytes->clear();
  ExportDocument document;
  if (!ReadExportDocument(exportDocument, &document, error)) return false;
  // Here the kind is always given, so every connection's flow is "in" or "out".
  return WriteGltfDocument(document, &kind, bytes, error);
}

}  // namespace output
