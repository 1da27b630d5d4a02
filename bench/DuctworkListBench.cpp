// The ductwork system lists of a large CAD project: reading the ductwork
// system file and building the unit's system list and the four duct lists
// from it, as an air handling unit update does. The counter per_system is
// the time of one step over the number of systems; a list that costs the
// same per system at any length grows linearly. 10,000 systems always run;
// 300,000 only when KORRIN_BENCH_DATABASES names a directory for the large
// generated files (bench/database-sizes.py sets it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "Bl/DuctworkSystems.h"

namespace {

// A ductwork system file of that many systems of the four duct types in
// turn, written once per run (or kept in the large files' directory); empty
// when it could not be written.
std::string GeneratedDuctworkFile(int systems) {
  const char* kept = korrin_bench::LargeDatabasesGiven()
                         ? std::getenv(korrin_bench::kDatabasesVariable)
                         : nullptr;
  const std::string directory = kept != nullptr ? kept : korrin_bench::BenchDirectory();
  if (directory.empty()) return std::string();
  const std::string path = directory + "/ductwork-" + std::to_string(systems) + ".xml";
  if (std::FILE* existing = std::fopen(path.c_str(), "r")) {
    std::fclose(existing);
    return path;
  }
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return std::string();
  std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DuctworkSystems>\n");
  for (int i = 1; i <= systems; ++i) {
    std::fprintf(out, "  <DuctworkSystem ID=\"%d\" Name=\"System %d\" TypeID=\"%d\"/>\n", i, i,
                 i % 4);
  }
  std::fprintf(out, "</DuctworkSystems>\n");
  return std::fclose(out) == 0 ? path : std::string();
}

void BM_DuctworkLists(benchmark::State& state, int count) {
  const std::string path = GeneratedDuctworkFile(count);
  korrin_bench::BenchLibrary bench(korrin_bench::DemoDatabasePath());
  if (path.empty() || !bench.ready()) {
    state.SkipWithError("cannot write the ductwork file or open the demo database");
    return;
  }
  C_BLDll2& library = *bench.library();
  DuctworkSystemList systems;
  ComboListData* lists[5] = {};
  const int types[5] = {kAnySystem, kSupplySystem, kOutdoorSystem, kExtractSystem, kExhaustSystem};
  for (auto _ : state) {
    library.ReadDuctworkSystems(&systems, path.c_str());
    for (int i = 0; i < 5; ++i) FillSystemList(library, &lists[i], systems, types[i]);
    if (library.GetComboListDataCount(&lists[0]) != count) {
      state.SkipWithError("the system list lacks systems");
      break;
    }
    state.PauseTiming();
    for (ComboListData*& list : lists) library.FreeComboListData(&list);
    state.ResumeTiming();
  }
  for (ComboListData*& list : lists) library.FreeComboListData(&list);
  state.counters["per_system"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool kDuctworkRegistered = [] {
  for (int systems : {10000, 300000}) {
    if (systems > 10000 && !korrin_bench::LargeDatabasesGiven()) continue;
    const std::string name = "BM_DuctworkLists/systems:" + std::to_string(systems);
    benchmark::RegisterBenchmark(name.c_str(), BM_DuctworkLists, systems)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
