// The IFC file made from an export document: one golden file per product
// kind, made from that kind's golden export (tests/bl/export-golden), the same
// bytes for the same document, ports and their sizes as the connections say,
// and documents without a product refused.
//
// After an intended change of the file, regenerate the golden files with
// scripts/regenerate-ifc-golden.sh and review their difference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "OutputLib/ExportDocument.h"
#include "OutputLib/IfcProductRules.h"
#include "OutputLib/IfcWriter.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

using output::IfcProductKind;

const std::string kExportGolden = std::string(KORRIN_SOURCE_DIR) + "/tests/bl/export-golden/";
const std::string kIfcGolden = std::string(KORRIN_SOURCE_DIR) + "/tests/output/ifc-golden/";
// Set by scripts/regenerate-ifc-golden.sh.
const char kRegenerate[] = "KORRIN_REGENERATE_IFC_GOLDEN";

struct GoldenCase {
  const char* name;
  output::IfcProductIdentity identity;
};

const GoldenCase kGoldenCases[] = {
    {"ahu", {IfcProductKind::kAirHandlingUnit, "KORRIN 455 QV", "Korrin_19d.qpd"}},
    {"atd", {IfcProductKind::kAirTerminalDevice, "LUMAi-D", "Korrin_19d.qpd"}},
    {"cp", {IfcProductKind::kConnectionPart, "RDA", "Korrin_19d.qpd"}},
    {"db", {IfcProductKind::kDistributionBox, "RDK", "Korrin_19d.qpd"}},
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

TEST(IfcWriterTest, EveryKindMatchesItsGoldenFile) {
  const bool regenerate = std::getenv(kRegenerate) != nullptr;
  for (const GoldenCase& c : kGoldenCases) {
    const std::string document = ReadFile(kExportGolden + c.name + ".xml");
    std::string bytes, error;
    ASSERT_TRUE(output::WriteIfc(document, c.identity, &bytes, &error)) << c.name << ": " << error;
    std::string again;
    ASSERT_TRUE(output::WriteIfc(document, c.identity, &again, &error));
    EXPECT_EQ(again, bytes) << c.name << ": the same document gave another file";
    EXPECT_EQ(Count(bytes, "=IFCDISTRIBUTIONPORT("), Count(document, "<Connection ")) << c.name;
    const std::string golden = kIfcGolden + c.name + ".ifc";
    if (regenerate) {
      WriteFile(golden, bytes);
      continue;
    }
    EXPECT_EQ(bytes, ReadFile(golden))
        << c.name << ": differs from " << golden
        << "; after an intended change run scripts/regenerate-ifc-golden.sh";
  }
}

// A small export document: one product whose geometry is one triangle, with
// the connections given.
std::string Document(const std::string& blockAttributes, const std::string& props,
                     const std::string& connections) {
  // Three vertex nodes and one triangle node (0, 1, 2), 28 bytes each.
  const char kOneTriangle[] =
      "AQABAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAQAAAAAAAABZQAAAAAAAAAAAAAAAAAAAAAABAAEAAAAAAAAAAA"
      "AAAAAAAABZQAAAAAAAAAAAAgABAAAAAAABAAAAAgAAAAAAAAAAAAAAAAAAAA==";
  return "<Korrin>\n"
         "    <DuctworkSystem ID=\"3\" Name=\"SUP-03 Supply air canteen\" TypeID=\"0\" />\n"
         "    <DuctworkSystem ID=\"12\" Name=\"ETA-02 Extract air\" TypeID=\"1\" />\n"
         "    <Block id=\"Block1\" " +
         blockAttributes + ">\n" + props + connections + "        <gm_model nNodes=\"4\">" +
         kOneTriangle +
         "</gm_model>\n"
         "    </Block>\n</Korrin>\n";
}

std::string Connection(int number, const std::string& system, const std::string& dimension,
                       const std::string& position, const std::string& direction,
                       const std::string& normal) {
  return "<Connection id=\"Connection" + std::to_string(number) +
         "\" type=\"duct\" zk_system=\"3\" zk_system_type=\"0\" system=\"" + system + "\">" +
         "<prop id=\"Dimension\">" + dimension + "</prop><prop id=\"Position\">" + position +
         "</prop><prop id=\"Direction\">" + direction + "</prop><prop id=\"Normal\">" + normal +
         "</prop></Connection>\n";
}

const char kBox[] = "zk_system=\"3\" zk_system_type=\"-1\" IEditHeightAdjustment_MM=\"0\"";
const char kBoxName[] = "<prop id=\"Name\" info=\"Distribution box\">BOX 1</prop>";

TEST(IfcWriterTest, PortsCarryTheConnectionsSizesPlacesAndSystems) {
  const std::string document =
      Document(kBox, kBoxName,
               Connection(1, "supply", "300 150 0", "-40 -130 -80", "-1 0 0", "0 0 -1") +
                   Connection(2, "supply", "125 0 0", "0.5 2 -3", "0 0 1", "0 0 1"));
  std::string bytes, error;
  ASSERT_TRUE(output::WriteIfc(document, {IfcProductKind::kDistributionBox, "RDK", "x.qpd"}, &bytes,
                               &error))
      << error;
  // A rectangular connection has width and height, a round one its
  // diameter as the width only.
  EXPECT_EQ(Count(bytes, "'NominalWidth',$,IFCPOSITIVELENGTHMEASURE(300.)"), 1u) << bytes;
  EXPECT_EQ(Count(bytes, "'NominalHeight',$,IFCPOSITIVELENGTHMEASURE(150.)"), 1u);
  EXPECT_EQ(Count(bytes, "'NominalWidth',$,IFCPOSITIVELENGTHMEASURE(125.)"), 1u);
  EXPECT_EQ(Count(bytes, "'NominalHeight'"), 1u);
  EXPECT_NE(bytes.find("IFCCARTESIANPOINT((0.5,2.,-3.))"), std::string::npos);
  // A normal parallel to the direction gives no x axis.
  EXPECT_NE(bytes.find("IFCAXIS2PLACEMENT3D(#"), std::string::npos);
  // The box takes the main duct at its first connection and feeds the
  // second; the supply system is ventilation.
  EXPECT_NE(bytes.find("'Connection1','SUP-03 Supply air canteen','supply',#"), std::string::npos);
  EXPECT_NE(bytes.find(",.SINK.,.DUCT.,.VENTILATION.);"), std::string::npos);
  EXPECT_NE(bytes.find(",.SOURCE.,.DUCT.,.VENTILATION.);"), std::string::npos);
  EXPECT_NE(bytes.find("IFCTRIANGULATEDFACESET(#"), std::string::npos);
  EXPECT_NE(bytes.find("((1,2,3))"), std::string::npos);
  EXPECT_NE(bytes.find("=IFCDUCTFITTING("), std::string::npos);
  EXPECT_NE(bytes.find(".JUNCTION.);"), std::string::npos);
}

TEST(IfcWriterTest, DocumentsWithoutAWholeProductAreRefused) {
  const std::string good = Connection(1, "supply", "125 0 0", "0 0 0", "1 0 0", "0 0 1");
  const struct {
    std::string document;
    const char* reason;
  } cases[] = {
      {"", "not well-formed"},
      {"<Korrin></Korrin>", "no Block"},
      {"<Other/>", "no Korrin root"},
      {Document(kBox, "", good), "names no product"},
      {Document(kBox, kBoxName, Connection(1, "supply", "125 0 0", "0 0", "1 0 0", "0 0 1")),
       "Connection1 has no Position"},
      {Document(kBox, kBoxName, Connection(1, "supply", "125 0 0", "0 0 x", "1 0 0", "0 0 1")),
       "Connection1 has no Position"},
      {[&] {
         std::string text = Document(kBox, kBoxName, good);
         text.replace(text.find("nNodes=\"4\""), 10, "nNodes=\"5\"");
         return text;
       }(),
       "does not decode to 5 nodes"},
      {[&] {
         std::string text = Document(kBox, kBoxName, good);
         // The triangle's first corner names node 3, the triangle itself.
         text.replace(text.find("AgABAAAAAAABAAAAAgAAAA"), 22, "AgABAAMAAAABAAAAAgAAAA");
         return text;
       }(),
       "which is not a vertex"},
  };
  for (const auto& c : cases) {
    std::string bytes = "earlier", error;
    EXPECT_FALSE(
        output::WriteIfc(c.document, {IfcProductKind::kDistributionBox, "", ""}, &bytes, &error))
        << c.reason;
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(IfcWriterTest, AirFlowsThroughEachKindsPortsAsItsSideSays) {
  output::ExportDocument document;
  document.blockAttributes = {{"zk_system", "12"}, {"zk_system_type", "-1"}};
  document.systems = {{12, "ETA-02", 1}};
  document.connections.resize(2);
  const struct {
    IfcProductKind kind;
    const char* className;
    const char* first;
    const char* second;
  } cases[] = {
      // On the extract side (system 12) air flows back towards the unit.
      {IfcProductKind::kAirTerminalDevice, "dSupplyType", "SOURCE", "SOURCE"},
      {IfcProductKind::kConnectionPart, "", "SINK", "SOURCE"},
      {IfcProductKind::kDistributionBox, "", "SOURCE", "SINK"},
  };
  for (const auto& c : cases) {
    const output::AirSide side = output::ConnectionSide(c.kind, document, 0);
    EXPECT_EQ(side, output::AirSide::kExtract);
    EXPECT_STREQ(output::PortFlowDirection(c.kind, side, 0), c.first);
    EXPECT_STREQ(output::PortFlowDirection(c.kind, side, 1), c.second);
    EXPECT_STREQ(output::PortSystemType(side), "EXHAUST");
  }
  // An extract device is on the extract side whatever its system says.
  document.blockAttributes = {{"zk_system_type", "0"}, {"ClassName", "dExtractType"}};
  EXPECT_EQ(output::RoomSideProductSide(IfcProductKind::kAirTerminalDevice, document),
            output::AirSide::kExtract);
  EXPECT_EQ(output::RoomSideProductSide(IfcProductKind::kDistributionBox, document),
            output::AirSide::kSupply);
  // A unit's connections: supply and exhaust leave it, outdoor and extract
  // enter it.
  const struct {
    const char* system;
    const char* direction;
    const char* systemType;
  } unit[] = {{"supply", "SOURCE", "VENTILATION"},
              {"outdoor", "SINK", "VENTILATION"},
              {"extract", "SINK", "EXHAUST"},
              {"exhaust", "SOURCE", "EXHAUST"}};
  for (const auto& c : unit) {
    document.connections[0].system = c.system;
    const output::AirSide side =
        output::ConnectionSide(IfcProductKind::kAirHandlingUnit, document, 0);
    EXPECT_STREQ(output::AirSideName(side), c.system);
    EXPECT_STREQ(output::PortFlowDirection(IfcProductKind::kAirHandlingUnit, side, 0), c.direction);
    EXPECT_STREQ(output::PortSystemType(side), c.systemType);
  }
}

}  // namespace
}  // namespace korrin_test
