// "Korrin update-database": fetches the newest product database from the
// maker's update portal and makes it the database of every selection. It
// drives the air handling unit record as its dialog does when the user
// chooses the portal: the record's database choice is set to the portal
// with no earlier download, so the update asks the portal anew, downloads,
// proves the file by its header and opens it. Only a successful update is
// saved; after a failure the stored database choice is left as it was.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/DownloadProgress.h"
#include "MainUIWin/LibrarySession.h"

namespace {

const float kPortalRoute = 2.0f;

const std::vector<FlagDescription>& UpdateDatabaseOptions() {
  static const std::vector<FlagDescription> options = {
      {"help", nullptr, "show this help"},
  };
  return options;
}

}  // namespace

int RunUpdateDatabaseCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  if (!args.Parse(arguments, UpdateDatabaseOptions())) {
    std::fprintf(stderr, "Korrin update-database: %s (see 'Korrin update-database --help')\n",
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

  // The portal, and no file of an earlier download to fall back on: the
  // update fetches the newest database.
  record->VRadioGroupDatabase = kPortalRoute;
  std::memset(record->ZK_DB_Internet_Name, 0, sizeof(record->ZK_DB_Internet_Name));
  {
    DownloadProgressBar progress(stderr);
    library->DlgVar_UpdateVar(record.get(), true, true, false, true);
  }

  const std::string message = ItemText(record->DatabaseMessage);
  int status = kExitOk;
  if (record->VRadioGroupDatabase != kPortalRoute || !message.empty()) {
    std::fprintf(stderr, "Korrin update-database: %s\n",
                 message.empty() ? "the update portal could not be used" : message.c_str());
    status = kExitFailure;
  } else {
    library->DlgVar_SaveToRegistry(record.get(), nullptr);
    std::printf("The newest product database is in use.\n");
    std::printf("%-16s %s\n",
                "Database file:", ItemText(record->ZK_DB_Name).c_str());
    std::printf("%-16s %s\n", "Stored in:",
                ItemText(record->ZK_DB_Internet_Name).c_str());
  }
  return status;
}
