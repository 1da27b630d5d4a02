// The binary glTF file made from an export document: one golden file per
// product kind, made from that kind's golden export (tests/bl/export-golden),
// the container's layout (header, chunk lengths and alignment), accessors
// whose min and max are those of the data, connection nodes at the export's
// points turned Y up, and documents without a product refused.
//
// After an intended change of the file, regenerate the golden files with
// scripts/regenerate-gltf-golden.sh and review their difference. The
// Khronos validator reads them too (tests/output/gltf_check.js).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "OutputLib/ExportDocument.h"
#include "OutputLib/GltfWriter.h"
#include "OutputLib/IfcProductRules.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using output::IfcProductKind;
using Json = nlohmann::json;

const std::string kExportGolden = std::string(KORRIN_SOURCE_DIR) + "/tests/bl/export-golden/";
const std::string kGltfGolden = std::string(KORRIN_SOURCE_DIR) + "/tests/output/gltf-golden/";
// Set by scripts/regenerate-gltf-golden.sh.
const char kRegenerate[] = "KORRIN_REGENERATE_GLTF_GOLDEN";

const struct {
  const char* name;
  IfcProductKind kind;
} kGoldenCases[] = {
    {"ahu", IfcProductKind::kAirHandlingUnit},
    {"atd", IfcProductKind::kAirTerminalDevice},
    {"cp", IfcProductKind::kConnectionPart},
    {"db", IfcProductKind::kDistributionBox},
};

uint32_t Uint32At(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

float FloatAt(const std::string& bytes, std::size_t at) {
  const uint32_t bits = Uint32At(bytes, at);
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// The two chunks of a .glb, checked for the container's rules on the way.
struct Glb {
  Json json;
  std::string binary;
};

Glb Open(const std::string& bytes) {
  Glb glb;
  EXPECT_GE(bytes.size(), 20u);
  if (bytes.size() < 20) return glb;
  EXPECT_EQ(bytes.substr(0, 4), "glTF");
  EXPECT_EQ(Uint32At(bytes, 4), 2u);
  EXPECT_EQ(Uint32At(bytes, 8), bytes.size());
  const uint32_t jsonLength = Uint32At(bytes, 12);
  EXPECT_EQ(bytes.substr(16, 4), "JSON");
  EXPECT_EQ(jsonLength % 4, 0u);
  EXPECT_LE(20 + jsonLength, bytes.size());
  glb.json = Json::parse(bytes.substr(20, jsonLength), nullptr, false);
  EXPECT_FALSE(glb.json.is_discarded());
  const std::size_t binary = 20 + jsonLength;
  if (binary == bytes.size()) return glb;
  const uint32_t binaryLength = Uint32At(bytes, binary);
  EXPECT_EQ(bytes.substr(binary + 4, 4), std::string("BIN\0", 4));
  EXPECT_EQ(binaryLength % 4, 0u);
  EXPECT_EQ(binary + 8 + binaryLength, bytes.size());
  glb.binary = bytes.substr(binary + 8, binaryLength);
  return glb;
}

// Every accessor lies in its view, every view in the buffer at a 4-byte
// boundary, and the positions' min and max are those of the data.
void ExpectAccessorsMatchTheirData(const Glb& glb, const std::string& what) {
  ASSERT_TRUE(glb.json.contains("accessors")) << what;
  EXPECT_LE(glb.json["buffers"][0]["byteLength"].get<std::size_t>(), glb.binary.size()) << what;
  for (const Json& view : glb.json["bufferViews"]) {
    const std::size_t offset = view["byteOffset"], length = view["byteLength"];
    EXPECT_EQ(offset % 4, 0u) << what;
    EXPECT_LE(offset + length, glb.binary.size()) << what;
  }
  const Json& position = glb.json["accessors"][0];
  const Json& view = glb.json["bufferViews"][position["bufferView"].get<int>()];
  const std::size_t count = position["count"], offset = view["byteOffset"];
  ASSERT_EQ(view["byteLength"].get<std::size_t>(), count * 12) << what;
  float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (std::size_t v = 0; v < count; ++v) {
    for (int c = 0; c < 3; ++c) {
      const float value = FloatAt(glb.binary, offset + 12 * v + 4 * c);
      low[c] = std::min(low[c], value);
      high[c] = std::max(high[c], value);
    }
  }
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(position["min"][c].get<float>(), low[c]) << what << " axis " << c;
    EXPECT_EQ(position["max"][c].get<float>(), high[c]) << what << " axis " << c;
  }
  const Json& indices = glb.json["accessors"][2];
  const int indexBytes = indices["componentType"] == 5123 ? 2 : 4;
  const Json& indexView = glb.json["bufferViews"][indices["bufferView"].get<int>()];
  EXPECT_EQ(indexView["byteLength"].get<std::size_t>(),
            indices["count"].get<std::size_t>() * indexBytes)
      << what;
}

// The direction a node's local +Z points in: its rotation applied to (0, 0, 1).
std::vector<double> LocalZ(const Json& node) {
  const double x = node["rotation"][0], y = node["rotation"][1], z = node["rotation"][2],
               w = node["rotation"][3];
  return {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
}

TEST(GltfWriterTest, EveryKindMatchesItsGoldenFileAndItsExport) {
  const bool regenerate = std::getenv(kRegenerate) != nullptr;
  for (const auto& c : kGoldenCases) {
    const std::string text = ReadFile(kExportGolden + c.name + ".xml");
    std::string bytes, again, error;
    ASSERT_TRUE(output::WriteGltf(text, c.kind, &bytes, &error)) << c.name << ": " << error;
    ASSERT_TRUE(output::WriteGltf(text, c.kind, &again, &error));
    EXPECT_EQ(again, bytes) << c.name << ": the same document gave another file";
    const Glb glb = Open(bytes);
    ExpectAccessorsMatchTheirData(glb, c.name);

    // One node per connection, at the export's point in metres, Y up, its
    // +Z along the connection's direction.
    output::ExportDocument document;
    ASSERT_TRUE(output::ReadExportDocument(text, &document, &error)) << error;
    const Json& nodes = glb.json["nodes"];
    ASSERT_EQ(nodes.size(), document.connections.size() + 1) << c.name;
    EXPECT_EQ(nodes[0]["mesh"], 0);
    EXPECT_EQ(nodes[0]["children"].size(), document.connections.size());
    EXPECT_EQ(glb.json["asset"]["extras"]["code"], output::ProductCodeOf(document));
    for (std::size_t i = 0; i < document.connections.size(); ++i) {
      const output::ExportConnection& connection = document.connections[i];
      const Json& node = nodes[i + 1];
      const std::string what = std::string(c.name) + " " + node.value("name", "");
      EXPECT_EQ(node["name"].get<std::string>().substr(0, 1), "P") << what;
      const double expected[3] = {connection.position[0] / 1000, connection.position[2] / 1000,
                                  -connection.position[1] / 1000};
      const double direction[3] = {connection.direction[0], connection.direction[2],
                                   -connection.direction[1]};
      const std::vector<double> z = LocalZ(node);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(node["translation"][k].get<double>(), expected[k], 1e-9) << what;
        EXPECT_NEAR(z[k], direction[k], 1e-9) << what;
      }
      // The side as the IFC port has it: an extract valve's connection is
      // on the extract side, whatever system word the export gives it.
      const output::AirSide side = output::ConnectionSide(c.kind, document, i);
      EXPECT_EQ(node["extras"]["kind"], output::AirSideName(side)) << what;
      EXPECT_EQ(node["extras"]["flowDirection"],
                std::string(output::PortFlowDirection(c.kind, side, i)) == "SOURCE" ? "out" : "in")
          << what;
      EXPECT_EQ(node["extras"]["size"][0].get<double>(), connection.dimension[0]) << what;
    }
    const std::string golden = kGltfGolden + c.name + ".glb";
    if (regenerate) {
      WriteFile(golden, bytes);
      continue;
    }
    EXPECT_TRUE(bytes == ReadFile(golden))
        << c.name << ": differs from " << golden
        << "; after an intended change run scripts/regenerate-gltf-golden.sh";
  }
}

// 28-byte geometry nodes (ModelLib/GeometryLib.h), little-endian.
void AddNode(std::string* nodes, int16_t kind, int16_t tag, const double values[3]) {
  std::string node(28, '\0');
  node[0] = static_cast<char>(kind);
  node[2] = static_cast<char>(tag & 0xFF);
  node[3] = static_cast<char>(tag >> 8);
  if (values != nullptr) std::memcpy(&node[4], values, 24);
  *nodes += node;
}

void AddTriangle(std::string* nodes, int32_t a, int32_t b, int32_t c) {
  std::string node(28, '\0');
  node[0] = 2;
  const int32_t corners[3] = {a, b, c};
  std::memcpy(&node[4], corners, 12);
  *nodes += node;
}

void AddPoint(std::string* nodes, int number, const double at[3], const double direction[3]) {
  const double normal[3] = {0, 0, 1}, values[3] = {125, 0, 0};
  std::string head(28, '\0');
  head[0] = 3;
  head[2] = static_cast<char>(number & 0xFF);
  head[3] = static_cast<char>(number >> 8);
  head[4] = 1;  // kind 1
  *nodes += head;
  AddNode(nodes, 4, number, at);
  AddNode(nodes, 5, number, direction);
  AddNode(nodes, 6, number, normal);
  AddNode(nodes, 7, number, values);
}

// A product of one right triangle in the z = 0 plane (1000 mm legs along x
// and y), one face of no area, and point 203 at (0, 1000, 0) facing +y.
output::ExportDocument Triangle() {
  output::ExportDocument document;
  const double v[4][3] = {{0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {2000, 0, 0}};
  for (const auto& vertex : v) AddNode(&document.nodes, 1, 1, vertex);
  AddTriangle(&document.nodes, 0, 1, 2);
  AddTriangle(&document.nodes, 0, 1, 3);  // three points on one line
  const double at[3] = {0, 1000, 0}, facing[3] = {0, 1, 0};
  AddPoint(&document.nodes, 203, at, facing);
  document.properties["Name"].text = "T 1";
  document.properties["Description"].text = "Test triangle";
  output::ExportConnection connection;
  connection.id = "Connection1";
  connection.system = "supply";
  connection.dimension[0] = 125;
  std::memcpy(connection.position, at, sizeof(at));
  std::memcpy(connection.direction, facing, sizeof(facing));
  connection.normal[2] = 1;
  document.connections.push_back(connection);
  return document;
}

TEST(GltfWriterTest, ATriangleTurnsYUpInMetresWithItsPointNamedByNumber) {
  std::string bytes, error;
  const IfcProductKind kind = IfcProductKind::kAirTerminalDevice;
  ASSERT_TRUE(output::WriteGltfDocument(Triangle(), &kind, &bytes, &error)) << error;
  const Glb glb = Open(bytes);
  ExpectAccessorsMatchTheirData(glb, "triangle");
  // The face without area is left out: three corners, one face, whose
  // normal is the export's +z, the file's +y.
  const Json& position = glb.json["accessors"][0];
  EXPECT_EQ(position["count"], 3);
  EXPECT_EQ(glb.json["accessors"][2]["count"], 3);
  EXPECT_EQ(position["min"], Json::array({0.0, 0.0, -1.0}));
  EXPECT_EQ(position["max"], Json::array({1.0, 0.0, 0.0}));
  const std::size_t normals = glb.json["bufferViews"][1]["byteOffset"];
  EXPECT_EQ(FloatAt(glb.binary, normals), 0.0f);
  EXPECT_EQ(FloatAt(glb.binary, normals + 4), 1.0f);
  EXPECT_EQ(FloatAt(glb.binary, normals + 8), 0.0f);
  // Point 203 is P3, a metre along the file's -z, facing -z.
  const Json& point = glb.json["nodes"][1];
  EXPECT_EQ(point["name"], "P3");
  EXPECT_EQ(point["translation"], Json::array({0.0, 0.0, -1.0}));
  const std::vector<double> z = LocalZ(point);
  EXPECT_NEAR(z[2], -1.0, 1e-12);
  EXPECT_EQ(
      point["extras"],
      Json({{"kind", "supply"}, {"shape", "round"}, {"size", {125.0}}, {"flowDirection", "in"}}));
  EXPECT_EQ(glb.json["asset"]["extras"], Json({{"name", "Test triangle"}, {"code", "T 1"}}));
  // No dialog placed it: the flow direction is not known.
  ASSERT_TRUE(output::WriteGltfDocument(Triangle(), nullptr, &bytes, &error)) << error;
  EXPECT_EQ(Open(bytes).json["nodes"][1]["extras"]["flowDirection"], "unknown");
}

TEST(GltfWriterTest, DocumentsWithoutAProductAreRefused) {
  output::ExportDocument unnamed = Triangle();
  unnamed.properties.erase("Name");
  output::ExportDocument broken = Triangle();
  broken.nodes.pop_back();
  const struct {
    output::ExportDocument document;
    const char* reason;
  } cases[] = {{unnamed, "names no product"}, {broken, "not a whole number of nodes"}};
  const IfcProductKind kind = IfcProductKind::kDistributionBox;
  for (const auto& c : cases) {
    std::string bytes = "earlier", error;
    EXPECT_FALSE(output::WriteGltfDocument(c.document, &kind, &bytes, &error)) << c.reason;
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string bytes, error;
  EXPECT_FALSE(output::WriteGltf("<Korrin></Korrin>", kind, &bytes, &error));
  EXPECT_NE(error.find("no Block"), std::string::npos) << error;
}

}  // namespace
}  // namespace korrin_test
