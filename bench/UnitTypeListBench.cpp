// Speed of the unit type list search (GetComboUnitType): a full scan of the
// product database with the member walk, the brand test and the limit
// filter of every family, on the demo database (Korrin_19d.qpd beside the
// benchmark program) and on a generated database of 1000 AHU families (made
// at start in $TMPDIR). The search visits at most 1001 records, so on the
// generated database it examines the header and the first 200 families.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Bl/C_BLDll2.h"
#include "Bl/FixedText.h"
#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"

namespace {

constexpr int kSyntheticFamilies = 1000;

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  const std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

std::string g_benchDir;

// A private directory for this run, removed at exit. The library objects'
// settings and log go there too, so a run never touches the user's own.
const std::string& BenchDirectory() {
  static const std::string dir = [] {
    const char* tmp = getenv("TMPDIR");
    std::string made =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/unittypelist-bench-XXXXXX";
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

// The generated database, written once per run; empty when that failed.
const std::string& SyntheticPath() {
  static const std::string path = [] {
    if (BenchDirectory().empty()) return std::string();
    std::string error;
    const std::string file = BenchDirectory() + "/synthetic.qpd";
    if (!qpdc::GenerateSyntheticDatabase(kSyntheticFamilies, file, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return std::string();
    }
    return file;
  }();
  return path;
}

// A library object working on one database file, with an AHU record whose
// unit type list it owns; everything is released on destruction.
class SearchSetup {
 public:
  explicit SearchSetup(const std::string& databasePath) : record_(std::make_unique<DlgVar>()) {
    if (BenchDirectory().empty()) return;
    try {
      library_ = static_cast<C_BLDll2*>(C_BLDll::Create(0, nullptr));
    } catch (const char*) {
      library_ = nullptr;
    }
    if (library_ == nullptr || databasePath.empty()) return;
    const std::string messages = std::string(library_->ProgramDirectory) + "/Orvoqpd.ddq";
    const int16_t handle = pdb_open_database(messages.c_str(), databasePath.c_str(), 0);
    if (handle < 0) return;
    library_->DatabaseHandle = handle;
    CopyTerminatedText(library_->DatabasePath, sizeof(library_->DatabasePath),
                       databasePath.c_str());
  }
  ~SearchSetup() {
    if (library_ == nullptr) return;
    library_->FreeComboListData(&list_);
    C_BLDll::Dispose(library_);  // closes the database
  }
  SearchSetup(const SearchSetup&) = delete;
  SearchSetup& operator=(const SearchSetup&) = delete;

  bool ready() const { return library_ != nullptr && library_->DatabaseHandle >= 0; }
  DlgVar* record() { return record_.get(); }
  int Search() { return library_->GetComboUnitType(&list_, record_.get()); }
  int ItemCount() { return library_->GetComboListDataCount(&list_); }

 private:
  C_BLDll2* library_ = nullptr;
  std::unique_ptr<DlgVar> record_;
  ComboListData* list_ = nullptr;
};

// Argument 0: database (0 demo, 1 generated); argument 1: supply flow
// entered in l/s, 0 for none.
void BM_GetComboUnitType(benchmark::State& state) {
  const bool synthetic = state.range(0) != 0;
  const std::string path = synthetic ? SyntheticPath() : ProgramDirectory() + "/Korrin_19d.qpd";
  SearchSetup setup(path);
  if (!setup.ready()) {
    state.SkipWithError(("cannot open " + path).c_str());
    return;
  }
  if (state.range(1) > 0) {
    CopyFixedText(setup.record()->IEditSupply_LS, sizeof(setup.record()->IEditSupply_LS),
                  std::to_string(state.range(1)).c_str());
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
