// HTTPS downloads: the file and storage sinks here, the transfer itself in
// the portal client module (win32/DownloadTransfer.h), which the first
// download loads.
#include "win32/Download.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "UtilityLib/ProgramModule.h"
#include "win32/DownloadTransfer.h"

namespace {

// The error text is stored only when both options and its error pointer are given.
void SetError(const DownloadOptions* options, const std::string& text) {
  if (options != nullptr && options->error != nullptr) *options->error = text;
}

// Set by CancelDownloads, for the life of the process.
std::atomic<bool> g_cancelled{false};

// Runs the transfer in the portal client module, loaded by the first
// transfer of the process.
int Fetch(const char* url, DownloadTransfer* transfer) {
  // Every transfer points at the one process-wide flag, so a later CancelDownloads reaches
  // transfers already running.
  transfer->cancelled = &g_cancelled;
  if (g_cancelled) {
    SetError(transfer->options, kDownloadCancelled);
    return kDownloadFailed;
  }
  // These function-local statics are initialised once, on the first call, and C++ makes that
  // initialisation thread-safe. A failed lookup therefore stays failed, and every later call
  // reports the same loadError, which must be static to outlive that first call.
  static std::string loadError;
  static const PortalFetchFunction fetch = reinterpret_cast<PortalFetchFunction>(
      ProgramModuleSymbol(kPortalClientModule, kPortalClientFetch, &loadError));
  if (fetch == nullptr) {
    SetError(transfer->options, loadError);
    return kDownloadFailed;
  }
  return fetch(url, transfer);
}

bool IsEmpty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

void CancelDownloads() { g_cancelled = true; }

int DownloadUrlToFile(const char* url, const char* fileName, const DownloadOptions* options) {
  if (IsEmpty(url) || IsEmpty(fileName)) {
    SetError(options, "no URL or no file name");
    return kDownloadFailed;
  }
  const std::string partial = std::string(fileName) + kPartialDownloadSuffix;
  // O_EXCL refuses a .part file that already exists (a running download or a leftover) instead of
  // overwriting it; O_NOFOLLOW refuses a symbolic link in its place.
  int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    SetError(options, "cannot create '" + partial + "': " + std::strerror(errno));
    return kDownloadFailed;
  }
  // Held until the file is closed: tells RemoveAbandonedDownloads that this
  // download still runs.
  flock(fd, LOCK_EX | LOCK_NB);
  DownloadTransfer transfer;
  transfer.fd = fd;
  transfer.options = options;
  int result = Fetch(url, &transfer);
  // fsync comes before rename, so the name only ever points at bytes already on disk.
  if (result == kDownloadComplete && fsync(fd) != 0) {
    SetError(options, "cannot write '" + partial + "': " + std::strerror(errno));
    result = kDownloadFailed;
  }
  // rename replaces fileName in one step, so readers see either the old file or the complete new
  // one.
  if (result == kDownloadComplete && rename(partial.c_str(), fileName) != 0) {
    SetError(options, std::string("cannot replace '") + fileName + "': " + std::strerror(errno));
    result = kDownloadFailed;
  }
  // A part of a transfer must never pass for the whole file.
  if (result != kDownloadComplete) unlink(partial.c_str());
  // Closing last releases the lock only after the .part file has been renamed or unlinked. A close
  // error after the rename still turns the result into a failure.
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
  DownloadTransfer transfer;
  transfer.storage = storage;
  transfer.options = options;
  return Fetch(url, &transfer);
}

const char kPartialDownloadSuffix[] = ".part";

int RemoveAbandonedDownloads(const std::string& directory, const std::string& prefix) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return 0;
  // A name must be the prefix, exactly six characters, then ".part": with prefix "db",
  // "dbAbC123.part" (13 characters) matches.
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
    // O_NONBLOCK keeps the open from waiting on a named pipe; fstat then rejects anything that is
    // not a regular file.
    const int fd = open(partial.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat status;
    // A download still running holds its lock; only our own regular files go.
    const bool abandoned = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                           status.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (abandoned && unlink(partial.c_str()) == 0) {
      ++removed;
      // Stripping ".part" gives the name the exclusive file reserved. lstat keeps a symbolic link
      // there from being followed, and the name is removed only when it is an empty regular file
      // of this user.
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
  // The count includes both the .part files and their reserved files.
  return removed;
}

std::string EscapeUrlComponent(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  // unsigned char keeps bytes of 0x80 and above in range for kHex: UTF-8 é (0xC3 0xA9) becomes
  // %C3%A9, and a space becomes %20.
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      escaped.push_back(static_cast<char>(c));
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[c >> 4]);
      escaped.push_back(kHex[c & 0x0f]);
    }
  }
  return escaped;
}
