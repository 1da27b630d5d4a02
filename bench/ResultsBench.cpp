// Speed of the AHU results list (GetResults): the identity of the chosen
// unit, the operation point of both fans from the fan curves, the sound at
// the four connections from the sound tables and the 31 or so lines of the
// list, for demo units (Korrin_19d.qpd beside the benchmark program) of
// three kinds of sound data.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"

namespace {

using korrin_bench::BenchLibrary;

// A demo family and entered values inside its members' limits.
struct DemoSelection {
  const char* family;
  const char* supplyFlow;  // l/s
  const char* extractFlow;
  const char* supplyAir;  // Pa
  const char* outdoorAir;
  const char* extractAir;
  const char* exhaustAir;
};

const DemoSelection kSelections[] = {
    {"KORRIN 410 QV", "100", "90", "80", "40", "70", "30"},      // system curves
    {"KORRIN 415 QV", "150", "100", "120", "60", "60", "40"},    // fixed flows, 5 speeds
    {"KORRIN 455 QV", "600", "550", "150", "100", "120", "80"},  // fixed flows, 8 speeds
};

// A library object on the demo database with an AHU record that chooses the
// selection's family; the record's lists and the results list are released
// on destruction.
class ResultsSetup {
 public:
  explicit ResultsSetup(const DemoSelection& selection)
      : bench_(korrin_bench::DemoDatabasePath()), record_(std::make_unique<DlgVar>()) {
    if (!bench_.ready()) return;
    C_BLDll2* library = bench_.library();
    library->DlgVar_InitVar(record_.get());
    ComboListData* unitTypes = nullptr;
    library->InsertComboListDataItem(&unitTypes, 1, -1, selection.family, selection.family,
                                     selection.family, "");
    record_->UnitTypeList = unitTypes;
    record_->VSelectedUnitType = 1;
    CopyFixedText(record_->IEditSupply_LS, selection.supplyFlow);
    CopyFixedText(record_->IEditExtract_LS, selection.extractFlow);
    CopyFixedText(record_->IEditSupplyAir_PA, selection.supplyAir);
    CopyFixedText(record_->IEditOutdoorAir_PA, selection.outdoorAir);
    CopyFixedText(record_->IEditExtractAir_PA, selection.extractAir);
    CopyFixedText(record_->IEditExhaustAir_PA, selection.exhaustAir);
  }
  ~ResultsSetup() {
    if (!bench_.ready()) return;
    bench_.library()->FreeComboListData(&results_);
    bench_.library()->DlgVar_FreeVar(record_.get());
  }
  ResultsSetup(const ResultsSetup&) = delete;
  ResultsSetup& operator=(const ResultsSetup&) = delete;

  bool ready() const { return bench_.ready(); }
  int Run() { return bench_.library()->GetResults(&results_, record_.get()); }
  int LineCount() { return bench_.library()->GetComboListDataCount(&results_); }
  std::string UnitID() const { return FixedFieldText(record_->ID); }
  double FanSpeed() const { return record_->RFanspeedSupply; }

 private:
  BenchLibrary bench_;
  std::unique_ptr<DlgVar> record_;
  // The list is kept outside the packed record, as a caller's aligned copy.
  ComboListData* results_ = nullptr;
};

// Argument 0: index into kSelections.
void BM_GetResults(benchmark::State& state) {
  const DemoSelection& selection = kSelections[state.range(0)];
  ResultsSetup setup(selection);
  if (!setup.ready()) {
    state.SkipWithError("cannot open the demo database");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.Run());
  }
  char label[96];
  std::snprintf(label, sizeof(label), "%s, fan speed %.1f, %d lines", setup.UnitID().c_str(),
                setup.FanSpeed(), setup.LineCount());
  state.SetLabel(label);
}

BENCHMARK(BM_GetResults)->ArgName("unit")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
