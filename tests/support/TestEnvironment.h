// Helpers shared by the tests: the private directories of a test process
// and small file utilities.
#ifndef KORRIN_TESTS_SUPPORT_TESTENVIRONMENT_H_
#define KORRIN_TESTS_SUPPORT_TESTENVIRONMENT_H_

#include <string>
#include <vector>

namespace korrin_test {

// Creates a private directory and points XDG_CONFIG_HOME, XDG_STATE_HOME,
// XDG_DATA_HOME and TMPDIR into it for the life of the object.
class PrivateDirectories {
 public:
  PrivateDirectories();
  ~PrivateDirectories();
  static const std::string& Root();

 private:
  std::string root_;
};

// Points XDG_CONFIG_HOME, and so the settings store, at a fresh empty
// directory for the object's life and restores the previous value (or its
// absence) afterwards.
class ScopedSettingsDirectory {
 public:
  ScopedSettingsDirectory();
  ~ScopedSettingsDirectory();
  ScopedSettingsDirectory(const ScopedSettingsDirectory&) = delete;
  ScopedSettingsDirectory& operator=(const ScopedSettingsDirectory&) = delete;

  // Switches to directory, or to another fresh one when it is empty.
  void Use(const std::string& directory = "");
  const std::string& directory() const { return directory_; }

 private:
  bool hadPrevious_;
  std::string previous_;
  std::string directory_;
};

// A fresh, empty directory below the private root.
std::string MakeTempDir(const std::string& hint);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool PathExists(const std::string& path);
// The names in a directory, "." and ".." left out, in sorted order; empty
// when the directory cannot be read.
std::vector<std::string> DirectoryEntries(const std::string& directory);
// The same, only the names that begin with prefix and end with suffix.
std::vector<std::string> DirectoryEntries(const std::string& directory, const std::string& prefix,
                                          const std::string& suffix);
// The directory of the running test program (where the built data files lie).
std::string ProgramDir();

}  // namespace korrin_test

#endif  // KORRIN_TESTS_SUPPORT_TESTENVIRONMENT_H_
