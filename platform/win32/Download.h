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
};

// Connection set-up is abandoned after this many seconds.
const long kDownloadConnectTimeoutSeconds = 15;
// A transfer slower than kDownloadLowSpeedBytes per second for
// kDownloadLowSpeedSeconds is abandoned.
const long kDownloadLowSpeedBytes = 16;
const long kDownloadLowSpeedSeconds = 60;

// Fetches url into the file fileName, created anew or truncated. Returns
// kDownloadComplete after a complete transfer, else kDownloadFailed: for a
// null or empty argument, a file that cannot be written, a URL that is not
// https, a connection or certificate failure, an HTTP status that is not
// success, or a transfer that ended early (short of its Content-Length or
// cut inside the transfer encoding). A failed download leaves the file
// empty, never holding part of a transfer. options may be null.
int DownloadUrlToFile(const char* url, const char* fileName,
                      const DownloadOptions* options = nullptr);

// Fetches url into storage, appending the bytes as they arrive. Results as
// DownloadUrlToFile; also a failure when storage is null or an append does
// not take every byte. After a failure the storage may hold part of the
// transfer: discard it.
int DownloadUrlToStorage(const char* url, StorageIO* storage,
                         const DownloadOptions* options = nullptr);

// text percent-encoded for use as one value of a URL query: every byte but
// the unreserved letters, digits, '-', '.', '_' and '~' becomes %XX.
std::string EscapeUrlComponent(const std::string& text);

#endif  // KORRIN_WIN32_DOWNLOAD_H_
