// HTTPS downloads over libcurl. One easy handle per transfer; the bytes go
// to a sink (a file descriptor or a storage object) as they arrive.
#include "win32/Download.h"

#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

int DownloadUrlToFile(const char* url, const char* fileName, const DownloadOptions* options) {
  if (IsEmpty(url) || IsEmpty(fileName)) {
    SetError(options, "no URL or no file name");
    return kDownloadFailed;
  }
  const std::string partial = std::string(fileName) + kPartialDownloadSuffix;
  int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetError(options, "cannot create '" + partial + "': " + std::strerror(errno));
    return kDownloadFailed;
  }
  // Held until the file is closed: tells RemoveAbandonedDownloads that this
  // download still runs.
  flock(fd, LOCK_EX | LOCK_NB);
  Transfer transfer;
  transfer.fd = fd;
  transfer.options = options;
  int result = Fetch(url, &transfer);
  if (result == kDownloadComplete && fsync(fd) != 0) {
    SetError(options, "cannot write '" + partial + "': " + std::strerror(errno));
    result = kDownloadFailed;
  }
  if (result == kDownloadComplete && rename(partial.c_str(), fileName) != 0) {
    SetError(options, std::string("cannot replace '") + fileName + "': " + std::strerror(errno));
    result = kDownloadFailed;
  }
  // A part of a transfer must never pass for the whole file.
  if (result != kDownloadComplete) unlink(partial.c_str());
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

const char kPartialDownloadSuffix[] = ".part";

int RemoveAbandonedDownloads(const std::string& directory, const std::string& prefix) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return 0;
  const std::size_t suffixLength = std::strlen(kPartialDownloadSuffix);
  const std::size_t uniqueLength = 6;
  int removed = 0;
  while (const struct dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + uniqueLength + suffixLength ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffixLength, suffixLength, kPartialDownloadSuffix) != 0) {
      continue;
    }
    const std::string partial = directory + "/" + name;
    const int fd = open(partial.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat status;
    // A download still running holds its lock; only our own regular files go.
    const bool abandoned = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                           status.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (abandoned && unlink(partial.c_str()) == 0) {
      ++removed;
      const std::string reserved = partial.substr(0, partial.size() - suffixLength);
      struct stat place;
      if (lstat(reserved.c_str(), &place) == 0 && S_ISREG(place.st_mode) && place.st_size == 0 &&
          place.st_uid == geteuid() && unlink(reserved.c_str()) == 0) {
        ++removed;
      }
    }
    close(fd);
  }
  closedir(listing);
  return removed;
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
