// Shared set-up of the library benchmarks: the program directory with the
// built data files, a private directory per run for the settings and logs
// of the library objects, the demo database and a generated database of many
// AHU families, and a library object working on one product database.
#ifndef KORRIN_BENCH_BENCHSUPPORT_H_
#define KORRIN_BENCH_BENCHSUPPORT_H_

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"

namespace korrin_bench {

// The directory of the running benchmark program, where the demo database
// Korrin_19d.qpd and the message files lie.
std::string ProgramDirectory();

// A private directory for this run (below $TMPDIR), removed at exit. The
// first call points XDG_CONFIG_HOME and XDG_STATE_HOME into it, so the
// library objects never touch the user's own settings or log. Empty when it
// could not be made.
const std::string& BenchDirectory();

// The demo database Korrin_19d.qpd of the program directory.
std::string DemoDatabasePath();

// Families of the generated database.
constexpr int kSyntheticFamilies = 1000;

// Environment variable naming a directory of generated databases
// (families-N.qpd, as bench/database-sizes.py makes them). When it is set,
// generated databases are taken from there, or made there and kept; the
// benchmarks on 10,000 and 100,000 families run only then, as they need
// hundreds of megabytes and seconds per step.
constexpr const char* kDatabasesVariable = "KORRIN_BENCH_DATABASES";
bool LargeDatabasesGiven();

// A database of families AHU families with four units each
// (qpdc::GenerateSyntheticDatabase): families-N.qpd in the directory of
// kDatabasesVariable, or written once per run into BenchDirectory(); empty
// when that failed (the reason is printed).
std::string GeneratedDatabasePath(int families);

// The generated database of kSyntheticFamilies families.
const std::string& SyntheticDatabasePath();

// The database a benchmark argument chooses: the generated one when
// synthetic, otherwise the demo database.
std::string DatabasePath(bool synthetic);

// A library object made by C_BLDll::Create with databasePath open as its
// current product database; disposed (closing the database) on
// destruction. Not ready when the private directory, the object or the
// database could not be had.
class BenchLibrary {
 public:
  explicit BenchLibrary(const std::string& databasePath);
  ~BenchLibrary();
  BenchLibrary(const BenchLibrary&) = delete;
  BenchLibrary& operator=(const BenchLibrary&) = delete;

  bool ready() const { return library_ != nullptr && library_->DatabaseHandle >= 0; }
  C_BLDll2* library() { return library_; }

 private:
  C_BLDll2* library_ = nullptr;
};

// One way of doing a piece of work, for RunSideBySide: run does it once and
// answers false when it failed.
struct Contender {
  const char* name;
  std::function<bool()> run;
};

// Times the measured work and its floor alternately, once each per benchmark
// iteration, so that the load other programs put on the machine weighs on
// both alike, and counts the processor time of the calling thread, which
// other programs taking turns on the processor do not lengthen. Reports the
// median of each in microseconds (counters NAME_us) and ratio, the measured
// median over the floor's.
void RunSideBySide(benchmark::State& state, const Contender& measured, const Contender& floor);

// The median of samples; 0 for none.
double Median(std::vector<double> samples);

}  // namespace korrin_bench

#endif  // KORRIN_BENCH_BENCHSUPPORT_H_
