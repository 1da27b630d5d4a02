// HTTPS downloads over libcurl. One easy handle per transfer; the bytes go
// to a sink (a file descriptor or a storage object) as they arrive.
#include "win32/Download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "UtilityLib/StorageIO.h"
#include "UtilityLib/WholeFile.h"

namespace {

// The agent name the portal has always seen from this program.
const char kUserAgent[] = "http generic";
const long kMaxRedirects = 5;

// Where the bytes of one transfer go, and what happened to them.
struct Transfer {
  int fd = -1;                     // the file, or -1
  StorageIO* storage = nullptr;    // the storage object, or null
  int64_t received = 0;            // bytes handed to the sink
  std::string sinkFailure;         // set when the sink refused bytes
  const DownloadOptions* options = nullptr;
  int64_t reportedReceived = -1;   // last progress reported
  int64_t reportedTotal = -2;
};

void SetError(const DownloadOptions* options, const std::string& text) {
  if (options != nullptr && options->error != nullptr) *options->error = text;
}

// libcurl write callback: a result other than size * count aborts the
// transfer with CURLE_WRITE_ERROR.
size_t ReceiveBytes(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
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
  auto* transfer = static_cast<Transfer*>(user);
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

// Runs the transfer of url into transfer's sink. kDownloadComplete only
// when libcurl reports success, the status is 2xx and every announced byte
// arrived.
int Fetch(const char* url, Transfer* transfer) {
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

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

int DownloadUrlToFile(const char* url, const char* fileName, const DownloadOptions* options) {
  if (IsEmpty(url) || IsEmpty(fileName)) {
    SetError(options, "no URL or no file name");
    return kDownloadFailed;
  }
  int fd = open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(options, std::string("cannot create '") + fileName + "': " + std::strerror(errno));
    return kDownloadFailed;
  }
  Transfer transfer;
  transfer.fd = fd;
  transfer.options = options;
  int result = Fetch(url, &transfer);
  if (result == kDownloadComplete && fsync(fd) != 0) {
    SetError(options, std::string("cannot write '") + fileName + "': " + std::strerror(errno));
    result = kDownloadFailed;
  }
  // A part of a transfer must never pass for the whole file.
  if (result != kDownloadComplete && ftruncate(fd, 0) != 0) {
    // Nothing more can be done; the caller removes the file.
  }
  if (close(fd) != 0 && result == kDownloadComplete) {
    SetError(options, std::string("cannot write '") + fileName + "': " + std::strerror(errno));
    result = kDownloadFailed;
  }
  return result;
}

int DownloadUrlToStorage(const char* url, StorageIO* storage, const DownloadOptions* options) {
  if (IsEmpty(url) || storage == nullptr) {
    SetError(options, "no URL or no storage");
    return kDownloadFailed;
  }
  Transfer transfer;
  transfer.storage = storage;
  transfer.options = options;
  return Fetch(url, &transfer);
}

std::string EscapeUrlComponent(const std::string& text) {
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX / 3)) return std::string();
  std::string escaped;
  char* encoded = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  if (encoded != nullptr) {
    escaped = encoded;
    curl_free(encoded);
  }
  return escaped;
}
