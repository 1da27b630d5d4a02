// Product database location and update: the files and texts that
// C_BLDll2::OpenProductDatabase and C_BLDll2::CheckDatabaseHeader work with
// (both declared in Bl/C_BLDll2.h), and the progress report of the portal
// downloads.
//
// Paths are joined and split with '/'. A database becomes the library's
// current one only after it opened and its header record ("000",
// "FILEHEADER", attribute 1503) reads exactly kExpectedDatabaseHeader; the
// file from the portal is downloaded into a new file created exclusively
// under an unguessable name in the download directory.
#ifndef KORRIN_DIALOGS_PRODUCTDATABASE_H_
#define KORRIN_DIALOGS_PRODUCTDATABASE_H_

#include <string>

#include <cstdint>

#include "win32/Download.h"

// The default product database in the program directory.
extern const char kDefaultProductDatabaseFile[];
// ProductDbLib's message file in the program directory.
extern const char kProductDbMessageFile[];
// The header text of a product database of this program.
extern const char kExpectedDatabaseHeader[];
// Width of the header buffer, terminator included.
const int kDatabaseHeaderWidth = 128;
// Width of a record's DatabaseMessage field.
const int kDatabaseMessageWidth = 512;
// User texts: the local file is not usable; the portal route failed.
const int kTextLocalDatabaseUnusable = 10037;
const int kTextPortalRouteFailed = 10038;
// Prefix of the download files.
extern const char kDownloadFilePrefix[];

// Where downloaded databases are kept: $XDG_DATA_HOME/Korrin (default
// ~/.local/share/Korrin), which outlives a reboot as the temporary directory
// does not. Worked out from the environment at every call.
std::string DownloadDirectory();
// Creates the download directory (mode 0700) when missing. True when it is a
// directory of this user that nobody else can write; otherwise false with
// *problem.
bool PrepareDownloadDirectory(std::string* problem);
// True when path names a file that a download made: a file named with
// kDownloadFilePrefix and six characters directly in the download directory.
bool IsDownloadedDatabase(const std::string& path);

// Limits of the portal route's two transfers: the answer to the query and
// the database file. A transfer that grows beyond its size or runs longer
// than its time fails like a cut one (docs/database-update.md).
struct PortalTransferLimits {
  int64_t answerBytes;
  long answerSeconds;
  int64_t fileBytes;
  long fileSeconds;
};
// 1 MiB and 60 s for the answer, 512 MiB and 30 minutes for the file.
extern const PortalTransferLimits kPortalTransferLimits;
// Replaces the limits for the whole process (tests use small ones).
void SetPortalTransferLimits(const PortalTransferLimits& limits);

// Removes what downloads of the portal route that a kill interrupted left in
// the download directory (see RemoveAbandonedDownloads). The library does
// it when it starts.
void RemoveAbandonedDatabaseDownloads();

// Installs the progress report of the portal downloads that
// OpenProductDatabase makes (for a progress bar), for the whole process;
// null removes it. Install it before the update, not during one.
void SetDatabaseDownloadProgress(DownloadProgressFunction progress, void* context);

// Ends the portal downloads running for an update or a pass within about a
// second, and makes every later one fail at once, as cut ones fail: the
// database in use stays. For a program that is ending; it cannot be undone.
void CancelDatabaseDownloads();

#endif  // KORRIN_DIALOGS_PRODUCTDATABASE_H_
