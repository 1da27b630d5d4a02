// Product database speed: opening (loading the whole file into the index),
// record lookup by class and key, and attribute reads in both forms, on the
// demo database (Korrin_19d.qpd beside the benchmark program) and on a
// generated database of 1000 AHU families (BenchSupport).
//
// BM_OpenAgainstSqliteRead measures the open against SQLite's own full read
// of the same file (every row of every table stepped, every value fetched),
// both timed alternately in one run; its ratio counter is the open's median
// time over the full read's. It runs on 1000 generated families, and on
// 10,000 and 100,000 when KORRIN_BENCH_DATABASES names a directory for the
// large files (bench/database-sizes.py sets it).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SqliteFullRead.h"
#include "ProductDbLib/ProductDb.h"

namespace {

// An open database with the unit keys to look up; handle < 0 when it could
// not be opened.
struct BenchDatabase {
  std::string path;
  int16_t handle = -1;
  std::vector<std::string> unitKeys;
};

void CollectUnitKeys(BenchDatabase* db) {
  for (PdbRecord* r = pdb_first_record(db->handle); r != nullptr;
       r = pdb_next_record(db->handle, r)) {
    std::vector<std::string> members;
    char key[32];
    pdb_get_record_id(db->handle, r, nullptr, 0, key, sizeof key);
    pdb_get_family_members(db->handle, "AFA", key, &members);
    db->unitKeys.insert(db->unitKeys.end(), members.begin(), members.end());
  }
}

BenchDatabase& Demo() {
  static BenchDatabase db = [] {
    BenchDatabase d;
    d.path = korrin_bench::DemoDatabasePath();
    d.handle = pdb_open_database(nullptr, d.path.c_str(), 0);
    if (d.handle >= 0) CollectUnitKeys(&d);
    return d;
  }();
  return db;
}

BenchDatabase& Synthetic() {
  static BenchDatabase db = [] {
    BenchDatabase d;
    d.path = korrin_bench::SyntheticDatabasePath();
    if (d.path.empty()) return d;
    d.handle = pdb_open_database(nullptr, d.path.c_str(), 0);
    if (d.handle >= 0) CollectUnitKeys(&d);
    return d;
  }();
  return db;
}

BenchDatabase& Pick(int which) { return which == 0 ? Demo() : Synthetic(); }

bool Ready(benchmark::State& state, const BenchDatabase& db) {
  if (db.handle >= 0 && !db.unitKeys.empty()) return true;
  state.SkipWithError(("cannot open " + db.path).c_str());
  return false;
}

void BM_FindRecord(benchmark::State& state) {
  BenchDatabase& db = Pick(static_cast<int>(state.range(0)));
  if (!Ready(state, db)) return;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& key = db.unitKeys[i++ % db.unitKeys.size()];
    benchmark::DoNotOptimize(pdb_find_record(db.handle, "AFA", key.c_str(), 0));
  }
  state.SetLabel(std::to_string(db.unitKeys.size()) + " units");
}

void BM_ReadAttribute(benchmark::State& state) {
  BenchDatabase& db = Pick(static_cast<int>(state.range(0)));
  if (!Ready(state, db)) return;
  char params[512];
  int16_t count = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& key = db.unitKeys[i++ % db.unitKeys.size()];
    benchmark::DoNotOptimize(
        pdb_read_attribute(db.handle, "AFA", key.c_str(), 1507, &count, params, sizeof params));
    benchmark::ClobberMemory();
  }
}

void BM_RecordAttributePointer(benchmark::State& state) {
  BenchDatabase& db = Pick(static_cast<int>(state.range(0)));
  if (!Ready(state, db)) return;
  std::vector<PdbRecord*> records;
  for (const std::string& key : db.unitKeys) {
    records.push_back(pdb_find_record(db.handle, "AFA", key.c_str(), 0));
  }
  int16_t count = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pdb_get_record_attribute(db.handle, records[i++ % records.size()],
                                                      1658, &count, nullptr, 0));
  }
}

// The unit type list's pattern: scan every record, read 1150, keep families.
void BM_FamilyScan(benchmark::State& state) {
  BenchDatabase& db = Pick(static_cast<int>(state.range(0)));
  if (!Ready(state, db)) return;
  for (auto _ : state) {
    int families = 0;
    pdb_begin_scan(db.handle);
    pdb_rewind_scan(db.handle);
    for (PdbRecord* r = pdb_first_record(db.handle); r != nullptr;
         r = pdb_next_record(db.handle, r)) {
      int32_t kind = 0;
      int16_t count = 0;
      pdb_get_record_attribute(db.handle, r, 1150, &count, &kind, sizeof kind);
      if (count > 0 && kind == 2) ++families;
    }
    pdb_end_scan(db.handle);
    benchmark::DoNotOptimize(families);
  }
  state.SetItemsProcessed(state.iterations() * pdb_record_count(db.handle));
}

void BM_OpenDatabase(benchmark::State& state) {
  BenchDatabase& db = Pick(static_cast<int>(state.range(0)));
  if (!Ready(state, db)) return;
  for (auto _ : state) {
    const int16_t handle = pdb_open_database(nullptr, db.path.c_str(), 0);
    if (handle < 0) {
      state.SkipWithError("open failed");
      break;
    }
    pdb_close_database(handle);
  }
}

void BM_OpenAgainstSqliteRead(benchmark::State& state, int families) {
  const std::string path = korrin_bench::GeneratedDatabasePath(families);
  if (path.empty()) {
    state.SkipWithError("cannot generate the database");
    return;
  }
  korrin_bench::RunSideBySide(state,
                              {"open", [&] {
                                 const int16_t handle = pdb_open_database(nullptr, path.c_str(), 0);
                                 if (handle < 0) return false;
                                 pdb_close_database(handle);
                                 return true;
                               }},
                              {"sqlite_read", [&] {
                                 std::size_t bytes = 0;
                                 const bool read = SqliteFullRead(path, &bytes);
                                 benchmark::DoNotOptimize(bytes);
                                 return read;
                               }});
}

// The large databases only when a directory for them is given.
const bool kOpenRegistered = [] {
  for (int families : {1000, 10000, 100000}) {
    if (families > korrin_bench::kSyntheticFamilies && !korrin_bench::LargeDatabasesGiven()) {
      continue;
    }
    const std::string name = "BM_OpenAgainstSqliteRead/families:" + std::to_string(families);
    benchmark::RegisterBenchmark(name.c_str(), BM_OpenAgainstSqliteRead, families)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// Argument 0: the demo database; 1: the generated 1000-family database.
BENCHMARK(BM_FindRecord)->ArgName("synthetic")->Arg(0)->Arg(1);
BENCHMARK(BM_ReadAttribute)->ArgName("synthetic")->Arg(0)->Arg(1);
BENCHMARK(BM_RecordAttributePointer)->ArgName("synthetic")->Arg(0)->Arg(1);
BENCHMARK(BM_FamilyScan)->ArgName("synthetic")->Arg(0)->Arg(1);
BENCHMARK(BM_OpenDatabase)->ArgName("synthetic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
