// The POSIX services behind Win32.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnvironment.h"
#include "win32/Win32.h"

namespace {

// Gives "" when getcwd fails.
std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "";
}

TEST(Win32Test, SetCurrentDirectoryChangesOnlyToExistingDirectories) {
  std::string previous = CurrentDirectory();
  std::string target = korrin_test::MakeTempDir("cwd");
  char resolved[PATH_MAX];
  // getcwd reports the resolved path, so the comparison uses realpath of the target.
  ASSERT_NE(realpath(target.c_str(), resolved), nullptr);

  EXPECT_TRUE(SetCurrentDirectoryA(target.c_str()));
  EXPECT_EQ(CurrentDirectory(), resolved);
  // Failed changes, including empty and null paths, leave the directory unchanged.
  EXPECT_FALSE(SetCurrentDirectoryA((target + "/missing").c_str()));
  EXPECT_FALSE(SetCurrentDirectoryA(""));
  EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
  EXPECT_EQ(CurrentDirectory(), resolved);
  ASSERT_TRUE(SetCurrentDirectoryA(previous.c_str()));
}

// FileExists is false for directories, missing paths, "" and null.
TEST(Win32Test, FileExistsOnlyForRegularFiles) {
  std::string dir = korrin_test::MakeTempDir("exists");
  korrin_test::WriteFile(dir + "/file.qpd", "x");
  EXPECT_TRUE(FileExists((dir + "/file.qpd").c_str()));
  EXPECT_FALSE(FileExists(dir.c_str()));
  EXPECT_FALSE(FileExists((dir + "/missing.qpd").c_str()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST(Win32Test, TemporaryDirectoryFollowsTmpdir) {
  std::string saved = std::getenv("TMPDIR");
  setenv("TMPDIR", "/var/tmp/korrin-probe/", 1);
  // The trailing slash of TMPDIR is dropped.
  EXPECT_EQ(TemporaryDirectory(), "/var/tmp/korrin-probe");
  unsetenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  EXPECT_EQ(TemporaryDirectory(), "/tmp");
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(TemporaryDirectory(), "/tmp");
  setenv("TMPDIR", saved.c_str(), 1);
  EXPECT_EQ(TemporaryDirectory(), saved);
}

// Each thread enters twice before leaving twice, which tests re-entry. The read-then-write of
// counter would lose increments without the lock, so 4 × 10000 must give exactly 40000.
TEST(Win32Test, CriticalSectionSerialisesThreadsAndIsReentrant) {
  CriticalSection* section = InitializeCriticalSection();
  ASSERT_NE(section, nullptr);
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([section, &counter] {
      for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(section);
        EnterCriticalSection(section);  // the owner may enter again
        long seen = counter;
        counter = seen + 1;
        LeaveCriticalSection(section);
        LeaveCriticalSection(section);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 40000);
  DeleteCriticalSection(section);
}

}  // namespace
