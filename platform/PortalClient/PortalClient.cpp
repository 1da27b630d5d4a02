// The portal client module: HTTPS transfers over libcurl, one easy handle
// per transfer, the bytes handed to the transfer's sink (a file descriptor
// or a storage object) as they arrive. Loaded by the first download
// (win32/Download.cpp); see win32/DownloadTransfer.h.
#include <curl/curl.h>

#include <cerrno>
#include <cstring>

#include "UtilityLib/StorageIO.h"
#include "UtilityLib/WholeFile.h"
#include "win32/DownloadTransfer.h"

namespace {

// The agent name the portal has always seen from this program.
const char kUserAgent[] = "http generic";
const long kMaxRedirects = 5;

void SetError(const DownloadOptions* options, const std::string& text) {
  if (options != nullptr && options->error != nullptr) *options->error = text;
}

// libcurl write callback: a result other than size * count aborts the
// transfer with CURLE_WRITE_ERROR.
size_t ReceiveBytes(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<DownloadTransfer*>(user);
  const size_t bytes = size * count;
  const int64_t limit = transfer->options != nullptr ? transfer->options->maxBytes : 0;
  if (limit > 0 && transfer->received + static_cast<int64_t>(bytes) > limit) {
    transfer->sinkFailure = "the transfer is larger than the limit of " + std::to_string(limit) +
                            " bytes";
    return 0;
  }
  if (transfer->storage != nullptr) {
    long appended = transfer->storage->Append(data, static_cast<long>(bytes));
    if (appended < 0 || static_cast<size_t>(appended) != bytes) {
      transfer->sinkFailure = "the storage did not take the received bytes";
      return 0;
    }
  } else if (!WriteWholeBuffer(transfer->fd, data, bytes)) {
    transfer->sinkFailure = std::string("cannot write the file: ") + std::strerror(errno);
    return 0;
  }
  transfer->received += static_cast<int64_t>(bytes);
  return bytes;
}

// libcurl progress callback; reports only changes. Never aborts.
int ReportProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t,
                   curl_off_t) {
  auto* transfer = static_cast<DownloadTransfer*>(user);
  // A nonzero answer makes libcurl end the transfer as failed.
  if (transfer->cancelled != nullptr && *transfer->cancelled) {
    transfer->sinkFailure = kDownloadCancelled;
    return 1;
  }
  const DownloadOptions* options = transfer->options;
  if (options == nullptr || options->progress == nullptr) return 0;
  const int64_t total = downloadTotal > 0 ? static_cast<int64_t>(downloadTotal) : -1;
  const int64_t now = static_cast<int64_t>(downloadNow);
  if (now == transfer->reportedReceived && total == transfer->reportedTotal) return 0;
  transfer->reportedReceived = now;
  transfer->reportedTotal = total;
  options->progress(options->progressContext, now, total);
  return 0;
}

// Owns an easy handle and its header list.
class EasyHandle {
 public:
  EasyHandle() : curl_(curl_easy_init()) {}
  ~EasyHandle() {
    if (headers_ != nullptr) curl_slist_free_all(headers_);
    if (curl_ != nullptr) curl_easy_cleanup(curl_);
  }
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;

  CURL* get() const { return curl_; }
  void AddHeader(const char* header) {
    struct curl_slist* grown = curl_slist_append(headers_, header);
    if (grown != nullptr) headers_ = grown;
  }
  struct curl_slist* headers() const { return headers_; }

 private:
  CURL* curl_;
  struct curl_slist* headers_ = nullptr;
};

}  // namespace

// The module's entry (PortalFetchFunction): kDownloadComplete only when
// libcurl reports success, the status is 2xx and every announced byte
// arrived.
extern "C" __attribute__((visibility("default"))) int KorrinPortalFetch(
    const char* url, DownloadTransfer* transfer) {
  const DownloadOptions* options = transfer->options;
  EasyHandle easy;
  CURL* curl = easy.get();
  if (curl == nullptr) {
    SetError(options, "cannot start a transfer");
    return kDownloadFailed;
  }
  char curlError[CURL_ERROR_SIZE];
  curlError[0] = '\0';
  easy.AddHeader("Cache-Control: no-cache");
  easy.AddHeader("Pragma: no-cache");

  bool set = true;
  auto option = [&set](CURLcode code) { set = set && code == CURLE_OK; };
  option(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError));
  option(curl_easy_setopt(curl, CURLOPT_URL, url));
  option(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https"));
  option(curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
  option(curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L));
  option(curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects));
  // Certificate and host name are verified on every transfer; nothing in
  // this program switches that off.
  option(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
  option(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
  if (options != nullptr && options->caBundle != nullptr && options->caBundle[0] != '\0') {
    option(curl_easy_setopt(curl, CURLOPT_CAINFO, options->caBundle));
  }
  option(curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent));
  option(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers()));
  option(curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L));
  option(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
  option(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kDownloadConnectTimeoutSeconds));
  option(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kDownloadLowSpeedBytes));
  option(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kDownloadLowSpeedSeconds));
  if (options != nullptr && options->maxBytes > 0) {
    // Refused at once when the server announces more.
    option(curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                            static_cast<curl_off_t>(options->maxBytes)));
  }
  if (options != nullptr && options->deadlineSeconds > 0) {
    option(curl_easy_setopt(curl, CURLOPT_TIMEOUT, options->deadlineSeconds));
  }
  option(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ReceiveBytes));
  option(curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer));
  option(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
  option(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ReportProgress));
  option(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer));
  if (!set) {
    SetError(options, "cannot set up the transfer");
    return kDownloadFailed;
  }

  CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    std::string text = !transfer->sinkFailure.empty() ? transfer->sinkFailure
                       : curlError[0] != '\0'         ? std::string(curlError)
                                                      : curl_easy_strerror(result);
    SetError(options, text);
    return kDownloadFailed;
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) {
    SetError(options, "the server answered with status " + std::to_string(status));
    return kDownloadFailed;
  }
  curl_off_t announced = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
      announced >= 0 && announced != static_cast<curl_off_t>(transfer->received)) {
    SetError(options, "the transfer ended after " + std::to_string(transfer->received) +
                          " of " + std::to_string(announced) + " bytes");
    return kDownloadFailed;
  }
  return kDownloadComplete;
}
