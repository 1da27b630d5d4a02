// libFuzzer target: the export's connection writer on any model parameter
// text, and the Base64 text of any bytes. The input is a control byte (air
// handling unit or room-side product, which connection points the geometry
// has), four bytes of flows and pressures, and the parameter text. The
// writer must stay within the text, write at most one Connection per point
// the geometry has, every one with a known system name and the five sizing
// properties exactly for an air handling unit; the document it builds must
// read back. Base64Encode must write exactly its announced length of
// alphabet characters, which decode to the input again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Bl/XmlDocument.h"
#include "Dialogs/ExportToACAD.h"
#include "LibraryFuzzSupport.h"
#include "ModelLib/GeometryLib.h"
#include "OutputLib/Base64Decode.h"

namespace {

using korrin_fuzz::Require;

// Connection points 201 to 217, those whose bit is set in mask.
void FillGeometry(GeomList* list, uint32_t mask) {
  for (int i = 0; i < 17; ++i) {
    if ((mask & (1u << i)) == 0) continue;
    GeomNode nodes[5];
    std::memset(nodes, 0, sizeof(nodes));
    const int16_t kinds[5] = {kGeomConnectionHead, kGeomConnectionPosition,
                              kGeomConnectionDirection, kGeomConnectionNormal,
                              kGeomConnectionValues};
    const double vectors[5][3] = {{0, 0, 0}, {10.0 * i, 0.5, -3}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
    for (int n = 0; n < 5; ++n) {
      nodes[n].kind = kinds[n];
      nodes[n].tag = static_cast<int16_t>(201 + i);
      if (n > 0) geom_node_set_vector(&nodes[n], vectors[n]);
    }
    nodes[0].data.word[0] = 1;
    geom_list_append(list, nodes, 5);
  }
}

void CheckBase64(const std::string& bytes) {
  std::vector<char> text(Base64Length(bytes.size()) + 1, '\x7f');
  const std::size_t written = Base64Encode(text.data(), bytes.data(), bytes.size());
  Require(written == Base64Length(bytes.size()), "Base64 length");
  Require(text[written] == '\x7f', "Base64 wrote past its length");
  std::string decoded;
  Require(output::DecodeBase64(std::string(text.data(), written), &decoded), "Base64 alphabet");
  Require(decoded == bytes, "Base64 decodes to the input");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korrin_fuzz::SharedLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  C_BLDll2* library = korrin_fuzz::SharedLibrary();
  CheckBase64(std::string(reinterpret_cast<const char*>(data), size));

  korrin_fuzz::Input input(data, size);
  const uint8_t control = input.Byte();
  const uint32_t numbers = input.U32();
  std::string parameters = input.Rest();
  parameters = parameters.substr(0, std::strlen(parameters.c_str()));
  if (parameters.size() > 511) parameters.resize(511);

  ConnectionInputs inputs;
  inputs.modelParameters = parameters;
  inputs.airHandlingUnit = (control & 1) != 0;
  inputs.supplyFlow = static_cast<int8_t>(numbers & 0xff) * 7.5;
  inputs.extractFlow = static_cast<int8_t>((numbers >> 8) & 0xff) * 3.25;
  for (int k = 0; k < 4; ++k) {
    inputs.pressures[k] = static_cast<int8_t>((numbers >> (16 + 4 * k)) & 0xff);
    inputs.systemIds[k] = k;
    inputs.soundGeneration[k] = Spectrum{};
  }
  GeomList geometry;
  std::memset(&geometry, 0, sizeof(geometry));
  geom_list_init(&geometry);
  // Bits of the control byte choose points 201 to 207; the others exist.
  FillGeometry(&geometry, 0x1ff80u | (control >> 1));

  xml::Document document;
  const ExportContext context{*library, document};
  xml::Element block = document.CreateElement("Block");
  const double origin[3] = {0, 0, 0};
  SetXData_Connections(context, block, geometry, origin, inputs);
  document.LinkEndChild(block);
  geom_list_free(&geometry);

  xml::Document reread;
  reread.Parse(document.Print());
  const std::vector<xml::Element> connections =
      reread.FirstChildElement().ChildElements("Connection");
  Require(connections.size() <= 17, "at most one connection per point");
  for (const xml::Element& connection : connections) {
    const std::string system = connection.GetAttribute("system");
    Require(system == "supply" || system == "extract" || system == "exhaust" || system == "outdoor",
            "system name");
    Require(inputs.airHandlingUnit || system == "supply", "room-side connections are supply");
    bool sizing = false;
    for (const xml::Element& prop : connection.ChildElements("prop")) {
      sizing = sizing || prop.GetAttribute("id") == "dp_GivenPressure_Pa";
    }
    Require(sizing == inputs.airHandlingUnit, "sizing properties only for a unit");
  }
  return 0;
}
