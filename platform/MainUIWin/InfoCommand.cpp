// The informational main job: the program's title and version, where it
// lives, the product database the selections use (as "ahu" opens it: after
// an update, the downloaded file), the settings store, and the product
// families of that database.
#include <cstdio>
#include <string>
#include <vector>

#include "MainUIWin/Arguments.h"
#include "MainUIWin/Commands.h"
#include "MainUIWin/DialogInputs.h"
#include "MainUIWin/DialogRecord.h"
#include "MainUIWin/DialogView.h"
#include "MainUIWin/FamilyCatalog.h"
#include "MainUIWin/FrontEndSettings.h"
#include "MainUIWin/LibrarySession.h"
#include "MainUIWin/Notices.h"
#include "UtilityLib/PRegistryApp.h"

namespace {

// This prefix begins every message this command prints to stderr.
const char kPrefix[] = "Korrin info";

// The table is built once, on the first call, and both the parser and the help text use it.
const std::vector<FlagDescription>& InfoOptions() {
  static const std::vector<FlagDescription> options = {
      {"help", nullptr, "show this help"},
  };
  return options;
}

// The version text ends the title.
std::string VersionFromTitle(const std::string& title) {
  // The last blank separates the version, so a title "A B C" gives "C"; a title with no blank is
  // returned whole.
  size_t blank = title.rfind(' ');
  return blank == std::string::npos ? title : title.substr(blank + 1);
}

}  // namespace

// Exposed for other commands; it asks the library for its title each time it is called.
std::string ProgramVersion(C_BLDll* library) { return VersionFromTitle(library->GetTitle()); }

int RunInfoCommand(const std::vector<std::string>& arguments) {
  Arguments args;
  if (!args.Parse(arguments, InfoOptions())) {
    std::fprintf(stderr, "%s: %s (see 'Korrin info --help')\n", kPrefix, args.error().c_str());
    return kExitUsage;
  }
  if (args.Has("help")) {
    std::printf("Usage: Korrin info\n\nShows the program, the product database the selections "
                "use, the settings store\nand the product families of the database.\n\n"
                "Options:\n");
    PrintOptions(InfoOptions());
    return kExitOk;
  }
  // Read before the session is made, so it holds the stored value from before the library starts;
  // ReportStartupDatabaseChange then gets it.
  const std::string storedDatabase = ReadStoredLocalDatabase();
  LibrarySession session;
  // Ready prints the reason itself when the library could not be made.
  if (!session.Ready()) return kExitFailure;
  C_BLDll* library = session.library();
  ReportStartupDatabaseChange(storedDatabase, kPrefix);

  // The settings store: readable, or why not.
  FrontEndSettings settings;
  std::string problem;
  // Unreadable settings do not stop the command; the problem is printed under the store path
  // further down.
  const bool settingsReadable = ReadFrontEndSettings(&settings, &problem);

  // The database as a selection opens it.
  DialogRecord record(library);
  std::string databaseMessage;
  // A database that cannot be opened ends the command with kExitFailure before anything goes to
  // stdout.
  if (!OpenDatabase(library, record.get(), &databaseMessage, kPrefix)) return kExitFailure;
  ReportDatabaseMessage(databaseMessage, record.get(), kPrefix);

  std::string title = library->GetTitle();
  std::printf("%s\n\n", title.c_str());
  std::printf("Version:            %s\n", VersionFromTitle(title).c_str());
  std::printf("Program directory:  %s\n", ProgramDirectory().c_str());
  std::printf("Text file:          %s\n", library->GetTextFilePath());
  std::printf("Product database:   %s\n", DatabaseInUse(record.get()).c_str());
  std::printf("Database file name: %s\n", ItemText(record->ZK_DB_Name).c_str());
  std::printf("Settings store:     %s\n", PRegistryApp::StorePath().c_str());
  if (!settingsReadable) {
    std::printf("                    not readable: %s\n", problem.c_str());
  }

  // The families come from the database handle the library holds after OpenDatabase has run.
  const std::vector<FamilyInfo> families = ListFamilies(library->GetDatabaseHandle());
  std::printf("\nProduct families (%zu):\n", families.size());
  for (const FamilyInfo& family : families) {
    // The product code is padded to 20 columns and the unit count to 2, so the notes line up.
    std::printf("  %-20s %2d units  %s\n", family.productCode.c_str(), family.units,
                family.note.c_str());
  }
  return kExitOk;
}
