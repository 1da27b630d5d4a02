// "Korrin update-database": fetches the newest product database from the
// maker's update portal and makes it the database of every selection. It
// drives the air handling unit record as its dialog does when the user
// chooses the portal: the record's database choice is set to the portal
// with no earlier download, so the update asks the portal anew, downloads,
// proves the file by its header and opens it. Only a successful update is
// saved; after a failure the stored database choice is left as it was.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dialogs/ProductDatabase.h"
#include "Dialogs/UpdatePortal.h"
#include "MainUIWin/Arguments.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/Notices.h"

namespace {

const char kPrefix[] = "Korrin update-database";
const float kPortalRoute = 2.0f;

const std::vector<FlagDescription>& UpdateDatabaseOptions() {
  static const std::vector<FlagDescription> options = {
      {"help", nullptr, "show this help"},
  };
  return options;
}

// The part of a library report after "Update portal: ", which names the
// portal address and the cause.
std::string PortalCause(const std::vector<std::string>& reports) {
  const std::string lead = "Update portal";
  for (const std::string& report : reports) {
    if (report.compare(0, lead.size(), lead) != 0) continue;
    const std::size_t colon = report.find(": ");
    return colon == std::string::npos ? report : report.substr(colon + 2);
  }
  return "";
}

}  // namespace

int RunUpdateDatabaseCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  if (!args.Parse(arguments, UpdateDatabaseOptions())) {
    std::fprintf(stderr, "%s: %s (see 'Korrin update-database --help')\n", kPrefix,
                 args.error().c_str());
    return kExitUsage;
  }
  if (args.Has("help")) {
    std::printf(
        "Usage: Korrin update-database\n\n"
        "Fetches the newest product database from the update portal, checks it and makes it\n"
        "the product database of every selection. The portal is asked even when an earlier\n"
        "download exists. The progress is shown on a terminal. After a failure the product\n"
        "database chosen before stays in use.\n\nOptions:\n");
    PrintOptions(UpdateDatabaseOptions());
    return kExitOk;
  }
  LibrarySession session;
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  DialogRecord record(library);
  const std::string before = DatabaseInUse(record.get());
  const std::string earlierDownload = ItemText(record->ZK_DB_Internet_Name);
  const std::string portal = ReadUpdatePortalSettings().baseUrl;

  // The portal, and no file of an earlier download to fall back on: the
  // update fetches the newest database. The library's reports on the way
  // (a failed transfer, the lists rebuilt after it) go to the log; the
  // cause of a failure is told here in one message.
  record->VRadioGroupDatabase = kPortalRoute;
  std::memset(record->ZK_DB_Internet_Name, 0, sizeof(record->ZK_DB_Internet_Name));
  session.SetReports(LibrarySession::Reports::kHold);
  {
    DownloadProgressBar progress(stderr);
    library->DlgVar_UpdateVar(record.get(), true, true, false, true);
  }
  const std::vector<std::string> reports = session.TakeHeldReports();
  session.SetReports(LibrarySession::Reports::kShow);

  if (record->VRadioGroupDatabase != kPortalRoute || record->DatabaseMessage[0] != 0) {
    const std::string cause = PortalCause(reports);
    std::fprintf(stderr,
                 "%s: the newest product database could not be fetched from the update portal "
                 "%s%s%s.\nThe product database in use stays %s.\n",
                 kPrefix, portal.c_str(), cause.empty() ? "" : ": ", cause.c_str(),
                 before.empty() ? "the demo database" : before.c_str());
    return kExitFailure;
  }
  const std::string downloaded = ItemText(record->ZK_DB_Internet_Name);
  std::printf("The newest product database is in use.\n");
  std::printf("%-16s %s\n", "Database file:", ItemText(record->ZK_DB_Name).c_str());
  std::printf("%-16s %s\n", "Stored in:", downloaded.c_str());
  if (!OutputWritten(kPrefix)) return kExitFailure;

  session.SetReports(LibrarySession::Reports::kHold);
  const bool saved = library->DlgVar_SaveToRegistry(record.get(), nullptr) == 0;
  const std::vector<std::string> causes = session.TakeHeldReports();
  session.SetReports(LibrarySession::Reports::kShow);
  if (!saved) {
    std::fprintf(stderr, "%s: the settings could not be saved, so later runs do not use it: %s\n",
                 kPrefix, causes.empty() ? "the settings store cannot be written" : causes.front().c_str());
    unlink(downloaded.c_str());
    return kExitFailure;
  }
  // The download before this one is no longer in use; a file the user
  // chose is never touched.
  if (!earlierDownload.empty() && earlierDownload != downloaded &&
      IsDownloadedDatabase(earlierDownload) &&
      earlierDownload != ItemText(record->ZK_DB_Local_Name)) {
    unlink(earlierDownload.c_str());
  }
  return kExitOk;
}
