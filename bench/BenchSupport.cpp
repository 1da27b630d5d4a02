#include "BenchSupport.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "Bl/FixedText.h"
#include "ProductDbLib/ProductDb.h"
#include "qpdc/ProductCompiler.h"

namespace korrin_bench {
namespace {

std::string g_benchDir;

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

const std::string& SyntheticDatabasePath() {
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
  if (library_ == nullptr || databasePath.empty()) return;
  const std::string messages = std::string(library_->ProgramDirectory) + "/Orvoqpd.ddq";
  const int16_t handle = pdb_open_database(messages.c_str(), databasePath.c_str(), 0);
  if (handle < 0) return;
  library_->DatabaseHandle = handle;
  CopyTerminatedText(library_->DatabasePath, sizeof(library_->DatabasePath), databasePath.c_str());
}

BenchLibrary::~BenchLibrary() {
  if (library_ != nullptr) C_BLDll::Dispose(library_);  // closes the database
}

}  // namespace korrin_bench
