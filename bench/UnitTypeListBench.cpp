// Speed of the unit type list search (GetComboUnitType): a full scan of the
// product database with the member walk, the brand test and the limit
// filter of every family, on the demo database (Korrin_19d.qpd beside the
// benchmark program) and on a generated database of 1000 AHU families (made
// at start in $TMPDIR). The search visits at most 1001 records, so on the
// generated database it examines the header and the first 200 families.
//
// BM_UnitTypeListAgainstFloor measures the search against its floor
// (UnitTypeListFloor: the same records in a plain hash map, the same lookups
// and filters), both timed alternately in one run; its ratio counter is the
// search's median time over the floor's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "UnitTypeListFloor.h"
#include "UtilityLib/Strings.h"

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
  C_BLDll2* library() { return bench_.library(); }
  DlgVar* record() { return record_.get(); }
  int Search() { return bench_.library()->GetComboUnitType(&list_, record_.get()); }
  int ItemCount() { return bench_.library()->GetComboListDataCount(&list_); }
  const ComboListData* list() const { return list_; }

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

// True when both lists hold the same items (the terminator's bytes after
// its Value are left open by the list format).
bool SameItems(const ComboListData* a, const ComboListData* b) {
  for (;; ++a, ++b) {
    if (a->Value != b->Value) return false;
    if (a->Value == NULLFLOAT) return true;
    if (std::memcmp(a, b, sizeof(ComboListData)) != 0) return false;
  }
}

// Argument: supply flow entered in l/s, 0 for none; on the generated
// database of 1000 families.
void BM_UnitTypeListAgainstFloor(benchmark::State& state) {
  const std::string path = korrin_bench::SyntheticDatabasePath();
  SearchSetup setup(path);
  if (!setup.ready()) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  if (state.range(0) > 0) {
    CopyFixedText(setup.record()->IEditSupply_LS, std::to_string(state.range(0)).c_str());
  }
  const korrin_bench::UnitTypeListFloor floor(setup.library()->DatabaseHandle);
  DlgVar floorRecord = *setup.record();
  ComboListData* floorList = nullptr;
  // The floor earns its name only by doing the same work.
  setup.Search();
  floor.Search(&floorRecord, &floorList);
  if (floorList == nullptr || !SameItems(setup.list(), floorList)) {
    korrin_bench::UnitTypeListFloor::FreeList(&floorList);
    state.SkipWithError("the floor builds another list than the search");
    return;
  }
  korrin_bench::RunSideBySide(
      state, {"search", [&] { return setup.Search() == 0; }},
      {"floor", [&] {
         floor.Search(&floorRecord, &floorList);
         return floorList != nullptr;
       }});
  korrin_bench::UnitTypeListFloor::FreeList(&floorList);
  state.SetLabel(std::to_string(setup.ItemCount()) + " items");
}

BENCHMARK(BM_UnitTypeListAgainstFloor)
    ->ArgName("supply_ls")
    ->Arg(0)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
