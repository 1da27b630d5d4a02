// Speed of the room-side updates with the database check, the call the
// dialogs make when they open and after a change of type: the air terminal
// device (slot 47), the connection part (slot 41, whose check also builds
// the product's model for the collar length limits) and the distribution
// box (slot 35). With refresh the update rebuilds the type list, reads the
// ductwork system file and builds the system list, reads the model
// parameters, notes, descriptions (and for the box its attenuation) from
// the product database and builds the results lines; without it, only the
// system list, accessories and model parameters are renewed. On the demo
// database (Korrin_19d.qpd beside the benchmark program) with the sample
// project's ductwork system file of the source tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"

namespace {

using korrin_bench::BenchLibrary;

template <class Record>
using UpdateSlot = int (C_BLDll2::*)(Record*, bool, bool, bool, bool);

// Runs the kind's update on a record prepared by prepare, after one first
// update that builds its lists.
template <class Record, class Prepare>
void RunUpdate(benchmark::State& state, int (C_BLDll2::*init)(Record*), UpdateSlot<Record> update,
               int (C_BLDll2::*release)(Record*), Prepare prepare) {
  BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (!bench.ready()) {
    state.SkipWithError("cannot open the demo database");
    return;
  }
  C_BLDll2* library = bench.library();
  auto record = std::make_unique<Record>();
  CopyFixedText(record->DuctworkSystemFile, KORRIN_SAMPLE_PROJECT);
  (library->*init)(record.get());
  // The record's choice is the open file, so the database checks find
  // nothing to do.
  CopyFixedText(record->ZK_DB_Local_Name, library->DatabasePath);
  prepare(record.get());
  const bool refresh = state.range(0) != 0;
  (library->*update)(record.get(), true, true, true, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize((library->*update)(record.get(), true, true, refresh, false));
  }
  ComboListData* systems = record->SystemList;  // an aligned copy of the packed member
  state.SetLabel(FixedFieldText(record->ID) + ", " +
                 std::to_string(library->GetComboListDataCount(&systems)) + " systems");
  (library->*release)(record.get());
}

void BM_AirTerminalDeviceUpdateVar(benchmark::State& state) {
  RunUpdate(state, &C_BLDll2::AirTerminalDeviceDlgVar_InitVar,
            &C_BLDll2::AirTerminalDeviceDlgVar_UpdateVar,
            &C_BLDll2::AirTerminalDeviceDlgVar_FreeVar, [](AirTerminalDeviceDlgVar* record) {
              CopyFixedText(record->IEditSupply_l_s, "40");
              CopyFixedText(record->IEditUserCode, "R101");
            });
}

void BM_ConnectionPartUpdateVar(benchmark::State& state) {
  RunUpdate(state, &C_BLDll2::ConnectionPartDlgVar_InitVar,
            &C_BLDll2::ConnectionPartDlgVar_UpdateVar, &C_BLDll2::ConnectionPartDlgVar_FreeVar,
            [](ConnectionPartDlgVar* record) { CopyFixedText(record->ICollarLength_mm, "120"); });
}

void BM_DistributionBoxUpdateVar(benchmark::State& state) {
  RunUpdate(state, &C_BLDll2::DistributionBoxDlgVar_InitVar,
            &C_BLDll2::DistributionBoxDlgVar_UpdateVar, &C_BLDll2::DistributionBoxDlgVar_FreeVar,
            [](DistributionBoxDlgVar* record) {
              // The largest box: fifteen outlets to read and write.
              record->DeviceTypeValue = 4.0f;
              CopyFixedText(record->ID, "RDK 18075/15");
            });
}

BENCHMARK(BM_AirTerminalDeviceUpdateVar)
    ->ArgNames({"refresh"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectionPartUpdateVar)
    ->ArgNames({"refresh"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DistributionBoxUpdateVar)
    ->ArgNames({"refresh"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
