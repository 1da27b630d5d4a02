/*
 * Gives the test process its own temporary tree and a few file helpers. PrivateDirectories creates
 * the tree under TMPDIR (or /tmp), stores its path in g_root and points the XDG directories and
 * TMPDIR into it. MakeTempDir and ScopedSettingsDirectory make their fresh directories below
 * g_root, so they rely on a PrivateDirectories having been constructed first, as main does. The
 * remaining functions wrap file reads, writes, stat and directory listing.
 */
#include "support/TestEnvironment.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace korrin_test {
namespace {
std::string g_root;
// Numbers the directories MakeTempDir makes; it is atomic so that concurrent tests get distinct
// names such as config-0 and config-1.
std::atomic<int> g_counter{0};
}  // namespace

PrivateDirectories::PrivateDirectories() {
  const char* base = getenv("TMPDIR");
  // TMPDIR is read before this constructor overwrites it; an unset or empty value falls back to
  // /tmp.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/korrin-test-XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so the string's own buffer is passed and then holds the
  // created path.
  if (mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("cannot create test directory");
  root_ = pattern;
  g_root = root_;
  for (const char* sub : {"/config", "/state", "/data", "/tmp"}) mkdir((root_ + sub).c_str(), 0700);
  setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
}

PrivateDirectories::~PrivateDirectories() {
  // Setting KORRIN_KEEP_TEST_DIR keeps the tree for inspection; otherwise it is removed through
  // the shell, and a nonzero exit is only printed, because this runs in a destructor.
  if (getenv("KORRIN_KEEP_TEST_DIR") == nullptr) {
    std::string command = "rm -rf '" + root_ + "'";
    if (std::system(command.c_str()) != 0) std::perror("cleanup");
  }
}

// Static, so helpers and tests can reach the root without holding the object.
const std::string& PrivateDirectories::Root() { return g_root; }

ScopedSettingsDirectory::ScopedSettingsDirectory() {
  // Read before Use changes it, so that the destructor can restore either the old value or its
  // absence.
  const char* previous = getenv("XDG_CONFIG_HOME");
  hadPrevious_ = previous != nullptr;
  if (hadPrevious_) previous_ = previous;
  Use();
}

ScopedSettingsDirectory::~ScopedSettingsDirectory() {
  if (hadPrevious_) {
    setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

void ScopedSettingsDirectory::Use(const std::string& directory) {
  directory_ = directory.empty() ? MakeTempDir("config") : directory;
  setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
}

std::string MakeTempDir(const std::string& hint) {
  // For example, hint "portal" with the counter at 3 gives <root>/portal-3.
  std::string path = g_root + "/" + hint + "-" + std::to_string(g_counter++);
  mkdir(path.c_str(), 0700);
  return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
  return DirectoryEntries(directory, "", "");
}

std::vector<std::string> DirectoryEntries(const std::string& directory, const std::string& prefix,
                                          const std::string& suffix) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(directory.c_str())) {
    while (dirent* entry = readdir(listing)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      // An empty prefix compares zero characters and so matches every name.
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      // The size check keeps the suffix comparison inside the name; "a" checked against ".txt" is
      // skipped.
      if (name.size() < suffix.size() ||
          name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        continue;
      }
      names.push_back(name);
    }
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ProgramDir() {
  char buffer[PATH_MAX];
  // readlink does not add a NUL, so the string is built from the returned length; one byte of the
  // buffer is left spare.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  // Cuts at the last slash, so /build/tests/TextTests gives /build/tests.
  return path.substr(0, path.rfind('/'));
}

}  // namespace korrin_test
