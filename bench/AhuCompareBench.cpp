// Speed of the comparison of every unit type that fits the duty ("Korrin ahu
// --compare"): on a generated database of 200 families that all fit, each
// family selected on a copy of the record and shown, sorted and written as
// JSON, side by side with its floor, 200 updates of the record with the
// lists rebuilt (one per family, which selecting a family costs at least).
// The ratio says what the comparison adds to its updates.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Bl/FixedText.h"
#include "MainUIWin/AhuComparison.h"
#include "MainUIWin/AhuComparisonView.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"

namespace {

constexpr int kFittingFamilies = 200;

// A duty that every generated family can deliver: its flows lie at or
// below the smallest family's lowest flow ceiling and above every floor.
void EnterDuty(DlgVar* record) {
  CopyFixedText(record->IEditSupply_LS, "60");
  CopyFixedText(record->IEditExtract_LS, "60");
  CopyFixedText(record->IEditOutdoorAir_PA, "50");
  CopyFixedText(record->IEditSupplyAir_PA, "100");
  CopyFixedText(record->IEditTotal_PA, "150");
  CopyFixedText(record->IEditExtractAir_PA, "100");
  CopyFixedText(record->IEditExhaustAir_PA, "50");
  CopyFixedText(record->IEditTotal2_PA, "150");
  CopyFixedText(record->IEditHeightFromBottom_MM, "0");
}

void BM_AhuCompare(benchmark::State& state) {
  const std::string path = korrin_bench::GeneratedDatabasePath(kFittingFamilies);
  korrin_bench::BenchLibrary bench(path);
  if (path.empty() || !bench.ready()) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  C_BLDll* library = bench.library();
  DialogRecord record(library);
  // The record's choice is the open file, so the database checks find
  // nothing to do.
  CopyFixedText(record->ZK_DB_Local_Name, bench.library()->DatabasePath);
  record->VRadioGroupDatabase = 1.0f;
  EnterDuty(record.get());
  library->DlgVar_UpdateVar(record.get(), true, true, false, true);
  int offered = 0;
  for (const ComboListData* item : ListItems(record->UnitTypeList)) offered += item->FamilyID[0] != 0;
  if (offered != kFittingFamilies) {
    state.SkipWithError(("the duty fits " + std::to_string(offered) + " families, not 200").c_str());
    return;
  }

  const Arguments none;
  const AhuUnits units = {&FlowUnits()[0], &PressureUnits()[0]};
  const FrontEndSettings settings;
  const OptionValues options = TakeOptions(record.get());
  const AhuSelection noSelection;
  const AhuView inputs = {library, record.get(), &noSelection, units, &settings, {}};
  std::size_t rows = 0;
  const auto compare = [&] {
    Comparison comparison;
    std::string error;
    if (!CompareUnitTypes(library, *record.get(), options, none, {}, units, settings,
                          &comparison, &error)) {
      return false;
    }
    SortComparison(ComparisonOrder::kSound, &comparison.rows);
    benchmark::DoNotOptimize(ComparisonToJson(inputs, comparison, ComparisonOrder::kSound).dump());
    rows = comparison.rows.size();
    return rows == static_cast<std::size_t>(kFittingFamilies);
  };

  DialogRecord single(library);
  single.CopyValuesOf(*record.get());
  const auto updates = [&] {
    for (int position = 1; position <= kFittingFamilies; ++position) {
      single->VSelectedUnitType = static_cast<float>(position);
      library->DlgVar_UpdateVar(single.get(), false, false, false, true);
    }
    return single->FamilyID[0] != 0;
  };
  korrin_bench::RunSideBySide(state, {"compare", compare}, {"updates", updates});
  state.SetLabel(std::to_string(rows) + " unit types compared");
}

BENCHMARK(BM_AhuCompare)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
