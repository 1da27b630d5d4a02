// The files made of an export document: the binary glTF model of the
// golden air handling unit export (tests/bl/export-golden/ahu.xml) side by
// side with the IFC file of the same document (ratio = the glTF writer's
// median over the IFC writer's), with the sizes of both.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "OutputLib/GltfWriter.h"
#include "OutputLib/IfcWriter.h"

namespace {

std::string GoldenExport() {
  std::ifstream in(std::string(KORRIN_SOURCE_DIR) + "/tests/bl/export-golden/ahu.xml",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_GltfAgainstIfcOfAUnit(benchmark::State& state) {
  const std::string document = GoldenExport();
  const output::IfcProductIdentity identity = {output::IfcProductKind::kAirHandlingUnit,
                                               "KORRIN 455 QV", "Korrin_19d.qpd"};
  std::string gltf, ifc, error;
  korrin_bench::RunSideBySide(
      state, {"gltf", [&] { return output::WriteGltf(document, identity.kind, &gltf, &error); }},
      {"ifc", [&] { return output::WriteIfc(document, identity, &ifc, &error); }});
  state.counters["gltf_bytes"] = static_cast<double>(gltf.size());
  state.counters["ifc_bytes"] = static_cast<double>(ifc.size());
}
BENCHMARK(BM_GltfAgainstIfcOfAUnit);

}  // namespace
