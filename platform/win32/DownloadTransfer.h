// What the download functions (Download.h) hand to the portal client module
// for one transfer: where the bytes go and what happened to them. The
// module (libKorrinPortal.so, beside the program) carries the HTTPS client
// and is loaded by the first download, so that the commands that never
// download never load the client and its libraries.
#ifndef KORRIN_WIN32_DOWNLOADTRANSFER_H_
#define KORRIN_WIN32_DOWNLOADTRANSFER_H_

#include <atomic>
#include <cstdint>
#include <string>

#include "win32/Download.h"

class StorageIO;

// Where the bytes of one transfer go, and what happened to them.
struct DownloadTransfer {
  int fd = -1;                     // the file, or -1
  StorageIO* storage = nullptr;    // the storage object, or null
  int64_t received = 0;            // bytes handed to the sink
  std::string sinkFailure;         // set when the sink refused bytes
  const DownloadOptions* options = nullptr;
  int64_t reportedReceived = -1;   // last progress reported
  int64_t reportedTotal = -2;
  // Set by CancelDownloads: the transfer ends at once as a failed one.
  const std::atomic<bool>* cancelled = nullptr;
};

// The failure text of a cancelled transfer.
const char kDownloadCancelled[] = "the transfer was cancelled";

// The portal client module's file and its one entry.
const char kPortalClientModule[] = "libKorrinPortal.so";
const char kPortalClientFetch[] = "KorrinPortalFetch";

// The entry: runs the transfer of url into transfer's sink. Returns
// kDownloadComplete only when the transfer succeeded, the status is 2xx and
// every announced byte arrived; otherwise kDownloadFailed with the reason in
// transfer->options->error (when set).
extern "C" {
typedef int (*PortalFetchFunction)(const char* url, DownloadTransfer* transfer);
}

#endif  // KORRIN_WIN32_DOWNLOADTRANSFER_H_
