// Speed of the whole air handling unit update (DlgVar_UpdateVar), the one
// call the dialog makes after every change: with refresh it rebuilds the
// unit type list (a scan of up to 1001 records) and the option lists, then
// the identity, states, accessories, system lists, results (operation point
// and sound) and model parameters; without refresh only the latter. On the
// demo database (Korrin_19d.qpd beside the benchmark program), with a unit
// that has fan and sound data, and on the generated 1000-family database,
// whose units have neither.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"

namespace {

using korrin_bench::BenchLibrary;

// An AHU record of the library, initialised and filled with a selection,
// released on destruction.
class UpdateSetup {
 public:
  explicit UpdateSetup(const std::string& databasePath)
      : bench_(databasePath), record_(std::make_unique<DlgVar>()) {
    if (!bench_.ready()) return;
    C_BLDll2* library = bench_.library();
    library->DlgVar_InitVar(record_.get());
    // The record's choice is the open file, so the database checks find
    // nothing to do.
    CopyFixedText(record_->ZK_DB_Local_Name, library->DatabasePath);
    CopyFixedText(record_->IEditSupply_LS, "150");
    CopyFixedText(record_->IEditExtract_LS, "140");
    CopyFixedText(record_->IEditOutdoorAir_PA, "50");
    CopyFixedText(record_->IEditSupplyAir_PA, "100");
    CopyFixedText(record_->IEditTotal_PA, "150");
    CopyFixedText(record_->IEditExtractAir_PA, "100");
    CopyFixedText(record_->IEditExhaustAir_PA, "50");
    CopyFixedText(record_->IEditTotal2_PA, "150");
    CopyFixedText(record_->IEditHeightFromBottom_MM, "0");
    record_->VSelectedUnitType = 1.0f;
  }
  ~UpdateSetup() {
    if (bench_.ready()) bench_.library()->DlgVar_FreeVar(record_.get());
  }
  UpdateSetup(const UpdateSetup&) = delete;
  UpdateSetup& operator=(const UpdateSetup&) = delete;

  bool ready() const { return bench_.ready(); }
  int Update(bool refresh) {
    return bench_.library()->DlgVar_UpdateVar(record_.get(), true, true, false, refresh);
  }
  std::string Unit() const { return FixedFieldText(record_->ID, sizeof(record_->ID)); }
  int UnitTypeCount() {
    ComboListData* list = record_->UnitTypeList;  // an aligned copy of the packed member
    return bench_.library()->GetComboListDataCount(&list);
  }

 private:
  BenchLibrary bench_;
  std::unique_ptr<DlgVar> record_;
};

// Argument 0: database (0 demo, 1 generated); argument 1: refresh.
void BM_DlgVarUpdateVar(benchmark::State& state) {
  const std::string path = korrin_bench::DatabasePath(state.range(0) != 0);
  const bool refresh = state.range(1) != 0;
  UpdateSetup setup(path);
  if (!setup.ready()) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  setup.Update(true);  // the dialog's start: every list built once
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.Update(refresh));
  }
  state.SetLabel(setup.Unit() + ", " + std::to_string(setup.UnitTypeCount()) + " unit types");
}

BENCHMARK(BM_DlgVarUpdateVar)
    ->ArgNames({"synthetic", "refresh"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
