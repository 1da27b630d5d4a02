// Speed of the air terminal device update (slot 47) with refresh, the call
// the dialog makes when it opens and after every change of device type: it
// rebuilds the device type list, reads the ductwork system file and builds
// the system list, reads the model parameters, notes and descriptions from
// the product database and builds the results lines. On the demo database
// (Korrin_19d.qpd beside the benchmark program) with the sample project's
// ductwork system file of the source tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"

namespace {

using korrin_bench::BenchLibrary;

void BM_AirTerminalDeviceUpdateVar(benchmark::State& state) {
  BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (!bench.ready()) {
    state.SkipWithError("cannot open the demo database");
    return;
  }
  C_BLDll2* library = bench.library();
  auto record = std::make_unique<AirTerminalDeviceDlgVar>();
  CopyFixedText(record->DuctworkSystemFile, KORRIN_SAMPLE_PROJECT);
  library->AirTerminalDeviceDlgVar_InitVar(record.get());
  // The record's choice is the open file, so the database checks find
  // nothing to do.
  CopyFixedText(record->ZK_DB_Local_Name, library->DatabasePath);
  CopyFixedText(record->IEditSupply_l_s, "40");
  CopyFixedText(record->IEditUserCode, "R101");
  const bool refresh = state.range(0) != 0;
  library->AirTerminalDeviceDlgVar_UpdateVar(record.get(), true, true, true, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        library->AirTerminalDeviceDlgVar_UpdateVar(record.get(), true, true, refresh, false));
  }
  ComboListData* systems = record->SystemList;  // an aligned copy of the packed member
  state.SetLabel(FixedFieldText(record->ID) + ", " +
                 std::to_string(library->GetComboListDataCount(&systems)) + " systems");
  library->AirTerminalDeviceDlgVar_FreeVar(record.get());
}

BENCHMARK(BM_AirTerminalDeviceUpdateVar)
    ->ArgNames({"refresh"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
