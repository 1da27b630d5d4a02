#include "MainUIWin/ModelFiles.h"


#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "ModelLib/DrawLib.h"
#include "OutputLib/ExportDocument.h"
#include "OutputLib/ExportMesh.h"
#include "OutputLib/GltfWriter.h"
#include "UtilityLib/ReplaceFile.h"

namespace {

const int kPreviewWidth = 900;
const int kPreviewHeight = 640;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", std::fabs(value) < 5e-7 ? 0.0 : value);
  return text;
}

bool VertexAt(const GeomList& geometry, int32_t index, double out[3]) {
  if (index < 0 || index >= geometry.count || geometry.nodes[index].kind != kGeomVertex) {
    return false;
  }
  geom_node_get_vector(&geometry.nodes[index], out);
  return true;
}

void AppendLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void AppendFloat(std::string* out, double value) {
  const float f = static_cast<float>(value);
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof(bits));
  AppendLittleEndian(out, bits, 4);
}

}  // namespace

std::string ModelAsObj(const GeomList& geometry, const std::string& name) {
  std::string text = "# Korrin product model, millimetres\no " + name + "\n";
  // OBJ numbers vertices from 1 in the order they are listed.
  std::vector<int32_t> objIndex(static_cast<std::size_t>(geometry.count), 0);
  int32_t vertices = 0;
  for (int32_t i = 0; i < geometry.count; ++i) {
    if (geometry.nodes[i].kind != kGeomVertex) continue;
    double v[3];
    geom_node_get_vector(&geometry.nodes[i], v);
    text += "v " + Number(v[0]) + " " + Number(v[1]) + " " + Number(v[2]) + "\n";
    objIndex[i] = ++vertices;
  }
  for (int32_t i = 0; i < geometry.count; ++i) {
    const GeomNode& node = geometry.nodes[i];
    if (node.kind != kGeomTriangle) continue;
    double unused[3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) valid = valid && VertexAt(geometry, node.data.index[k], unused);
    if (!valid) continue;
    text += "f " + std::to_string(objIndex[node.data.index[0]]) + " " +
            std::to_string(objIndex[node.data.index[1]]) + " " +
            std::to_string(objIndex[node.data.index[2]]) + "\n";
  }
  for (int number = 201; number <= 217; ++number) {
    double position[3], direction[3], normal[3];
    int16_t kind = 0;
    if (geom_find_connection(&geometry, number, position, direction, normal, &kind, nullptr,
                             nullptr, nullptr) != 0) {
      continue;
    }
    text += "# connection " + std::to_string(number) + " kind " + std::to_string(kind) + " at " +
            Number(position[0]) + " " + Number(position[1]) + " " + Number(position[2]) +
            " direction " + Number(direction[0]) + " " + Number(direction[1]) + " " +
            Number(direction[2]) + "\n";
  }
  return text;
}

std::string ModelAsStl(const GeomList& geometry, const std::string& name) {
  std::string header = "Korrin product model " + name + ", millimetres";
  header.resize(80, ' ');
  std::string facets;
  uint32_t count = 0;
  for (int32_t i = 0; i < geometry.count; ++i) {
    const GeomNode& node = geometry.nodes[i];
    if (node.kind != kGeomTriangle) continue;
    double p[3][3];
    bool valid = true;
    for (int k = 0; k < 3; ++k) valid = valid && VertexAt(geometry, node.data.index[k], p[k]);
    if (!valid) continue;
    double n[3] = {(p[1][1] - p[0][1]) * (p[2][2] - p[0][2]) - (p[1][2] - p[0][2]) * (p[2][1] - p[0][1]),
                   (p[1][2] - p[0][2]) * (p[2][0] - p[0][0]) - (p[1][0] - p[0][0]) * (p[2][2] - p[0][2]),
                   (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0])};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (double& c : n) c = length > 0.0 ? c / length : 0.0;
    for (double c : n) AppendFloat(&facets, c);
    for (const auto& vertex : p) {
      for (double c : vertex) AppendFloat(&facets, c);
    }
    AppendLittleEndian(&facets, 0, 2);
    ++count;
  }
  std::string bytes = header;
  AppendLittleEndian(&bytes, count, 4);
  return bytes + facets;
}

bool ModelAsGltf(const GeomList& geometry, const std::string& recordClass,
                 const std::string& product, const std::string& description, std::string* bytes,
                 std::string* error) {
  // The document the export would give for the model: its node array byte
  // for byte (the node layout is the export's), and one connection per
  // point of the model, sized by the point's values.
  output::ExportDocument document;
  document.nodeCount = geometry.count;
  if (geometry.count > 0) {
    document.nodes.assign(reinterpret_cast<const char*>(geometry.nodes),
                          sizeof(GeomNode) * static_cast<std::size_t>(geometry.count));
  }
  document.properties["Name"].text = product;
  document.properties["Description"].text = description;
  document.blockAttributes["QPDClass"] = recordClass;
  std::vector<output::ConnectionPoint> points;
  if (!output::ReadConnectionPoints(document.nodes, &points, error)) return false;
  // The kinds of the model's points: 1 supply, 2 extract, 3 exhaust, 4
  // outdoor; 5 and 6 are supply and extract too.
  const char* const kSystems[] = {"supply",  "supply", "extract", "exhaust",
                                  "outdoor", "supply", "extract"};
  for (const output::ConnectionPoint& point : points) {
    output::ExportConnection connection;
    connection.id = "Connection" + std::to_string(document.connections.size() + 1);
    connection.system = point.kind >= 0 && point.kind <= 6 ? kSystems[point.kind] : "supply";
    for (int c = 0; c < 3; ++c) {
      connection.dimension[c] = c < 2 ? point.values[c] : 0.0;
      connection.position[c] = point.position[c];
      connection.direction[c] = point.direction[c];
      connection.normal[c] = point.normal[c];
    }
    document.connections.push_back(connection);
  }
  output::IfcProductKind kind = output::IfcProductKind::kAirHandlingUnit;
  const bool known = recordClass == "AFA" || recordClass == "ASD" || recordClass == "AED";
  if (recordClass == "ASD" || recordClass == "AED") {
    kind = output::IfcProductKind::kAirTerminalDevice;
    // An extract air valve's export says so in its class name.
    if (recordClass == "AED") document.blockAttributes["ClassName"] = "dExtractType";
  }
  return output::WriteGltfDocument(document, known ? &kind : nullptr, bytes, error);
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::string problem;
  if (ReplaceFileContent(path, bytes, &problem)) return true;
  *error = "cannot write " + path + ": " + problem;
  return false;
}

namespace {

// The last preview drawn and what it was drawn of. Most changes on a dialog
// page leave the product and its view as they were (a flow, a user code), so
// the page's next pass serves the same picture without drawing it again.
// The geometry is compared byte for byte: a difference anywhere, even in
// bytes no drawing reads, only costs a drawing.
struct LastPreview {
  std::mutex mutex;
  std::string geometry;
  std::string caption;
  std::string png;
};

LastPreview& Last() {
  static LastPreview* last = new LastPreview;  // lives to the process's end
  return *last;
}

std::string GeometryBytes(const GeomList& geometry) {
  if (geometry.nodes == nullptr || geometry.count <= 0) return std::string();
  return std::string(reinterpret_cast<const char*>(geometry.nodes),
                     sizeof(GeomNode) * static_cast<std::size_t>(geometry.count));
}

// Draws the preview anew into *png; false with the reason in *error.
bool DrawNewPreview(const GeomList& geometry, const std::string& caption, std::string* png,
                    std::string* error) {
  DrawLibDrawing* drawing = draw_create(0, 0, kPreviewWidth, kPreviewHeight);
  const bool drawn = drawing != nullptr && draw_geometry(drawing, &geometry, caption.c_str()) == 0 &&
                     draw_get_png(drawing, png) == 0;
  if (!drawn) {
    const char* reason = draw_error(drawing);
    *error = std::string("the preview cannot be drawn") + (reason[0] != 0 ? ": " : "") + reason;
  }
  draw_free(drawing);
  return drawn;
}

}  // namespace

bool DrawPreview(const GeomList& geometry, const std::string& caption, std::string* png,
                 std::string* error) {
  const std::string bytes = GeometryBytes(geometry);
  LastPreview& last = Last();
  {
    std::lock_guard<std::mutex> hold(last.mutex);
    if (!last.png.empty() && last.geometry == bytes && last.caption == caption) {
      *png = last.png;
      return true;
    }
  }
  const bool drawn = DrawNewPreview(geometry, caption, png, error);
  if (drawn) {
    std::lock_guard<std::mutex> hold(last.mutex);
    last.geometry = bytes;
    last.caption = caption;
    last.png = *png;
  }
  return drawn;
}

bool WritePreview(const GeomList& geometry, const std::string& caption, const std::string& path,
                  std::string* error) {
  std::string png;
  // A command draws one preview: nothing to keep it for.
  const bool drawn = DrawNewPreview(geometry, caption, &png, error);
  draw_release_fonts();  // a later preview loads the font again
  return drawn && WriteOutputFile(path, png, error);
}
