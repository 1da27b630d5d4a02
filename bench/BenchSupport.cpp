#include "BenchSupport.h"

#include <limits.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "Bl/FixedText.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PDebug.h"
#include "qpdc/ProductCompiler.h"

namespace korrin_bench {
namespace {

std::string g_benchDir;

// The library's own log mode but for warnings (errors to stderr and the
// log file with their source, information to the log file, traces off).
const unsigned kLibraryLogMode = 4225;
const unsigned kLibraryInfoMode = 4224;
const unsigned kLibraryTraceMode = 128;

}  // namespace

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  const std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

const std::string& BenchDirectory() {
  static const std::string dir = [] {
    const char* tmp = getenv("TMPDIR");
    std::string made =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/korrin-bench-XXXXXX";
    if (mkdtemp(&made[0]) == nullptr) return std::string();
    g_benchDir = made;
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(g_benchDir, ignored);
    });
    setenv("XDG_CONFIG_HOME", (made + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (made + "/state").c_str(), 1);
    return made;
  }();
  return dir;
}

std::string DemoDatabasePath() { return ProgramDirectory() + "/Korrin_19d.qpd"; }

bool LargeDatabasesGiven() {
  const char* dir = getenv(kDatabasesVariable);
  return dir != nullptr && *dir != '\0';
}

std::string GeneratedDatabasePath(int families) {
  static std::map<int, std::string> made;
  auto it = made.find(families);
  if (it != made.end()) return it->second;
  const std::string dir = LargeDatabasesGiven() ? getenv(kDatabasesVariable) : BenchDirectory();
  std::string file;
  if (!dir.empty()) {
    file = dir + "/families-" + std::to_string(families) + ".qpd";
    std::error_code ignored;
    std::string error;
    if (!std::filesystem::is_regular_file(file, ignored) &&
        !qpdc::GenerateSyntheticDatabase(families, file, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      file.clear();
    }
  }
  made[families] = file;
  return file;
}

const std::string& SyntheticDatabasePath() {
  static const std::string path = GeneratedDatabasePath(kSyntheticFamilies);
  return path;
}

std::string DatabasePath(bool synthetic) {
  return synthetic ? SyntheticDatabasePath() : DemoDatabasePath();
}

BenchLibrary::BenchLibrary(const std::string& databasePath) {
  if (BenchDirectory().empty()) return;
  try {
    library_ = static_cast<C_BLDll2*>(C_BLDll::Create(0, nullptr));
  } catch (const char*) {
    library_ = nullptr;
  }
  if (library_ == nullptr) return;
  // Reports are still made, but warnings are written nowhere: a search
  // capped on a large database warns on every one of thousands of
  // iterations, which would flood the terminal and the log.
  PDebug::SetLogMode(kLibraryLogMode, 0, kLibraryInfoMode, kLibraryTraceMode);
  if (databasePath.empty()) return;
  const std::string messages = std::string(library_->ProgramDirectory) + "/Orvoqpd.ddq";
  const int16_t handle = pdb_open_database(messages.c_str(), databasePath.c_str(), 0);
  if (handle < 0) return;
  library_->DatabaseHandle = handle;
  CopyTerminatedText(library_->DatabasePath, sizeof(library_->DatabasePath), databasePath.c_str());
}

BenchLibrary::~BenchLibrary() {
  if (library_ != nullptr) C_BLDll::Dispose(library_);  // closes the database
}

namespace {

// Processor time of the calling thread in microseconds (its own work and
// the kernel's on its behalf, such as page faults): unlike the wall clock it
// does not count the time other programs hold the processor.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Microseconds of processor time one call of run takes; negative when it
// failed.
double TimeOnce(const Contender& contender) {
  const double start = ThreadMicroseconds();
  const bool ok = contender.run();
  const double end = ThreadMicroseconds();
  return ok ? end - start : -1;
}

}  // namespace

double Median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

void RunSideBySide(benchmark::State& state, const Contender& measured, const Contender& floor) {
  std::vector<double> measuredTimes, floorTimes;
  for (auto _ : state) {
    const double m = TimeOnce(measured);
    const double f = TimeOnce(floor);
    if (m < 0 || f < 0) {
      state.SkipWithError((std::string(m < 0 ? measured.name : floor.name) + " failed").c_str());
      return;
    }
    measuredTimes.push_back(m);
    floorTimes.push_back(f);
  }
  if (measuredTimes.empty()) return;
  const double m = Median(measuredTimes);
  const double f = Median(floorTimes);
  // Averaged over the threads of a threaded benchmark, each timing its own.
  const auto average = benchmark::Counter::kAvgThreads;
  state.counters[std::string(measured.name) + "_us"] = benchmark::Counter(m, average);
  state.counters[std::string(floor.name) + "_us"] = benchmark::Counter(f, average);
  state.counters["ratio"] = benchmark::Counter(f > 0 ? m / f : 0, average);
}

}  // namespace korrin_bench
