// The library object: creation, the fatal text database failure, slots 1 to
// 5 and the check of the database location in the settings store.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/C_BLDll2.h"
#include "Bl/LibraryModule.h"
#include "Bl/RegistryAccess.h"
#include "UtilityLib/MemoryTracking.h"
#include "UtilityLib/PRegistryApp.h"
#include "UtilityLib/TextAPI.h"
#include "support/Process.h"
#include "support/ReportCapture.h"
#include "support/TestEnvironment.h"

namespace {

using korrin_test::ProgramDir;

// Gives every test its own empty settings store.
class LibraryFrameTest : public testing::Test {
 protected:

  // Returns "<missing>" when the key cannot be selected. The expectations below also rely on it
  // for a name that was never stored.
  static std::string Setting(const char* name) {
    // The unique_ptr owns and deletes the object that Get returns.
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    std::string value = "<missing>";
    if (registry->SelectKey(SettingsKeyPath().c_str()) == 0) registry->ReadText(name, value, 0);
    return value;
  }
  static void SetSetting(const char* name, const std::string& value) {
    std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
    // A failed ASSERT here returns only from this helper, not from the calling test.
    ASSERT_EQ(registry->SelectKey(SettingsKeyPath().c_str()), 0);
    registry->WriteText(name, value.c_str());
  }

  korrin_test::ScopedSettingsDirectory settings_;
};

TEST_F(LibraryFrameTest, FreshObjectAnswersSlotsOneToFive) {
  C_BLDll* library = C_BLDll::Create(0, nullptr);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->GetDatabaseHandle(), -1);
  EXPECT_EQ(static_cast<C_BLDll2*>(library)->DatabasePath[0], 0);
  // Initialize may be called again and again; each call returns 0.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(library->Initialize(), 0);
  EXPECT_EQ(static_cast<C_BLDll2*>(library)->Converter.Owner(), library);

  int text = library->GetTextHandle();
  ASSERT_GT(text, 0);
  // The title is text entries 1 and 2 joined by " - ", plus a fixed version suffix. The next check
  // pins down the resulting text.
  std::string expectedTitle =
      std::string(TextAPI_Str(text, 1)) + " - " + TextAPI_Str(text, 2) + " 2020.6.1";
  EXPECT_EQ(std::string(library->GetTitle()), expectedTitle);
  EXPECT_EQ(std::string(library->GetTitle()), "Korrin - Ventilation product selection 2020.6.1");
  EXPECT_EQ(std::string(library->GetTextFilePath()), ProgramDir() + "/" + TextAPI_Str(text, 3));
  EXPECT_EQ(std::string(static_cast<C_BLDll2*>(library)->ProgramDirectory), ProgramDir());
  EXPECT_EQ(C_BLDll::Dispose(library), 0);
  // Dispose accepts null and still returns 0.
  EXPECT_EQ(C_BLDll::Dispose(nullptr), 0);
}

TEST(LibraryModule, LoadingTheLibraryPreparedItsModuleAndDiagramLock) {
  Dl_info info;
  // dladdr finds the shared object that holds Create. The module handle recorded by the library
  // must be that object's base address.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&C_BLDll::Create), &info), 0);
  EXPECT_EQ(LibraryModuleHandle(), info.dli_fbase);
  CriticalSection* lock = LibraryCriticalSection();
  ASSERT_NE(lock, nullptr);
  // Entering and leaving once shows the lock is initialized and usable.
  EnterCriticalSection(lock);
  LeaveCriticalSection(lock);
}

TEST_F(LibraryFrameTest, CreateArgumentsDoNotChangeTheObject) {
  char text[] = "anything";
  C_BLDll* a = C_BLDll::Create(0, nullptr);
  // A different argument count and text must give the same title, path and handle.
  C_BLDll* b = C_BLDll::Create(1, text);
  ASSERT_TRUE(a && b);
  EXPECT_STREQ(a->GetTitle(), b->GetTitle());
  EXPECT_STREQ(a->GetTextFilePath(), b->GetTextFilePath());
  EXPECT_EQ(a->GetDatabaseHandle(), b->GetDatabaseHandle());
  C_BLDll::Dispose(a);
  C_BLDll::Dispose(b);
}

TEST_F(LibraryFrameTest, DisposeReleasesTheObjectsMemory) {
  // MT_LiveBlocks counts live tracked allocations. A create and dispose must bring it back to the
  // same count.
  size_t before = MT_LiveBlocks();
  C_BLDll::Dispose(C_BLDll::Create(0, nullptr));
  EXPECT_EQ(MT_LiveBlocks(), before);
}

TEST_F(LibraryFrameTest, DatabaseLocationIsResetUnlessItNamesAFile) {
  const std::string defaultPath = ProgramDir() + "/Korrin_19d.qpd";
  const std::string existing = korrin_test::MakeTempDir("db") + "/mine.qpd";
  korrin_test::WriteFile(existing, "x");
  // Paths of 300 characters, longer than the record's 260-byte path fields:
  // the check tests the whole stored text, never a cut or unterminated one.
  const std::string overlongMissing = "/" + std::string(299, 'p');
  // A single 300-character name cannot be made, so directories of 40 characters are nested first.
  // For example, a 20-character temporary directory grows to 61, 102, 143, 184 and 225 characters.
  // The file name then takes 299 - 225 = 74 characters, giving 300.
  std::string overlongExisting = korrin_test::MakeTempDir("deep");
  while (overlongExisting.size() + 41 < 260) {
    overlongExisting += "/" + std::string(40, 'd');
    // Each level must exist before the file can be written inside it.
    ASSERT_EQ(mkdir(overlongExisting.c_str(), 0700), 0);
  }
  overlongExisting += "/" + std::string(299 - overlongExisting.size(), 'f');
  ASSERT_EQ(overlongExisting.size(), 300u);
  korrin_test::WriteFile(overlongExisting, "x");
  struct Case {
    const char* what;
    const char* stored;  // null: no value stored
    std::string expectedLocal;
    std::string expectedName;
  };
  // An unset, empty or missing path resets ZK_DB_Local_Name to the demo database and writes
  // ZK_DB_Name. A path to an existing file is kept, and ZK_DB_Name stays unwritten.
  const std::vector<Case> cases = {
      {"missing", nullptr, defaultPath, "Korrin_19d.qpd"},
      {"empty", "", defaultPath, "Korrin_19d.qpd"},
      {"missing file", "/no/such/file.qpd", defaultPath, "Korrin_19d.qpd"},
      {"existing file", existing.c_str(), existing, "<missing>"},
      {"300 characters, no such file", overlongMissing.c_str(), defaultPath, "Korrin_19d.qpd"},
      {"300 characters, existing file", overlongExisting.c_str(), overlongExisting, "<missing>"},
  };
  for (const Case& c : cases) {
    // The "existing file" case expects no ZK_DB_Name, even though the case before it wrote one, so
    // each case needs the fresh store that Use gives.
    settings_.Use();
    if (c.stored != nullptr) SetSetting("ZK_DB_Local_Name", c.stored);
    // Creating the object is enough to run the check; the object is disposed of at once.
    C_BLDll::Dispose(C_BLDll::Create(0, nullptr));
    EXPECT_EQ(Setting("ZK_DB_Local_Name"), c.expectedLocal) << c.what;
    EXPECT_EQ(Setting("ZK_DB_Name"), c.expectedName) << c.what;
  }
}

TEST_F(LibraryFrameTest, UnselectableSettingsKeyIsSkippedSilently) {
  std::string notADirectory = korrin_test::MakeTempDir("cfg") + "/file";
  korrin_test::WriteFile(notADirectory, "x");
  // The settings location is a regular file, so selecting the key fails. Creation must still work,
  // with no database and no report.
  settings_.Use(notADirectory);
  korrin_test::ReportCapture capture;
  C_BLDll* library = C_BLDll::Create(0, nullptr);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->GetDatabaseHandle(), -1);
  C_BLDll::Dispose(library);
  EXPECT_TRUE(capture.Reports().empty()) << capture.Messages();
}

// Runs in a copy of the program directory whose text database was damaged
// by the parent test: creation must throw the fatal text and leave nothing
// behind.
TEST(LibraryFrameChild, DISABLED_CreateFailsCleanly) {
  // Counts the entries in /proc/self/fd. The ".", ".." and the directory's own descriptor are
  // counted the same way both times, so any difference is a descriptor left open.
  auto openFiles = [] {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
      while (readdir(dir) != nullptr) ++n;
      closedir(dir);
    }
    return n;
  };
  int filesBefore = openFiles();
  size_t blocksBefore = MT_LiveBlocks();
  std::string thrown;
  try {
    C_BLDll* library = C_BLDll::Create(0, nullptr);
    // Dispose runs only if Create returns. On failure Create throws a char* text, which is caught
    // below.
    C_BLDll::Dispose(library);
  } catch (char* text) {
    thrown = text;
  }
  EXPECT_EQ(thrown, "Fatal error: Can't initialize TextAPI");
  EXPECT_EQ(openFiles(), filesBefore);
  EXPECT_EQ(MT_LiveBlocks(), blocksBefore);
}

TEST(LibraryFrame, CreateThrowsWhenTheTextDatabaseIsMissingOrDamaged) {
  const std::vector<std::pair<std::string, std::string>> damages = {
      {"rm Korrin_Text.db", ""},
      {"rm Korrin_Text.ddq", ""},
      {"truncate -s 10 Korrin_Text.db", ""},
      {"head -c 300 /dev/urandom > Korrin_Text.ddq", ""},
  };
  // Each damage gets a fresh copy, so the damages never build on one another.
  for (const auto& damage : damages) {
    std::string dir = korrin_test::MakeTempDir("programdir");
    // Copies the shared libraries, this test binary and the text database files. The child then
    // runs from a directory whose text database is the damaged one.
    std::string copy = "cp -a '" + ProgramDir() + "'/*.so '" + ProgramDir() + "'/korrin_bl_tests '" +
                       ProgramDir() + "'/Korrin_Text.* '" + dir + "'/";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    ASSERT_EQ(std::system(("cd '" + dir + "' && " + damage.first).c_str()), 0);
    // The child runs only the disabled test, which is switched on by these flags.
    auto result = korrin_test::RunProcess(
        dir + "/korrin_bl_tests",
        {"--gtest_also_run_disabled_tests", "--gtest_filter=LibraryFrameChild.*"});
    EXPECT_EQ(result.exitCode, 0) << damage.first << "\n" << result.output << result.errors;
    // An exit code of 0 alone would also pass if the filter matched nothing, so the test also
    // checks that exactly one test passed.
    EXPECT_NE(result.output.find("[  PASSED  ] 1 test"), std::string::npos) << damage.first;
  }
}

}  // namespace
