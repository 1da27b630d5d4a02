// Downloads over HTTPS for the product database update: a URL fetched into
// a file or into a storage object. The transfers run on libcurl and always
// verify the server's certificate and host name; only https URLs are
// fetched (redirects too). Both operations block the calling thread until
// the transfer ends.
#ifndef KORRIN_WIN32_DOWNLOAD_H_
#define KORRIN_WIN32_DOWNLOAD_H_

#include <cstdint>
#include <string>

class StorageIO;

// Result of a failed download, whatever the reason.
const int kDownloadFailed = -100;
// Result of a complete transfer.
const int kDownloadComplete = 1;

// Progress of a transfer: bytes received so far and the size the server
// announced, or -1 while it is unknown. Called on the downloading thread.
using DownloadProgressFunction = void (*)(void* context, int64_t received, int64_t total);

struct DownloadOptions {
  // PEM file of the certification authorities to trust instead of the
  // system's; null or "" for the system's.
  const char* caBundle = nullptr;
  // Progress reports; null for none.
  DownloadProgressFunction progress = nullptr;
  void* progressContext = nullptr;
  // Receives a description of a failure when not null.
  std::string* error = nullptr;
  // A transfer of more bytes than this fails as soon as it is announced or
  // received; 0 for no limit.
  int64_t maxBytes = 0;
  // A transfer still running after this many seconds fails, however fast
  // it goes; 0 for no limit.
  long deadlineSeconds = 0;
};

// Connection set-up is abandoned after this many seconds.
const long kDownloadConnectTimeoutSeconds = 15;
// A transfer slower than kDownloadLowSpeedBytes per second for
// kDownloadLowSpeedSeconds is abandoned.
const long kDownloadLowSpeedBytes = 16;
const long kDownloadLowSpeedSeconds = 60;

// Fetches url into the file fileName. Returns kDownloadComplete after a
// complete transfer, else kDownloadFailed: for a null or empty argument, a
// file that cannot be written, a URL that is not https, a connection or
// certificate failure, an HTTP status that is not success, a transfer that
// ended early (short of its Content-Length or cut inside the transfer
// encoding), or one beyond the limits of options. options may be null.
//
// The bytes go to a new file beside it, fileName with kPartialDownloadSuffix
// appended (created exclusively, mode 0600, and locked while the transfer
// runs), which takes fileName's place only when the transfer is complete.
// A failed download removes it and leaves fileName as it was; one that a
// kill interrupted leaves it behind, and RemoveAbandonedDownloads removes it
// later.
int DownloadUrlToFile(const char* url, const char* fileName,
                      const DownloadOptions* options = nullptr);

// Fetches url into storage, appending the bytes as they arrive. Results as
// DownloadUrlToFile; also a failure when storage is null or an append does
// not take every byte. After a failure the storage may hold part of the
// transfer: discard it.
int DownloadUrlToStorage(const char* url, StorageIO* storage,
                         const DownloadOptions* options = nullptr);

// Makes every running transfer of the process fail within about a second,
// and every later one at once, as a cut transfer fails ("the transfer was
// cancelled"): the program is ending. It cannot be undone.
void CancelDownloads();

// Appended to a download's file name while its bytes arrive.
extern const char kPartialDownloadSuffix[];

// Removes the files in directory that downloads interrupted by a kill left
// behind: every "<prefix>XXXXXX.part" (six characters after the prefix, as
// exclusive files are named) that is a file of this user and that no running
// download holds, and "<prefix>XXXXXX" beside it when that is an empty file
// of this user (the place the download had reserved). Other files are never
// touched. Returns the number of files removed.
int RemoveAbandonedDownloads(const std::string& directory, const std::string& prefix);

// text percent-encoded for use as one value of a URL query: every byte but
// the unreserved letters, digits, '-', '.', '_' and '~' becomes %XX.
std::string EscapeUrlComponent(const std::string& text);

#endif  // KORRIN_WIN32_DOWNLOAD_H_
