// Faults during a save of the settings store, each asserting that nothing
// that was saved before is lost: the saving process killed at random
// moments, a disk that takes no more bytes, and a directory that cannot be
// written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/SettingsFile.h"
#include "UtilityLib/SettingsStore.h"
#include "support/FileModes.h"
#include "support/TestEnvironment.h"

namespace korrin_test {
namespace {

const char kSettingsKey[] = "Software\\Korrin\\Korrin\\General\\Settings";
const int kValueCount = 40;

std::string ValueName(int i) { return "AHUValue" + std::to_string(i); }

// Every value of one save carries its generation, padded so that a save
// takes a while to write.
std::string GenerationValue(long generation) {
  return std::to_string(generation) + ":" + std::string(300, 'x');
}

// Saves generation to every value with one commit; false when anything
// fails.
bool SaveGeneration(long generation) {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  if (registry->SelectKey(kSettingsKey) != 0) return false;
  for (int i = 0; i < kValueCount; ++i) {
    if (registry->WriteText(ValueName(i).c_str(), GenerationValue(generation).c_str()) != 0) {
      return false;
    }
  }
  return registry->Flush() == 0;
}

// Runs body in a child process and gives its exit code (-1 when it did not
// exit normally).
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class SettingsFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    settings_.Use();
    directory_ = settings_.directory() + "/Korrin";
    path_ = directory_ + "/registry";
  }

  // The generation every value of the file holds; fails the test when the
  // file does not parse or its values come from different saves.
  long StoredGeneration() {
    korrin_util::SettingsKeys keys;
    korrin_util::SettingsParseError error;
    const std::string bytes = ReadFile(path_);
    if (!korrin_util::ParseSettings(bytes, &keys, &error)) {
      ADD_FAILURE() << "damaged at line " << error.line << ": " << error.reason;
      return -1;
    }
    std::set<std::string> values;
    for (int i = 0; i < kValueCount; ++i) values.insert(keys[kSettingsKey][ValueName(i)]);
    if (values.size() != 1) {
      ADD_FAILURE() << "the values come from " << values.size() << " different saves";
      return -1;
    }
    return std::atol(values.begin()->c_str());
  }

  ScopedSettingsDirectory settings_;
  std::string directory_;
  std::string path_;
};

// A process saving again and again is killed at random moments; after every
// kill the file parses and holds the values of one whole save, never older
// than the one before.
TEST_F(SettingsFaultTest, KillDuringASaveLeavesTheOldOrTheNewValues) {
  // Kills land anywhere within a few saves' time, however fast this
  // machine (or a memory checker around the test) lets a save run.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveGeneration(0));
  const long saveMicroseconds = static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                            start)
          .count());
  const long longestWait = std::max(15000L, 4 * saveMicroseconds);
  std::mt19937 random(20261214);
  long last = 0;
  for (int round = 1; round <= 300; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (long generation = round * 100000L;; ++generation) SaveGeneration(generation);
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, longestWait)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const long stored = StoredGeneration();
    ASSERT_GE(stored, last) << "round " << round;
    last = stored;
  }
  EXPECT_GT(last, 0) << "no save completed between the kills";
  EXPECT_TRUE(DirectoryEntries(directory_, "registry.damaged", "").empty());
}

// A disk that takes no more bytes (the file size limit stands in for a full
// disk): the save fails and says so, and the file keeps the old values.
TEST_F(SettingsFaultTest, FullDiskDuringASaveKeepsTheOldFile) {
  ASSERT_TRUE(SaveGeneration(1));
  const std::string before = ReadFile(path_);
  const int result = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {before.size() / 2, before.size() / 2};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    return SaveGeneration(2) ? 1 : 0;
  });
  EXPECT_EQ(result, 0) << "the save did not fail";
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(StoredGeneration(), 1);
}

// A settings directory that cannot be written: the values are still read,
// the save fails, and the file keeps the old values. Only the test's own
// settings directory changes its mode. Where its mode does not bind the
// saving process (a system administrator whose file capabilities cannot be
// given up, or a file system that ignores modes) the test has nothing to
// show and is skipped.
TEST_F(SettingsFaultTest, ReadOnlyDirectoryDuringASaveKeepsTheOldFile) {
  ASSERT_TRUE(SaveGeneration(1));
  const std::string before = ReadFile(path_);
  ASSERT_EQ(chmod(directory_.c_str(), 0555), 0);
  const int kModesDoNotBind = 7;
  const int result = InChild([&] {
    // The system administrator passes every permission check: the saving
    // process gives up the capabilities that let it, so it meets the
    // read-only directory as any user does, without any other directory's
    // owner or mode being touched.
    GiveUpFileOverridesForChild();
    const std::string probe = directory_ + "/probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      unlink(probe.c_str());
      return kModesDoNotBind;
    }
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    if (registry->SelectKey(kSettingsKey) != 0) {
      std::fprintf(stderr, "%s\n", korrin_util::LastSettingsProblem().c_str());
      return 4;
    }
    std::string value;
    if (registry->ReadText(ValueName(0).c_str(), value, 0) != 0 || value != GenerationValue(1)) {
      return 5;
    }
    registry->WriteText(ValueName(0).c_str(), GenerationValue(2).c_str());
    return registry->Flush() < 0 ? 0 : 1;
  });
  ASSERT_EQ(chmod(directory_.c_str(), 0700), 0);
  if (result == kModesDoNotBind) {
    GTEST_SKIP() << "a read-only directory does not stop this process's writes";
  }
  EXPECT_EQ(result, 0) << "1: the save did not fail; 4, 5: the values were not read";
  EXPECT_EQ(ReadFile(path_), before);
}

}  // namespace
}  // namespace korrin_test
