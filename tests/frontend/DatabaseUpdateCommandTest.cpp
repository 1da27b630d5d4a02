// The product database from the update portal through the program: "Korrin
// ahu --database portal" and "Korrin update-database" against the test
// portal, their failures, and the progress line of a download.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/LibrarySession.h"
#include "frontend/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "support/TestPortal.h"

namespace korrin_test {
namespace {

using Strings = std::vector<std::string>;

const char kPortalFailed[] =
    "The newest product database could not be fetched from the update portal. The local "
    "product database stays in use.";
const char kQueryRequest[] = "/CheckForUpdates.ashx?ProductType=Database&Platform=Autocad";

std::string DownloadRequest(const std::string& name) {
  return "/downloadPublicFiles.ashx?file=" + name + "&type=db_for_AC";
}

// The value of an output line "label value".
std::string LineValue(const std::string& output, const std::string& label) {
  const std::size_t start = output.find(label);
  if (start == std::string::npos) return "";
  std::size_t value = output.find_first_not_of(' ', start + label.size());
  return output.substr(value, output.find('\n', value) - value);
}

class DatabaseUpdateCommandTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    portal_ = SharedPortal();
    ASSERT_NE(portal_, nullptr) << "the test portal does not run";
    environment_ = {{"KORRIN_PORTAL_URL", portal_->BaseUrl()},
                    {"KORRIN_PORTAL_CA_BUNDLE", portal_->CaBundle()}};
  }

  // Offers name, under which a database with the one family code is
  // published.
  void Offer(const std::string& name, const std::string& code, PortalBehaviour behaviour = {},
             const std::string& header = "Korrin") {
    portal_->PublishFile(name, ReadFile(CompileMarkerDatabase(code, header)));
    behaviour.answer = PortalAnswer({name});
    portal_->Configure(behaviour);
  }
  // Forgets the requests so far; the portal goes on answering as before.
  void ForgetRequests() { portal_->Configure(behaviour_); }

  TestPortal* portal_ = nullptr;
  PortalBehaviour behaviour_;
};

TEST_F(DatabaseUpdateCommandTest, AhuFromThePortalOpensTheNewestDatabaseAndKeepsIt) {
  Offer("Korrin_20a.qpd", "KORRIN 901 MARK");
  nlohmann::json json = RunJson({"ahu", "--database", "portal"});
  EXPECT_EQ(Texts(json["lists"]["unitType"]), Strings{"KORRIN 901 MARK"});
  EXPECT_EQ(json["databaseMessage"], "");
  EXPECT_EQ(portal_->Requests(), (Strings{kQueryRequest, DownloadRequest("Korrin_20a.qpd")}));

  // The next run opens the downloaded file again without asking the portal.
  behaviour_.answer = PortalAnswer({"Korrin_20a.qpd"});
  ForgetRequests();
  json = RunJson({"ahu"});
  EXPECT_EQ(Texts(json["lists"]["unitType"]), Strings{"KORRIN 901 MARK"});
  EXPECT_TRUE(portal_->Requests().empty());
}

TEST_F(DatabaseUpdateCommandTest, AhuPortalFailureKeepsTheLocalDatabase) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"no answer",
       [this] {
         PortalBehaviour behaviour;
         behaviour.query = "close";
         portal_->Configure(behaviour);
       }},
      {"malformed answer",
       [this] {
         PortalBehaviour behaviour;
         behaviour.answer = "<ArrayOfUpdates><products><FileUpdate>";
         portal_->Configure(behaviour);
       }},
      {"foreign header", [this] { Offer("Korrin_20x.qpd", "KORRIN 902 MARK", {}, "Other maker"); }},
      {"cut transfer",
       [this] {
         PortalBehaviour behaviour;
         behaviour.download = "cut";
         Offer("Korrin_20c.qpd", "KORRIN 903 MARK", behaviour);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run({"ahu", "--database", "local", "--unit", "2"}).exitCode, 0);
    c.arrange();
    nlohmann::json json = RunJson({"ahu", "--database", "portal"});
    EXPECT_EQ(json["databaseMessage"], kPortalFailed);
    EXPECT_EQ(Texts(json["lists"]["unitType"]), kDemoFamilies);
    EXPECT_EQ(json["identity"]["id"], "KORRIN 410 QV R");
    EXPECT_FALSE(portal_->Requests().empty());

    // The choice went back to the local file: no portal, no message.
    ForgetRequests();
    json = RunJson({"ahu"});
    EXPECT_EQ(json["databaseMessage"], "");
    EXPECT_EQ(Texts(json["lists"]["unitType"]), kDemoFamilies);
    EXPECT_TRUE(portal_->Requests().empty());
  }
}

TEST_F(DatabaseUpdateCommandTest, UpdateDatabaseDownloadsAnewAndReportsTheFile) {
  Offer("Korrin_20a.qpd", "KORRIN 901 MARK");
  ASSERT_EQ(Texts(RunJson({"ahu", "--database", "portal"})["lists"]["unitType"]),
            Strings{"KORRIN 901 MARK"});

  // An earlier download exists; the command asks the portal all the same.
  const std::string earlier = RunJson({"ahu"})["databaseFile"];
  ASSERT_EQ(earlier.compare(0, data().size(), data()), 0) << earlier;
  ASSERT_TRUE(PathExists(earlier));
  Offer("Korrin_21b.qpd", "KORRIN 911 MARK");
  const ProcessResult result = Run({"update-database"});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(portal_->Requests(), (Strings{kQueryRequest, DownloadRequest("Korrin_21b.qpd")}));
  EXPECT_EQ(LineValue(result.output, "Database file:"), "Korrin_21b.qpd");
  const std::string stored = LineValue(result.output, "Stored in:");
  ASSERT_NE(stored, "");
  EXPECT_EQ(ReadFile(stored).size(), ReadFile(CompileMarkerDatabase("KORRIN 911 MARK")).size());
  // Kept where a reboot does not clean; the earlier download, no longer in
  // use, is gone.
  EXPECT_EQ(stored.compare(0, data().size() + 14, data() + "/Korrin/Korrin"), 0) << stored;
  EXPECT_FALSE(PathExists(earlier));
  // info names the database the selections use now.
  EXPECT_NE(Run({"info"}).output.find("Product database:   " + stored + "\n"), std::string::npos);
  // Not a terminal: no progress lines.
  EXPECT_EQ(result.errors, "");

  behaviour_.answer = PortalAnswer({"Korrin_21b.qpd"});
  ForgetRequests();
  EXPECT_EQ(Texts(RunJson({"ahu"})["lists"]["unitType"]), Strings{"KORRIN 911 MARK"});
  EXPECT_TRUE(portal_->Requests().empty());
}

TEST_F(DatabaseUpdateCommandTest, UpdateDatabaseFailureKeepsThePreviousChoice) {
  Offer("Korrin_20a.qpd", "KORRIN 901 MARK");
  ASSERT_EQ(Texts(RunJson({"ahu", "--database", "portal"})["lists"]["unitType"]),
            Strings{"KORRIN 901 MARK"});
  const std::string stored = StoredSettings();

  behaviour_.query = "close";
  ForgetRequests();
  const ProcessResult result = Run({"update-database"});
  EXPECT_EQ(result.exitCode, 1);
  // One message: the portal's address, the cause, and the database that
  // stays in use; no library warnings besides.
  const std::string expected = "Korrin update-database: the newest product database could not "
                               "be fetched from the update portal " + portal_->BaseUrl() + ": ";
  EXPECT_EQ(result.errors.find(expected), 0u) << result.errors;
  EXPECT_NE(result.errors.find("\nThe product database in use stays " + data() + "/Korrin/Korrin"),
            std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("Record"), std::string::npos) << result.errors;
  EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 2) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(StoredSettings(), stored);

  // The earlier download is still the database in use.
  ForgetRequests();
  EXPECT_EQ(Texts(RunJson({"ahu"})["lists"]["unitType"]), Strings{"KORRIN 901 MARK"});
  EXPECT_TRUE(portal_->Requests().empty());
}

// A portal that does not answer at all: the message names its address.
TEST_F(DatabaseUpdateCommandTest, UnreachablePortalIsNamed) {
  const std::string unreachable = "https://127.0.0.1:1";
  environment_ = {{"KORRIN_PORTAL_URL", unreachable}};
  const ProcessResult result = Run({"update-database"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.errors.find("Korrin update-database: the newest product database could not be "
                               "fetched from the update portal " + unreachable + ": no answer from " +
                               unreachable + "/CheckForUpdates.ashx"),
            0u)
      << result.errors;
  EXPECT_NE(result.errors.find("\nThe product database in use stays " + ProgramDir() +
                               "/Korrin_19d.qpd.\n"),
            std::string::npos)
      << result.errors;
}

TEST(DownloadProgress, OneLineWithBarPercentAndSizes) {
  const struct {
    int64_t received;
    int64_t total;
    const char* line;
  } cases[] = {
      {1218000, 2900000, "[#####     ]  42% 1.2 MB / 2.9 MB"},
      {0, 2900000, "[          ]   0% 0.0 MB / 2.9 MB"},
      {29000, 2900000, "[#         ]   1% 0.0 MB / 2.9 MB"},
      {2900000, 2900000, "[##########] 100% 2.9 MB / 2.9 MB"},
      {3000000, 2900000, "[##########] 100% 3.0 MB / 2.9 MB"},
      {1200000, -1, "1.2 MB"},
      // The query: nothing yet, no size announced.
      {0, 0, kWaitingForPortal},
      {0, -1, kWaitingForPortal},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDownloadProgress(c.received, c.total), c.line)
        << c.received << " of " << c.total;
  }
}

// On a terminal the bar is redrawn in place, and a message of the program
// starts on a line of its own: the bar's line is ended first.
TEST(DownloadProgress, BarLineEndsBeforeAMessage) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::FILE* terminal = std::fopen(ptsname(master), "w");
  ASSERT_NE(terminal, nullptr);
  {
    DownloadProgressBar bar(terminal);
    bar.Draw(0, -1);
    bar.Draw(1218000, 2900000);
    EndProgressLine();  // what the program does before a message
    bar.Draw(2900000, 2900000);
  }
  std::fclose(terminal);
  std::string shown;
  char buffer[512];
  for (ssize_t n; (n = read(master, buffer, sizeof(buffer))) > 0;) {
    shown.append(buffer, static_cast<std::size_t>(n));
    if (shown.find("100%") != std::string::npos && shown.back() == '\n') break;
  }
  close(master);
  // The terminal turns each line end into CR LF.
  const std::string waiting(kWaitingForPortal);
  EXPECT_EQ(shown, "\r" + waiting + "\r[#####     ]  42% 1.2 MB / 2.9 MB\r\n" +
                       "\r[##########] 100% 2.9 MB / 2.9 MB\r\n");
}

}  // namespace
}  // namespace korrin_test
