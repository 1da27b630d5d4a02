// The portal route of the database update against the test portal: the
// newest database is asked for, downloaded into an exclusive temporary file,
// proven by its header and made current; every failure keeps the database
// in use, switches the record back to the local route and reports text
// 10038.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Bl/RegistryAccess.h"
#include "Dialogs/ProductDatabase.h"
#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/PRegistryApp.h"
#include "support/Process.h"
#include "support/TestPortal.h"
#include "portal/UpdateFixture.h"
#include "support/TestEnvironment.h"
#include "win32/Win32.h"

namespace korrin_test {
namespace {

const char kQueryRequest[] = "/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad";

std::string DownloadRequest(const std::string& escapedName) {
  return "/downloadPublicFiles.ashx?file=" + escapedName + "&type=db_for_AC";
}

// The download files in the temporary directory.
// The files of the download directory.
std::vector<std::string> DownloadFiles() {
  return korrin_test::DirectoryEntries(DownloadDirectory(), "Korrin", "");
}

void WriteSetting(const char* name, const std::string& value) {
  std::unique_ptr<PRegistryApp> registry(PRegistryApp::Get());
  ASSERT_EQ(registry->SelectKey(SettingsKeyPath().c_str()), 0);
  ASSERT_EQ(registry->WriteText(name, value.c_str()), 0);
  ASSERT_EQ(registry->Flush(), 0);
}

class PortalRouteTest : public DatabaseUpdateTest {
 protected:
  void SetUp() override {
    DatabaseUpdateTest::SetUp();
    portal_ = SharedPortal();
    ASSERT_NE(portal_, nullptr) << "the test portal does not run";
    setenv("KORRIN_PORTAL_URL", portal_->BaseUrl().c_str(), 1);
    setenv("KORRIN_PORTAL_CA_BUNDLE", portal_->CaBundle().c_str(), 1);
    current_ = CompileDatabase("Korrin", "CURRENT");
    UseLocalDatabase(current_);
    handle_ = library_->DatabaseHandle;
    newest_ = ReadFile(CompileDatabase("Korrin", "NEWEST"));
  }
  void TearDown() override {
    SetDatabaseDownloadProgress(nullptr, nullptr);
    unsetenv("KORRIN_PORTAL_URL");
    unsetenv("KORRIN_PORTAL_CA_BUNDLE");
    DatabaseUpdateTest::TearDown();
  }

  // Offers the names and publishes the newest database under the last one.
  void Offer(const std::vector<std::string>& names) {
    PortalBehaviour behaviour;
    behaviour.answer = PortalAnswer(names);
    portal_->Configure(behaviour);
    portal_->PublishFile(names.back(), newest_);
  }

  // Record fields asking for the portal's database.
  DatabaseFields PortalFields() const {
    DatabaseFields fields;
    fields.source = 2.0f;
    fields.SetLocalPath(current_);
    std::strcpy(fields.databaseName, "stale");
    std::strcpy(fields.message, "untouched");
    return fields;
  }

  TestPortal* portal_ = nullptr;
  std::string current_;
  int16_t handle_ = -1;
  std::string newest_;
};

TEST_F(PortalRouteTest, NewestDatabaseIsDownloadedCheckedAndMadeCurrent) {
  Offer({"Other_21a.qpd", "Korrin_20a.qpd"});
  DatabaseFields fields = PortalFields();
  ASSERT_EQ(Open(&fields), 0) << reports_->Messages();

  EXPECT_NE(library_->DatabaseHandle, handle_);
  EXPECT_TRUE(HasMarker(library_->DatabaseHandle, "NEWEST"));
  EXPECT_EQ(pdb_record_count(handle_), 0) << "the previous database stays open";
  const std::string downloaded = fields.downloadPath;
  EXPECT_EQ(std::string(library_->DatabasePath), downloaded);
  EXPECT_EQ(std::string(fields.databaseName), "Korrin_20a.qpd");
  EXPECT_FLOAT_EQ(fields.source, 2.0f);
  EXPECT_EQ(std::string(fields.message), "untouched");
  EXPECT_EQ(portal_->Requests(),
            (std::vector<std::string>{kQueryRequest, DownloadRequest("Korrin_20a.qpd")}));

  // An exclusive file: in the download directory (under XDG_DATA_HOME, which
  // a reboot does not clean, and which only the user can write), an
  // unguessable name, readable by the owner only.
  const std::string directory = std::string(getenv("XDG_DATA_HOME")) + "/Korrin/";
  ASSERT_EQ(DownloadDirectory() + "/", directory);
  ASSERT_EQ(downloaded.compare(0, directory.size(), directory), 0) << downloaded;
  EXPECT_TRUE(IsDownloadedDatabase(downloaded));
  struct stat directoryInfo;
  ASSERT_EQ(stat(directory.c_str(), &directoryInfo), 0);
  EXPECT_EQ(directoryInfo.st_mode & 07777, 0700u);
  const std::string name = downloaded.substr(directory.size());
  EXPECT_EQ(name.size(), std::strlen("Korrin") + 6) << name;
  EXPECT_EQ(name.compare(0, 6, "Korrin"), 0) << name;
  struct stat info;
  ASSERT_EQ(stat(downloaded.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(downloaded), newest_);

  // The next download goes to another new file.
  DatabaseFields again = PortalFields();
  ASSERT_EQ(Open(&again), 0) << reports_->Messages();
  EXPECT_NE(std::string(again.downloadPath), downloaded);
}

TEST_F(PortalRouteTest, EarlierDownloadIsOpenedWithoutAskingThePortal) {
  Offer({"Korrin_20a.qpd"});
  const std::string earlier = CompileDatabase("Korrin", "EARLIER");
  DatabaseFields fields = PortalFields();
  fields.SetDownloadPath(earlier);
  ASSERT_EQ(Open(&fields), 0) << reports_->Messages();
  EXPECT_TRUE(portal_->Requests().empty());
  EXPECT_TRUE(HasMarker(library_->DatabaseHandle, "EARLIER"));
  EXPECT_EQ(std::string(library_->DatabasePath), earlier);
}

TEST_F(PortalRouteTest, PrefixIsComparedWithoutRegardToCase) {
  Offer({"KORRIN_20B.QPD"});
  DatabaseFields fields = PortalFields();
  ASSERT_EQ(Open(&fields), 0) << reports_->Messages();
  EXPECT_EQ(std::string(fields.databaseName), "KORRIN_20B.QPD");
  EXPECT_TRUE(HasMarker(library_->DatabaseHandle, "NEWEST"));
}

// The portal checks the name arrived percent-encoded; it answers 400
// otherwise.
TEST_F(PortalRouteTest, FileNameIsPercentEncodedInTheDownloadQuery) {
  const std::string name = "Korrin_new db+1&x=\xC3\xA4%.qpd";
  Offer({name});
  DatabaseFields fields = PortalFields();
  ASSERT_EQ(Open(&fields), 0) << reports_->Messages();
  ASSERT_EQ(portal_->Requests().size(), 2u);
  EXPECT_EQ(portal_->Requests()[1],
            DownloadRequest("Korrin_new%20db%2B1%26x%3D%C3%A4%25.qpd"));
  EXPECT_EQ(std::string(fields.databaseName), name);
}

TEST_F(PortalRouteTest, EveryFailureKeepsTheDatabaseInUse) {
  const std::string foreign = ReadFile(CompileDatabase("Other", "FOREIGN"));
  const struct {
    const char* name;
    PortalBehaviour behaviour;
    std::string fileName;  // published with fileBytes when not empty
    std::string fileBytes;
  } cases[] = {
      {"no answer", {"close", PortalAnswer({"Korrin_20a.qpd"}), "serve"}, "", ""},
      {"empty answer", {"answer", "", "serve"}, "", ""},
      {"malformed XML", {"answer", "<Updates><products><FileUpdate>", "serve"}, "", ""},
      {"no products element", {"answer", "<Updates><files/></Updates>", "serve"}, "", ""},
      {"entry without a name",
       {"answer", "<Updates><products><FileUpdate><V>1</V></FileUpdate></products></Updates>",
        "serve"},
       "",
       ""},
      {"no name with the prefix",
       {"answer", PortalAnswer({"Other_20a.qpd", "Korrin.qpd", "XKorrin_20a.qpd"}), "serve"},
       "",
       ""},
      {"path-like names only",
       {"answer", PortalAnswer({"Korrin_../x.qpd", "Korrin_a/b.qpd", "Korrin_a\\b.qpd"}),
        "serve"},
       "",
       ""},
      {"foreign header", {"answer", PortalAnswer({"Korrin_f.qpd"}), "serve"}, "Korrin_f.qpd",
       foreign},
      {"not a database", {"answer", PortalAnswer({"Korrin_t.qpd"}), "serve"}, "Korrin_t.qpd",
       "plain text"},
      {"file not on the portal", {"answer", PortalAnswer({"Korrin_gone.qpd"}), "serve"}, "", ""},
      {"transfer cut half-way", {"answer", PortalAnswer({"Korrin_cut.qpd"}), "cut"},
       "Korrin_cut.qpd", newest_},
      {"download unanswered", {"answer", PortalAnswer({"Korrin_c.qpd"}), "close"},
       "Korrin_c.qpd", newest_},
      {"length announced short of the file",
       {"answer", PortalAnswer({"Korrin_s.qpd"}), "short"}, "Korrin_s.qpd", newest_},
      {"answer without end", {"endless", "", "serve"}, "", ""},
  };
  const int inUse = OpenDatabaseCount();
  const std::vector<std::string> filesBefore = DownloadFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    portal_->Configure(c.behaviour);
    if (!c.fileName.empty()) portal_->PublishFile(c.fileName, c.fileBytes);
    DatabaseFields fields = PortalFields();
    EXPECT_EQ(Open(&fields), -2);
    EXPECT_FALSE(portal_->Requests().empty());
    EXPECT_EQ(library_->DatabaseHandle, handle_);
    EXPECT_EQ(std::string(library_->DatabasePath), current_);
    EXPECT_TRUE(HasMarker(handle_, "CURRENT"));
    EXPECT_EQ(OpenDatabaseCount(), inUse);
    EXPECT_FLOAT_EQ(fields.source, 1.0f);
    EXPECT_EQ(std::string(fields.databaseName), "products.qpd");
    EXPECT_EQ(std::string(fields.downloadPath), "");
    EXPECT_EQ(std::string(fields.localPath), current_);
    EXPECT_EQ(std::string(fields.message), Text(kTextPortalRouteFailed));
    EXPECT_EQ(DownloadFiles(), filesBefore) << "a failed download stays on disk";
  }
}

// The route's transfers end at their limits: a file beyond its size, a
// transfer without end, a drip beyond the time allowed. Nothing is kept.
TEST_F(PortalRouteTest, TransfersBeyondTheLimitsFail) {
  const struct {
    const char* what;
    const char* download;
    PortalTransferLimits limits;
  } cases[] = {
      {"file larger than allowed", "serve", {1 << 20, 60, 1000, 60}},
      {"file without end", "endless", {1 << 20, 60, 200000, 60}},
      {"file dripping beyond the deadline", "drip", {1 << 20, 60, int64_t{1} << 30, 2}},
  };
  const std::vector<std::string> filesBefore = DownloadFiles();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Offer({"Korrin_20a.qpd"});
    PortalBehaviour behaviour;
    behaviour.answer = PortalAnswer({"Korrin_20a.qpd"});
    behaviour.download = c.download;
    portal_->Configure(behaviour);
    SetPortalTransferLimits(c.limits);
    DatabaseFields fields = PortalFields();
    EXPECT_EQ(Open(&fields), -2);
    SetPortalTransferLimits(kPortalTransferLimits);
    EXPECT_EQ(library_->DatabaseHandle, handle_);
    EXPECT_EQ(std::string(fields.message), Text(kTextPortalRouteFailed));
    EXPECT_EQ(DownloadFiles(), filesBefore);
  }
}

// An earlier download is opened again only while nobody else can have
// changed it: another user's file, a file others may write, or one in a
// directory others may write is refused without a network access, kept
// where it is, and forgotten by the record.
TEST_F(PortalRouteTest, EarlierDownloadOthersCouldChangeIsRefused) {
  Offer({"Korrin_20a.qpd"});
  struct Case {
    const char* what;
    bool (*spoil)(const std::string& file);
  };
  std::vector<Case> cases = {
      {"file others may write", [](const std::string& f) { return chmod(f.c_str(), 0646) == 0; }},
      {"file its group may write",
       [](const std::string& f) { return chmod(f.c_str(), 0660) == 0; }},
      {"directory others may write",
       [](const std::string& f) {
         return chmod(f.substr(0, f.rfind('/')).c_str(), 0777) == 0;
       }},
      {"symbolic link",
       [](const std::string& f) {
         const std::string target = f + ".target";
         return rename(f.c_str(), target.c_str()) == 0 && symlink(target.c_str(), f.c_str()) == 0;
       }},
  };
  if (geteuid() == 0) {
    cases.push_back({"file of another user",
                     [](const std::string& f) { return chown(f.c_str(), 65534, 65534) == 0; }});
    cases.push_back({"directory of another user", [](const std::string& f) {
                       return chown(f.substr(0, f.rfind('/')).c_str(), 65534, 65534) == 0;
                     }});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string planted = CompileDatabase("Korrin", "PLANTED");
    ASSERT_TRUE(c.spoil(planted));
    DatabaseFields fields = PortalFields();
    fields.SetDownloadPath(planted);
    EXPECT_EQ(Open(&fields), -2);
    EXPECT_TRUE(portal_->Requests().empty());
    EXPECT_EQ(library_->DatabaseHandle, handle_);
    EXPECT_TRUE(PathExists(planted));
    EXPECT_EQ(std::string(fields.downloadPath), "");
    EXPECT_TRUE(reports_->Saw({"earlier download", planted})) << reports_->Messages();
  }
}

// A download killed half-way leaves its part in the download directory;
// the library's next start removes it.
TEST_F(PortalRouteTest, DownloadKilledHalfWayIsRemovedAtTheNextStart) {
  Offer({"Korrin_20a.qpd"});
  PortalBehaviour behaviour;
  behaviour.answer = PortalAnswer({"Korrin_20a.qpd"});
  behaviour.download = "drip";
  portal_->Configure(behaviour);
  const std::vector<std::string> filesBefore = DownloadFiles();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DatabaseFields fields = PortalFields();
    Open(&fields);
    _exit(0);
  }
  // Wait until the transfer runs, then kill the program in the middle of it.
  std::vector<std::string> parts;
  for (int i = 0; i < 600 && parts.empty(); ++i) {
    usleep(50000);
    parts = DirectoryEntries(DownloadDirectory(), "Korrin", ".part");
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_EQ(parts.size(), 1u) << "the download did not start";
  EXPECT_NE(DownloadFiles(), filesBefore);

  C_BLDll* next = C_BLDll::Create(0, nullptr);
  ASSERT_NE(next, nullptr);
  C_BLDll::Dispose(next);
  EXPECT_EQ(DownloadFiles(), filesBefore);
}

// A portal whose certificate is outside the trusted bundle is refused
// before any request: with the system's authorities, and with a bundle of
// another authority.
TEST_F(PortalRouteTest, UntrustedPortalIsRefused) {
  Offer({"Korrin_20a.qpd"});
  const std::string other = MakeTempDir("other-ca");
  const ProcessResult made = RunProcess(
      "/usr/bin/openssl",
      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
       "-keyout", other + "/key.pem", "-out", other + "/cert.pem", "-days", "2", "-subj",
       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  for (const std::string& bundle : {std::string(), other + "/cert.pem"}) {
    SCOPED_TRACE(bundle.empty() ? "the system's authorities" : "another authority");
    if (bundle.empty()) {
      unsetenv("KORRIN_PORTAL_CA_BUNDLE");
    } else {
      setenv("KORRIN_PORTAL_CA_BUNDLE", bundle.c_str(), 1);
    }
    DatabaseFields fields = PortalFields();
    EXPECT_EQ(Open(&fields), -2);
    EXPECT_TRUE(portal_->Requests().empty());
    EXPECT_EQ(library_->DatabaseHandle, handle_);
    EXPECT_TRUE(reports_->Saw({"Update portal", "certificate"})) << reports_->Messages();
  }
}

// A file left at the download path that is no database is not deleted: it
// may be anything the settings named. The record forgets it.
TEST_F(PortalRouteTest, EarlierDownloadThatIsNoDatabaseIsForgotten) {
  Offer({"Korrin_20a.qpd"});
  const std::string earlier = MakeTempDir("earlier") + "/notes.txt";
  WriteFile(earlier, "my notes");
  DatabaseFields fields = PortalFields();
  fields.SetDownloadPath(earlier);
  EXPECT_EQ(Open(&fields), -2);
  EXPECT_TRUE(portal_->Requests().empty());
  EXPECT_EQ(ReadFile(earlier), "my notes");
  EXPECT_EQ(std::string(fields.downloadPath), "");
  EXPECT_EQ(library_->DatabaseHandle, handle_);
}

TEST_F(PortalRouteTest, SettingsStoreNamesThePortalAndTheEnvironmentWins) {
  Offer({"Korrin_20a.qpd"});
  WriteSetting("UpdatePortalUrl", portal_->BaseUrl() + "/");
  WriteSetting("UpdatePortalCaBundle", portal_->CaBundle());
  unsetenv("KORRIN_PORTAL_URL");
  unsetenv("KORRIN_PORTAL_CA_BUNDLE");
  DatabaseFields fields = PortalFields();
  EXPECT_EQ(Open(&fields), 0) << reports_->Messages();

  // A stored address that answers nothing is overruled by the environment.
  WriteSetting("UpdatePortalUrl", "https://127.0.0.1:1");
  setenv("KORRIN_PORTAL_URL", portal_->BaseUrl().c_str(), 1);
  DatabaseFields again = PortalFields();
  EXPECT_EQ(Open(&again), 0) << reports_->Messages();
}

struct ProgressLog {
  std::vector<std::pair<int64_t, int64_t>> reports;
  static void Record(void* context, int64_t received, int64_t total) {
    static_cast<ProgressLog*>(context)->reports.emplace_back(received, total);
  }
};

TEST_F(PortalRouteTest, DownloadProgressReachesTheWholeFile) {
  Offer({"Korrin_20a.qpd"});
  ProgressLog log;
  SetDatabaseDownloadProgress(&ProgressLog::Record, &log);
  DatabaseFields fields = PortalFields();
  ASSERT_EQ(Open(&fields), 0) << reports_->Messages();
  const auto size = static_cast<int64_t>(newest_.size());
  ASSERT_FALSE(log.reports.empty());
  EXPECT_EQ(log.reports.back(), std::make_pair(size, size));
  for (const auto& report : log.reports) EXPECT_TRUE(report.second == -1 || report.second > 0);
}

}  // namespace
}  // namespace korrin_test
