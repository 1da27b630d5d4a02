#include "UtilityLib/SettingsStore.h"

#include "UtilityLib/SettingsBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "UtilityLib/PDebug.h"
#include "UtilityLib/WholeFile.h"
#include "UtilityLib/XdgPaths.h"

namespace korrin_util {

namespace {

const char kSource[] = "UtilityLib/SettingsStore.cpp";

// The latest problem met by this thread, for LastSettingsProblem.
thread_local std::string g_lastProblem;
// Set while a key is being selected: selection failures stay silent (the
// caller learns of them from the result), but their text is kept.
thread_local bool g_selecting = false;

class SelectingScope {
 public:
  SelectingScope() : previous_(g_selecting) { g_selecting = true; }
  ~SelectingScope() { g_selecting = previous_; }

 private:
  bool previous_;
};

// A failure: kept as the latest problem, and reported unless a selection is
// under way.
void ReportProblem(const std::string& message, int line, const char* function) {
  g_lastProblem = message;
  if (!g_selecting) PDebug::Warning(message, kSource, line, function);
}

// Something the user must hear of even though the operation went on (a
// damaged file moved aside): always reported.
void ReportNotice(const std::string& message, int line, const char* function) {
  PDebug::Warning(message, kSource, line, function);
}

std::string ErrorText(int error) { return std::strerror(error); }

// Errors that say the place cannot be written, although it may be read.
bool IsReadOnlyError(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// An flock on "<file>.lock" (registry.lock) beside the settings file, released on
// destruction. Every process that touches the file takes it, so readers see
// whole commits and commits never overlap.
//
// A reader needs no write access: in a directory it may not write, the lock
// file is opened for reading (flock works on any open file), and when it
// does not exist there and cannot be created, the reader goes without a
// lock - no commit can happen where the lock file cannot be created.
class StoreLock {
 public:
  StoreLock(const std::string& path, int operation) {
    const std::string lockPath = path + ".lock";
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 && operation == LOCK_SH && IsReadOnlyError(errno)) {
      fd_ = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0 && errno == ENOENT) {
        unlocked_ = true;
        return;
      }
    }
    if (fd_ < 0) return;
    if (Take(operation) != 0) {
      int error = errno;
      close(fd_);
      fd_ = -1;
      errno = error;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);  // closing releases the lock
  }
  bool held() const { return fd_ >= 0 || unlocked_; }
  bool exclusive() const { return exclusive_; }

  // Turns a shared lock into an exclusive one. Not atomic: another process
  // may commit in between, so the caller reads the file again afterwards.
  int Upgrade() {
    if (exclusive_) return 0;
    if (fd_ < 0) {
      errno = EROFS;
      return -1;
    }
    return Take(LOCK_EX);
  }

 private:
  int Take(int operation) {
    while (flock(fd_, operation) != 0) {
      if (errno != EINTR) return -1;
    }
    exclusive_ = operation == LOCK_EX;
    return 0;
  }

  int fd_ = -1;
  bool unlocked_ = false;  // a reader in a place where no lock file can be
  bool exclusive_ = false;
};

// Reads the whole file; a missing file reads as empty. False with *problem
// on other errors.
bool ReadStoreFile(const std::string& path, std::string* bytes, std::string* problem) {
  bytes->clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    *problem = "cannot be read: " + ErrorText(errno);
    return false;
  }
  bool ok = ReadToEnd(fd, bytes->max_size(), bytes, problem);
  close(fd);
  return ok;
}

// Moves a damaged file to path.damaged-<YYYYmmdd-HHMMSS>[-n] without ever
// replacing an existing file. The new name, or "" on failure (errno set).
std::string MoveAside(const std::string& path) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  for (int n = 0; n < 1000; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    // link() refuses an existing name, which rename() would replace.
    if (link(path.c_str(), aside.c_str()) == 0) {
      if (unlink(path.c_str()) == 0) return aside;
      int error = errno;
      unlink(aside.c_str());
      errno = error;
      return std::string();
    }
    if (errno == EEXIST) continue;
    // File systems without hard links: the lock keeps our own processes
    // from taking the name between the check and the rename.
    if (access(aside.c_str(), F_OK) == 0) continue;
    if (rename(path.c_str(), aside.c_str()) == 0) return aside;
    return std::string();
  }
  errno = EEXIST;
  return std::string();
}

// Reads and parses the file while lock is held. A damaged file is moved
// aside (under an exclusive lock) and reads as empty.
int LoadLocked(const std::string& path, StoreLock* lock, SettingsKeys* keys) {
  std::string bytes;
  std::string problem;
  SettingsParseError damage;
  for (;;) {
    if (!ReadStoreFile(path, &bytes, &problem)) {
      ReportProblem("Settings file " + path + " " + problem, __LINE__, __func__);
      return -1;
    }
    if (ParseSettings(bytes, keys, &damage)) return 0;
    if (lock->exclusive()) break;
    if (lock->Upgrade() != 0) {
      ReportProblem("Settings file " + path + " cannot be locked: " + ErrorText(errno), __LINE__,
                    __func__);
      return -1;
    }
  }
  std::string where =
      " is damaged at line " + std::to_string(damage.line) + " (" + damage.reason + ")";
  std::string aside = MoveAside(path);
  if (aside.empty()) {
    ReportProblem("Settings file " + path + where +
                      " and cannot be moved aside: " + ErrorText(errno) + "; it is left as it is",
                  __LINE__, __func__);
    return -1;
  }
  ReportNotice("Settings file " + path + where + "; it was kept as " + aside +
                    " and the settings start empty",
                __LINE__, __func__);
  keys->clear();
  return 0;
}

bool SyncDirectory(const std::string& directory) {
  int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

const char kTemporarySuffix[] = ".tmp-";

// Removes the temporary files that a commit killed between creating and
// renaming its file left beside path. Only a commit under the exclusive
// lock creates them, so while the caller holds it every one is a leftover.
void RemoveLeftoverTemporaries(const std::string& path, const std::string& directory) {
  const std::string prefix = path.substr(path.find_last_of('/') + 1) + kTemporarySuffix;
  const std::size_t length = prefix.size() + 6;  // mkstemp's six characters
  DIR* entries = opendir(directory.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (name.size() == length && name.compare(0, prefix.size(), prefix) == 0) {
      unlinkat(dirfd(entries), name.c_str(), 0);
    }
  }
  closedir(entries);
}

// Writes bytes to a new file beside path and renames it over path.
bool ReplaceFile(const std::string& path, const std::string& directory, const std::string& bytes) {
  RemoveLeftoverTemporaries(path, directory);
  std::string temporary = path + kTemporarySuffix + "XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return false;
  bool written = WriteWholeBuffer(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    if (written) error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
  // The rename itself must reach the disk for the commit to last.
  SyncDirectory(directory);
  return true;
}

bool PrepareDirectory(const std::string& path, const std::string& directory) {
  if (MakeDirectories(directory)) return true;
  ReportProblem("Settings directory for " + path + " cannot be created: " + ErrorText(errno),
                __LINE__, __func__);
  return false;
}

}  // namespace

std::string DefaultSettingsPath() {
  return XdgBaseDirectory("XDG_CONFIG_HOME", ".config") + "/Korrin/registry";
}

const std::string& LastSettingsProblem() { return g_lastProblem; }

namespace {

// What a SettingsBatch of this thread gathers.
struct Batch {
  std::string path;      // the file it works on; empty until its first read
  SettingsKeys current;  // the file as read, with the batch's changes
  SettingsKeys pending;  // the batch's changes, to be committed at its end
};
thread_local Batch* t_batch = nullptr;

int ReadNow(const std::string& path, SettingsKeys* keys) {
  SelectingScope selecting;
  std::string directory = DirectoryOf(path);
  if (!PrepareDirectory(path, directory)) return -2;
  StoreLock lock(path, LOCK_SH);
  if (!lock.held()) {
    ReportProblem("Settings file " + path + " cannot be locked: " + ErrorText(errno), __LINE__,
                  __func__);
    return -3;
  }
  return LoadLocked(path, &lock, keys) == 0 ? 0 : -4;
}

int CommitNow(const std::string& path, const SettingsKeys& changes, SettingsKeys* merged) {
  std::string directory = DirectoryOf(path);
  if (!PrepareDirectory(path, directory)) return -2;
  StoreLock lock(path, LOCK_EX);
  if (!lock.held()) {
    ReportProblem("Settings file " + path + " cannot be locked: " + ErrorText(errno), __LINE__,
                  __func__);
    return -3;
  }
  SettingsKeys current;
  if (LoadLocked(path, &lock, &current) != 0) return -4;
  for (const auto& key : changes) {
    SettingsValues& values = current[key.first];
    for (const auto& value : key.second) values[value.first] = value.second;
  }
  if (!ReplaceFile(path, directory, SerializeSettings(current))) {
    ReportProblem("Settings file " + path + " cannot be written: " + ErrorText(errno), __LINE__,
                  __func__);
    return -5;
  }
  merged->swap(current);
  return 0;
}

void Apply(const SettingsKeys& changes, SettingsKeys* keys) {
  for (const auto& key : changes) {
    SettingsValues& values = (*keys)[key.first];
    for (const auto& value : key.second) values[value.first] = value.second;
  }
}

// The batch of this thread when it works on path, having read it once;
// null when there is none or it works on another file.
Batch* BatchFor(const std::string& path, int* result) {
  Batch* batch = t_batch;
  *result = 0;
  if (batch == nullptr || (!batch->path.empty() && batch->path != path)) return nullptr;
  if (batch->path.empty()) {
    *result = ReadNow(path, &batch->current);
    if (*result != 0) return nullptr;
    batch->path = path;
  }
  return batch;
}

}  // namespace

int ReadSettingsStore(const std::string& path, SettingsKeys* keys) {
  int result = 0;
  if (Batch* batch = BatchFor(path, &result)) {
    *keys = batch->current;
    return 0;
  }
  return result != 0 ? result : ReadNow(path, keys);
}

int CommitSettingsStore(const std::string& path, const SettingsKeys& changes,
                        SettingsKeys* merged) {
  int result = 0;
  if (Batch* batch = BatchFor(path, &result)) {
    Apply(changes, &batch->current);
    Apply(changes, &batch->pending);
    *merged = batch->current;
    return 0;
  }
  return result != 0 ? result : CommitNow(path, changes, merged);
}

}  // namespace korrin_util

SettingsBatch::SettingsBatch() : joined_(korrin_util::t_batch != nullptr) {
  if (!joined_) korrin_util::t_batch = new korrin_util::Batch;
}

SettingsBatch::~SettingsBatch() {
  if (joined_) return;
  Commit(nullptr);
  delete korrin_util::t_batch;
  korrin_util::t_batch = nullptr;
}

int SettingsBatch::Commit(std::string* problem) {
  korrin_util::Batch* batch = korrin_util::t_batch;
  if (joined_ || batch == nullptr || batch->pending.empty()) return 0;
  korrin_util::SettingsKeys changes, merged;
  changes.swap(batch->pending);
  // From here on the thread works on the file directly.
  korrin_util::t_batch = nullptr;
  const int result = korrin_util::CommitNow(batch->path, changes, &merged);
  korrin_util::t_batch = batch;
  batch->path.clear();
  batch->current.clear();
  if (result != 0 && problem != nullptr) *problem = korrin_util::LastSettingsProblem();
  return result;
}
