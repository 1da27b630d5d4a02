// Speed of the unit type list search (GetComboUnitType): a full scan of the
// product database with the member walk, the brand test and the limit
// filter of every family, on the demo database (Korrin_19d.qpd beside the
// benchmark program) and on a generated database of 1000 AHU families (made
// at start in $TMPDIR). The search visits at most 1001 records, so on the
// generated database it examines the header and the first 200 families.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"

namespace {

using korrin_bench::BenchLibrary;

// A library object working on one database file, with an AHU record whose
// unit type list it owns; everything is released on destruction.
class SearchSetup {
 public:
  explicit SearchSetup(const std::string& databasePath)
      : bench_(databasePath), record_(std::make_unique<DlgVar>()) {}
  ~SearchSetup() {
    if (bench_.library() != nullptr) bench_.library()->FreeComboListData(&list_);
  }
  SearchSetup(const SearchSetup&) = delete;
  SearchSetup& operator=(const SearchSetup&) = delete;

  bool ready() const { return bench_.ready(); }
  DlgVar* record() { return record_.get(); }
  int Search() { return bench_.library()->GetComboUnitType(&list_, record_.get()); }
  int ItemCount() { return bench_.library()->GetComboListDataCount(&list_); }

 private:
  BenchLibrary bench_;
  std::unique_ptr<DlgVar> record_;
  ComboListData* list_ = nullptr;
};

// Argument 0: database (0 demo, 1 generated); argument 1: supply flow
// entered in l/s, 0 for none.
void BM_GetComboUnitType(benchmark::State& state) {
  const std::string path = korrin_bench::DatabasePath(state.range(0) != 0);
  SearchSetup setup(path);
  if (!setup.ready()) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  if (state.range(1) > 0) {
    CopyFixedText(setup.record()->IEditSupply_LS, std::to_string(state.range(1)).c_str());
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(setup.Search());
  }
  state.SetLabel(std::to_string(setup.ItemCount()) + " items");
}

BENCHMARK(BM_GetComboUnitType)
    ->ArgNames({"synthetic", "supply_ls"})
    ->Args({0, 0})
    ->Args({0, 150})
    ->Args({1, 0})
    ->Args({1, 300})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
