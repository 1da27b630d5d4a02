// The export to the CAD host: the whole export of the air handling unit
// with the largest demo model (KORRIN 455 QV with its 315 mm connections,
// silencer and both heaters), and the Base64 text of its geometry against
// a plain memcpy of the same bytes, side by side (ratio = Base64Encode's
// median over memcpy's).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Bl/FixedText.h"
#include "Dialogs/ExportToACAD.h"
#include "Graphics/Matrix.h"
#include "ModelLib/GeometryLib.h"
#include "korrin/SelectionRecords.h"

namespace {

const char kUnit[] = "KORRIN 455 QV R WH";
const char kFamily[] = "KORRIN 455 QV";
const char kParameters[] =
    "TYP=R;SIL=1;EPH=1;WPH=0;EAH=1;WAH=0;KAT=0;D=315;P1=1;P2=4;P3=2;P4=3;";

// The unit's record as a selection leaves it, without ductwork systems.
std::unique_ptr<DlgVar> UnitRecord() {
  auto record = std::make_unique<DlgVar>();
  std::memset(static_cast<void*>(record.get()), 0, sizeof(DlgVar));
  CopyFixedText(record->ClassID, "AFA");
  CopyFixedText(record->ID, kUnit);
  CopyFixedText(record->FamilyProductKey, kFamily);
  CopyFixedText(record->qmdParams, kParameters);
  record->SupplyAirflowLs = 400;
  record->ExtractAirflowLs = 380;
  record->RPressureDemandSupply_Pa = 150;
  record->RPressureDemandExtract_Pa = 120;
  return record;
}

// The unit's geometry as the export builds it.
std::string GeometryBytes(C_BLDll2* library) {
  GeomList list;
  std::memset(&list, 0, sizeof(list));
  geom_list_init(&list);
  library->DrawModel(nullptr, nullptr, nullptr, &list, library->DatabaseHandle, kUnit, "AFA",
                     kFamily, "AFA", kParameters, 0, 0, 7, 1, 7, 1.0, 0.0, 0.0, C_Matrix());
  std::string bytes(reinterpret_cast<const char*>(list.nodes),
                    static_cast<std::size_t>(list.count) * sizeof(GeomNode));
  geom_list_free(&list);
  return bytes;
}

void BM_AhuExportLargestDemoModel(benchmark::State& state) {
  korrin_bench::BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (!bench.ready()) {
    state.SkipWithError("no library object on the demo database");
    return;
  }
  auto record = UnitRecord();
  const std::string file = korrin_bench::BenchDirectory() + "/export.xml";
  for (auto _ : state) {
    if (bench.library()->ExportToACAD(file.c_str(), record.get()) != 0) {
      state.SkipWithError("the export failed");
      return;
    }
  }
  state.counters["nodes"] = static_cast<double>(GeometryBytes(bench.library()).size() / 28);
}
BENCHMARK(BM_AhuExportLargestDemoModel)->Unit(benchmark::kMillisecond);

void BM_Base64EncodeAgainstMemcpy(benchmark::State& state) {
  korrin_bench::BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (!bench.ready()) {
    state.SkipWithError("no library object on the demo database");
    return;
  }
  const std::string bytes = GeometryBytes(bench.library());
  std::vector<char> text(Base64Length(bytes.size()));
  std::vector<char> copy(bytes.size());
  korrin_bench::RunSideBySide(state,
                              {"base64", [&] {
                                 Base64Encode(text.data(), bytes.data(), bytes.size());
                                 benchmark::ClobberMemory();
                                 return true;
                               }},
                              {"memcpy", [&] {
                                 std::memcpy(copy.data(), bytes.data(), bytes.size());
                                 benchmark::ClobberMemory();
                                 return true;
                               }});
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Base64EncodeAgainstMemcpy);

}  // namespace
