// What the command line tells the user about things the library keeps out
// of sight: a product database that the settings name but that is not in
// use, a ductwork system file that gives no systems, and output that did
// not reach its destination. Messages go to stderr, each beginning with the
// command's name (prefix).
#ifndef KORRIN_MAINUIWIN_NOTICES_H_
#define KORRIN_MAINUIWIN_NOTICES_H_

#include <string>

#include "korrin/C_BLDll.h"

// The local product database the settings name before the library starts
// (the library resets a name that does not exist when it starts).
std::string ReadStoredLocalDatabase();
// Says so when the library's start changed the stored local database.
void ReportStartupDatabaseChange(const std::string& before, const char* prefix);

// Brings the record's database choice into effect with the first update of
// the run (all lists rebuilt). When that leaves no database open (the portal
// route failed and switched the choice back to the local file, or the local
// file was not usable), the next update opens the local choice, as a
// dialog's next update would. *message collects the record's messages (the
// later updates clear the record's own). False, with the reason printed,
// when no database could be opened at all.
bool OpenDatabase(C_BLDll* library, DlgVar* record, std::string* message, const char* prefix);

// The product database file the record's choice uses now.
std::string DatabaseInUse(const DlgVar* record);

// Prints the database message of the run, if any, with the file in use.
void ReportDatabaseMessage(const std::string& message, const DlgVar* record, const char* prefix);

// Warns when the record names a ductwork system file that gives no systems:
// missing, a directory, unreadable, not XML, or without systems.
void ReportDuctworkFile(const DlgVar* record, const char* prefix);

// Flushes stdout; false, with the reason on stderr, when the output could
// not be written (a full disk, a closed pipe).
bool OutputWritten(const char* prefix);

#endif  // KORRIN_MAINUIWIN_NOTICES_H_
