// The settings store behind PRegistryApp: round trips, batching, commits from
// several processes, damaged files and unusable locations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/FileModes.h"
#include "support/ReportCapture.h"
#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/SettingsBatch.h"
#include "UtilityLib/SettingsStore.h"
#include "support/TestEnvironment.h"

namespace {

// The key most tests select; the doubled backslashes are C escapes, so the stored key path uses
// single backslashes between its parts.
const char kSettingsKey[] = "Software\\Korrin\\Korrin\\General\\Settings";

// Returns a new object from PRegistryApp::Get with key already selected. A failed selection is
// recorded as a test failure, but the object is still returned. Every call gives a separate object
// with its own snapshot and pending writes, so tests use several to stand for independent readers
// and writers. The unique_ptr deletes the object when it goes out of scope, and the tests below
// show that deletion commits whatever is still pending.
std::unique_ptr<PRegistryApp> OpenKey(const char* key = kSettingsKey) {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  EXPECT_EQ(registry->SelectKey(key), 0);
  return registry;
}

// The string starts as "(missing)" and ReadText leaves it alone when the name is absent, so an
// absent value reads back as that marker. MissingValuesLeaveTheBufferUnchanged checks this rule.
std::string Read(PRegistryApp* registry, const char* name) {
  std::string value = "(missing)";
  registry->ReadText(name, value, 0);
  return value;
}

// Gives full paths ("dir/name") of the entries in dir whose names start with prefix. The order of
// the entries is not relied on anywhere except where a single match is expected.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const std::string& name : korrin_test::DirectoryEntries(dir, prefix, "")) {
    names.push_back(dir + "/" + name);
  }
  return names;
}

// Each test works in its own configuration directory.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // Every test starts in an empty configuration directory, so no test sees files left by another.
  void SetUp() override { UseFreshDirectory(); }

  // Points the settings at a new directory and derives the places the store is expected to use: a
  // subdirectory (dir_) that holds the store file (path_). Loops call this again so that each case
  // starts clean.
  void UseFreshDirectory() {
    settings_.Use();
    config_ = settings_.directory();
    dir_ = config_ + "/Korrin";
    path_ = dir_ + "/registry";
  }

  // Owns the test's configuration directory; Use() switches the settings to a new one, or to a
  // given path.
  korrin_test::ScopedSettingsDirectory settings_;
  std::string config_;
  // The store's own directory, where the file, its lock file, temporary files and damaged copies
  // are all kept.
  std::string dir_;
  // The store file; the lock file is this path plus ".lock".
  std::string path_;
};

TEST_F(SettingsStoreTest, StorePathFollowsTheEnvironment) {
  EXPECT_EQ(PRegistryApp::StorePath(), path_);
}

// Names, values and the key itself contain newlines, '=', brackets, backslashes, control bytes,
// '#' and UTF-8: everything a line-based file has to escape. Each pair must come back byte for
// byte through the file.
TEST_F(SettingsStoreTest, AwkwardBytesRoundTrip) {
  const std::vector<std::pair<std::string, std::string>> values = {
      {"ZK_DB_Name", "Korrin_19d.qpd"},
      {"multi line", "first\nsecond\r\nthird"},
      {"name=with=equals", "value=with=equals"},
      {"brackets]", "[x]"},
      {"back\\slash", "C:\\Temp\\\\x41"},
      {"control", "\x01\x02\t\x1F\x7F"},
      {"#hash", "#not a comment"},
      {"[bracket", " spaces around "},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "40 \xE2\x82\xAC / m\xC2\xB3"},
      {"empty", ""},
  };
  // The key holds ']', '=' and a control byte, so section names are escaped as well as values.
  const char* awkwardKey = "Software\\Korrin\\odd]key=\x01";
  {
    auto registry = OpenKey(awkwardKey);
    for (const auto& value : values) {
      ASSERT_EQ(registry->WriteText(value.first.c_str(), value.second.c_str()), 0);
    }
    // Flush before the object dies, so the round trip goes through Flush and not through the
    // destructor.
    ASSERT_EQ(registry->Flush(), 0);
  }
  // A new object reads from the file, not from the writer's memory.
  auto reader = OpenKey(awkwardKey);
  for (const auto& value : values) {
    EXPECT_EQ(Read(reader.get(), value.first.c_str()), value.second) << value.first;
  }
  // The file stays readable for a person: plain values and UTF-8 as they are.
  std::string file = korrin_test::ReadFile(path_);
  // 34 is the byte length of the header line including its newline.
  EXPECT_EQ(file.compare(0, 34, "# Korrin settings store, format 1\n"), 0) << file;
  // A plain value is stored unescaped as a "name=value" line.
  EXPECT_NE(file.find("\nZK_DB_Name=Korrin_19d.qpd\n"), std::string::npos) << file;
  // UTF-8 in names and values is written as it is, not escaped.
  EXPECT_NE(file.find("\nGr\xC3\xB6\xC3\x9F"
                      "e=40 \xE2\x82\xAC / m\xC2\xB3\n"),
            std::string::npos);
}

TEST_F(SettingsStoreTest, PendingWritesStayInTheObjectUntilFlushed) {
  auto writer = OpenKey();
  auto reader = OpenKey();
  ASSERT_EQ(writer->WriteText("Language", "1512"), 0);
  EXPECT_EQ(Read(writer.get(), "Language"), "1512");  // own writes are visible
  EXPECT_EQ(Read(reader.get(), "Language"), "(missing)");
  // Nothing touches the disk before a flush; the store file does not even exist yet.
  EXPECT_FALSE(korrin_test::PathExists(path_));

  ASSERT_EQ(writer->Flush(), 0);
  // The reader keeps the snapshot it took when it selected the key, even after another object
  // commits.
  EXPECT_EQ(Read(reader.get(), "Language"), "(missing)");  // still its snapshot
  // Selecting the key again takes a new snapshot from the file.
  ASSERT_EQ(reader->SelectKey(kSettingsKey), 0);
  EXPECT_EQ(Read(reader.get(), "Language"), "1512");
  EXPECT_EQ(Read(OpenKey().get(), "Language"), "1512");
}

// Switching keys keeps the writes already pending for the first key. Deleting the object then
// commits the writes for both keys.
TEST_F(SettingsStoreTest, DestructionCommitsAndKeysStayApart) {
  {
    auto registry = OpenKey("Software\\Korrin\\A");
    registry->WriteText("Value", "in A");
    ASSERT_EQ(registry->SelectKey("Software\\Korrin\\B"), 0);
    registry->WriteText("Value", "in B");
  }
  EXPECT_EQ(Read(OpenKey("Software\\Korrin\\A").get(), "Value"), "in A");
  EXPECT_EQ(Read(OpenKey("Software\\Korrin\\B").get(), "Value"), "in B");
  // A key never written to reads as missing, not as a copy of another key.
  EXPECT_EQ(Read(OpenKey("Software\\Korrin\\C").get(), "Value"), "(missing)");
}

// A flush merges its own pending writes into the current file rather than writing out its whole
// snapshot. If it did the latter, second's commit would drop OnlyFirst.
TEST_F(SettingsStoreTest, CommitsOfTwoObjectsMerge) {
  auto first = OpenKey();
  auto second = OpenKey();
  first->WriteText("Shared", "first");
  first->WriteText("OnlyFirst", "1");
  second->WriteText("Shared", "second");
  second->WriteText("OnlySecond", "2");
  ASSERT_EQ(first->Flush(), 0);
  ASSERT_EQ(second->Flush(), 0);
  auto reader = OpenKey();
  EXPECT_EQ(Read(reader.get(), "OnlyFirst"), "1");
  EXPECT_EQ(Read(reader.get(), "OnlySecond"), "2");
  // For a name both objects wrote, the last flush decides.
  EXPECT_EQ(Read(reader.get(), "Shared"), "second");        // the later commit wins
  EXPECT_EQ(Read(second.get(), "OnlyFirst"), "1");          // a commit refreshes the snapshot
  EXPECT_EQ(Read(first.get(), "OnlySecond"), "(missing)");  // until then: its snapshot
}

// What another thread (outside the batch) reads from the file, or commits.
std::string ReadElsewhere(const char* name) {
  std::string value;
  std::thread([&] { value = Read(OpenKey().get(), name); }).join();
  return value;
}

// While a SettingsBatch lives, flushes on its thread go into the batch. Reads on that thread see
// the batch's commits, and the file is written once, by Commit.
TEST_F(SettingsStoreTest, BatchReadsOnceAndCommitsOnceAtItsEnd) {
  {
    auto seed = OpenKey();
    seed->WriteText("Kept", "old");
    ASSERT_EQ(seed->Flush(), 0);
  }
  {
    // The batch is created before any object of the block, so every flush below lands in it.
    SettingsBatch batch;
    auto first = OpenKey();
    first->WriteText("First", "1");
    ASSERT_EQ(first->Flush(), 0);
    auto second = OpenKey();
    EXPECT_EQ(Read(second.get(), "First"), "1") << "the batch reads its own commits";
    second->WriteText("Second", "2");
    ASSERT_EQ(second->Flush(), 0);
    // The flushes above did not reach the file.
    EXPECT_EQ(ReadElsewhere("First"), "(missing)") << "committed before the batch ended";
    // A commit made outside the batch goes straight to the file.
    std::thread([] {
      auto other = OpenKey();
      other->WriteText("Other", "3");
      EXPECT_EQ(other->Flush(), 0);
    }).join();
    // The batch read the file once and does not read it again, so the other thread's commit is not
    // visible here.
    EXPECT_EQ(Read(OpenKey().get(), "Other"), "(missing)") << "the batch reads the file once";
    std::string problem;
    // Commit returns 0 on success; on failure it fills problem with the reason.
    EXPECT_EQ(batch.Commit(&problem), 0) << problem;
    EXPECT_EQ(ReadElsewhere("Second"), "2");
  }
  // The batch commit merged with the other thread's value instead of replacing the file, so all
  // four names are present.
  auto reader = OpenKey();
  for (const auto& expected : std::vector<std::pair<const char*, const char*>>{
           {"Kept", "old"}, {"First", "1"}, {"Second", "2"}, {"Other", "3"}}) {
    EXPECT_EQ(Read(reader.get(), expected.first), expected.second) << expected.first;
  }
}

// A command run inside a page's pass makes its own batch: it joins the
// page's, so its writes reach the file once, when the page's batch commits.
TEST_F(SettingsStoreTest, InnerBatchJoinsTheOuterOne) {
  SettingsBatch outer;
  auto before = OpenKey();
  before->WriteText("Outer", "1");
  ASSERT_EQ(before->Flush(), 0);
  {
    // An inner batch on the same thread joins the outer one and does not start its own.
    SettingsBatch inner;
    auto reader = OpenKey();
    EXPECT_EQ(Read(reader.get(), "Outer"), "1") << "the inner batch reads the outer one's writes";
    reader->WriteText("Inner", "2");
    ASSERT_EQ(reader->Flush(), 0);
    // An inner batch's Commit succeeds without writing the file; a null problem pointer is
    // accepted.
    EXPECT_EQ(inner.Commit(nullptr), 0);
    EXPECT_EQ(ReadElsewhere("Inner"), "(missing)") << "the inner batch committed";
  }
  // Ending the inner batch does not commit the outer one.
  EXPECT_EQ(ReadElsewhere("Outer"), "(missing)") << "the inner batch's end committed";
  EXPECT_EQ(Read(OpenKey().get(), "Inner"), "2") << "the outer batch lost the inner one's writes";
  std::string problem;
  // Only the outer batch's commit writes the file, and it carries the inner batch's writes too.
  ASSERT_EQ(outer.Commit(&problem), 0) << problem;
  EXPECT_EQ(ReadElsewhere("Outer"), "1");
  EXPECT_EQ(ReadElsewhere("Inner"), "2");
}

// Four forked processes each run 25 rounds. Each round uses a fresh object, writes a name unique
// to that child and round, and overwrites the child's "last" value. Even rounds flush; odd rounds
// leave the commit to delete. Every value must survive the interleaved commits.
TEST_F(SettingsStoreTest, ConcurrentProcessesKeepEachOthersValues) {
  const int kChildren = 4;
  const int kRounds = 25;
  std::vector<pid_t> children;
  for (int child = 0; child < kChildren; ++child) {
    // Each child inherits the parent's memory, including the settings location.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failures = 0;
      for (int round = 0; round < kRounds; ++round) {
        PRegistryApp* registry = PRegistryApp::Get();
        std::string name = "child" + std::to_string(child) + "-" + std::to_string(round);
        if (registry->SelectKey(kSettingsKey) != 0) ++failures;
        if (registry->WriteText(name.c_str(), std::to_string(round * 31).c_str()) != 0) {
          ++failures;
        }
        registry->WriteText(("last" + std::to_string(child)).c_str(),
                            std::to_string(round).c_str());
        if (round % 2 == 0 && registry->Flush() != 0) ++failures;
        // In odd rounds nothing was flushed, so this delete is the only commit for that round.
        delete registry;  // commits what is still pending
      }
      // _exit ends the child without running the test framework's or the parent's cleanup. The
      // exit status carries the outcome back to waitpid.
      _exit(failures == 0 ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto reader = OpenKey();
  for (int child = 0; child < kChildren; ++child) {
    for (int round = 0; round < kRounds; ++round) {
      std::string name = "child" + std::to_string(child) + "-" + std::to_string(round);
      // Every child's value from every round must be present, so no commit replaced another
      // process's values.
      EXPECT_EQ(Read(reader.get(), name.c_str()), std::to_string(round * 31)) << name;
    }
    // Each child commits its rounds in order, so its last value is from round kRounds - 1, that is
    // 24.
    EXPECT_EQ(Read(reader.get(), ("last" + std::to_string(child)).c_str()),
              std::to_string(kRounds - 1));
  }
  // No commit left a temporary file behind.
  EXPECT_TRUE(FilesStartingWith(dir_, "registry.tmp").empty());
}

// Each damaged file must be reported once as a warning naming the file, the offending line and
// "damaged". The file is set aside byte for byte under a "registry.damaged-" name, and the store
// then carries on empty.
TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsAfresh) {
  const std::string header = "# Korrin settings store, format 1\n";
  struct Case {
    std::string bytes;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"[Software]\nA=1\n", "line 1"},
      {"# Korrin settings store, format 9\n[K]\nA=1\n", "line 1"},
      {header + "[K]\nA=1\ngarbage\n", "line 4"},
      {header + "[K]\nA=bad \\escape\n", "line 3"},
      {header + "A=1\n", "line 2"},
      {header + "[K]\nA=" + std::string("\xFF\x00\x01", 3) + "\n", "line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // A fresh directory per case, so exactly one damaged copy exists for each.
    UseFreshDirectory();
    ASSERT_TRUE(korrin_test::PathExists(config_));
    // The store's directory has to exist before the damaged file can be put in its place.
    mkdir(dir_.c_str(), 0700);
    korrin_test::WriteFile(path_, c.bytes);

    korrin_test::ReportCapture capture;
    // Selecting the key reads the file; that is when the damage is found and reported.
    auto registry = OpenKey();
    EXPECT_EQ(Read(registry.get(), "A"), "(missing)");
    EXPECT_TRUE(capture.Saw({path_, c.line, "damaged"}));
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].kind, PDebugReport::kWarning);

    std::vector<std::string> aside = FilesStartingWith(dir_, "registry.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(korrin_test::ReadFile(aside[0]), c.bytes);
    // The warning names where the damaged copy went.
    EXPECT_NE(capture.reports()[0].message.find(aside[0]), std::string::npos);

    // The fresh store can be written and read back. The damaged copy stays as it was, and no
    // further report appears.
    registry->WriteText("A", "fresh");
    ASSERT_EQ(registry->Flush(), 0);
    EXPECT_EQ(Read(OpenKey().get(), "A"), "fresh");
    EXPECT_EQ(korrin_test::ReadFile(aside[0]), c.bytes);
    EXPECT_EQ(capture.reports().size(), 1u);
  }
}

// A second damaged file must not overwrite the first copy set aside.
TEST_F(SettingsStoreTest, SecondDamagedFileGetsItsOwnName) {
  korrin_test::ReportCapture capture;
  mkdir(dir_.c_str(), 0700);
  korrin_test::WriteFile(path_, "first damaged file\n");
  // A temporary object is enough, because selecting the key reads the file and sets it aside.
  OpenKey();
  korrin_test::WriteFile(path_, "second damaged file\n");
  OpenKey();
  std::vector<std::string> aside = FilesStartingWith(dir_, "registry.damaged-");
  ASSERT_EQ(aside.size(), 2u);
  // The listing order is not known, so both copies are searched together.
  std::string both = korrin_test::ReadFile(aside[0]) + korrin_test::ReadFile(aside[1]);
  EXPECT_NE(both.find("first damaged file\n"), std::string::npos);
  EXPECT_NE(both.find("second damaged file\n"), std::string::npos);
}

// The configuration path names a plain file, so the store's directory cannot be created beneath
// it.
TEST_F(SettingsStoreTest, UnusableLocationFailsSelection) {
  korrin_test::ReportCapture capture;
  std::string file = config_ + "/plain-file";
  korrin_test::WriteFile(file, "x");
  settings_.Use(file);
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  EXPECT_LT(registry->SelectKey(kSettingsKey), 0);
  // With no key selected, writes are refused.
  EXPECT_LT(registry->WriteText("A", "1"), 0);
  EXPECT_EQ(registry->Flush(), 0);  // nothing pending
  // A key that cannot be selected is skipped silently; the cause is kept
  // for whoever wants to tell the user.
  EXPECT_TRUE(capture.Reports().empty()) << capture.Messages();
  EXPECT_NE(korrin_util::LastSettingsProblem().find("cannot be created"), std::string::npos);
  // The failed selection left the plain file untouched.
  EXPECT_EQ(korrin_test::ReadFile(file), "x");

  settings_.Use(config_);
  // Empty and null key names are refused even in a usable location.
  EXPECT_LT(registry->SelectKey(""), 0);
  EXPECT_LT(registry->SelectKey(nullptr), 0);
  EXPECT_LT(registry->WriteText("A", "1"), 0);
}

// A directory in the store file's place makes the commit fail. The pending writes stay, so a later
// flush can succeed.
TEST_F(SettingsStoreTest, FailedCommitKeepsThePendingWrites) {
  korrin_test::ReportCapture capture;
  auto registry = OpenKey();
  ASSERT_EQ(registry->WriteText("Kept", "yes"), 0);
  ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);  // the file's place is taken
  EXPECT_LT(registry->Flush(), 0);
  EXPECT_TRUE(capture.Saw({path_}));
  EXPECT_EQ(Read(registry.get(), "Kept"), "yes");
  // Once the obstacle is gone, the same pending write commits.
  ASSERT_EQ(rmdir(path_.c_str()), 0);
  EXPECT_EQ(registry->Flush(), 0);
  EXPECT_EQ(Read(OpenKey().get(), "Kept"), "yes");
}

TEST_F(SettingsStoreTest, MissingValuesLeaveTheBufferUnchanged) {
  auto registry = OpenKey();
  // Not flushed: the reads below come from the object's own pending writes.
  registry->WriteText("Name",
                      "Gr\xC3\xB6\xC3\x9F"
                      "e");
  char buffer[16] = "unchanged";
  // The buffer size counts the terminator, and a missing name returns -1 without touching the
  // buffer.
  EXPECT_EQ(registry->ReadText("Other", buffer, sizeof(buffer), 0), -1);
  EXPECT_STREQ(buffer, "unchanged");
  std::string out = "unchanged";
  EXPECT_EQ(registry->ReadText("Other", out, 0), -1);
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(registry->ReadText(nullptr, out, 0), -1);

  struct Case {
    int size;
    const char* expected;
  };
  // "Größe" is G r ö(2) ß(2) e: a short buffer never holds half a character.
  for (const Case& c : {Case{16,
                             "Gr\xC3\xB6\xC3\x9F"
                             "e"},
                        Case{4, "Gr"}, Case{5, "Gr\xC3\xB6"}, Case{1, ""}}) {
    // Filling with '#' exposes a missing terminator.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(registry->ReadText("Name", buffer, c.size, 0), 0);
    EXPECT_STREQ(buffer, c.expected) << c.size;
  }
  // A size of 0 leaves no room even for the terminator, so the read fails.
  EXPECT_EQ(registry->ReadText("Name", buffer, 0, 0), -1);
}

// A configuration directory the user may read but not write: the stored
// values are read all the same, with or without a lock file left by an
// earlier run, and only a commit fails.
TEST_F(SettingsStoreTest, ReadOnlyDirectoryIsReadAndRefusesOnlyCommits) {
  for (bool lockFileExists : {true, false}) {
    SCOPED_TRACE(lockFileExists ? "lock file exists" : "no lock file");
    UseFreshDirectory();
    // The temporary object commits on destruction, which creates the store file and, as the unlink
    // below shows, its lock file.
    OpenKey()->WriteText("Kept", "yes");
    if (!lockFileExists) {
      ASSERT_EQ(unlink((path_ + ".lock").c_str()), 0);
    }
    // chmod succeeds only when the lock file exists, which matches the case being run.
    ASSERT_EQ(chmod((path_ + ".lock").c_str(), 0400) == 0, lockFileExists);
    ASSERT_EQ(chmod(dir_.c_str(), 0500), 0);
    {
      korrin_test::ReportCapture capture;
      korrin_test::ScopedFileModesEnforced readOnly;
      std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
      ASSERT_EQ(registry->SelectKey(kSettingsKey), 0);
      EXPECT_EQ(Read(registry.get(), "Kept"), "yes");
      // Reading must not warn about locking when the lock file cannot be opened for writing or
      // created.
      EXPECT_FALSE(capture.Saw({"cannot be locked"}));
      ASSERT_EQ(registry->WriteText("Kept", "changed"), 0);
      EXPECT_LT(registry->Flush(), 0);
      EXPECT_TRUE(capture.Saw({path_}));
      // Writing back "yes" replaces the pending "changed", so the destructor's commit leaves the
      // stored value as it was.
      ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);  // lets the destructor's retry pass
      registry->WriteText("Kept", "yes");
    }
    EXPECT_EQ(Read(OpenKey().get(), "Kept"), "yes");
  }
}

// A commit killed between creating its temporary file and renaming it
// leaves the file behind; the next commit clears such leftovers and touches
// nothing else.
TEST_F(SettingsStoreTest, CommitRemovesTemporaryFilesOfInterruptedCommits) {
  // This first commit creates the store directory that the files below are written into.
  OpenKey()->WriteText("First", "1");
  const std::vector<std::string> leftovers = {dir_ + "/registry.tmp-a1B2c3",
                                              dir_ + "/registry.tmp-zzzzzz"};
  const std::vector<std::string> others = {dir_ + "/registry.tmp-notours-at-all",
                                           dir_ + "/notes.tmp-a1B2c3"};
  for (const std::string& file : leftovers) korrin_test::WriteFile(file, "half a commit");
  for (const std::string& file : others) korrin_test::WriteFile(file, "the user's");
  // The cleanup happens as part of this commit, made by the temporary object's destructor.
  OpenKey()->WriteText("Second", "2");
  for (const std::string& file : leftovers) EXPECT_FALSE(korrin_test::PathExists(file)) << file;
  for (const std::string& file : others) EXPECT_TRUE(korrin_test::PathExists(file)) << file;
  EXPECT_EQ(FilesStartingWith(dir_, "registry.tmp-"),
            std::vector<std::string>{dir_ + "/registry.tmp-notours-at-all"});
  EXPECT_EQ(Read(OpenKey().get(), "First"), "1");
  EXPECT_EQ(Read(OpenKey().get(), "Second"), "2");
}

}  // namespace
