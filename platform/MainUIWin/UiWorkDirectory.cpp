/*
 * Makes and locks a server's private directory, and sweeps away the directories that killed
 * servers left. The lock file is created under a temporary name, locked and only then renamed to
 * "lock", so any "lock" a sweeper finds is either held by a live server or free because its server
 * died. The sweep removes a directory only while it holds that lock itself.
 */
#include "MainUIWin/UiWorkDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "win32/TempFile.h"
#include "win32/Win32.h"

namespace {

const char kPrefix[] = "KorrinUi.";
const char kLockName[] = "lock";
// Where the lock is made before it takes its name, so that the name is only
// ever seen locked.
const char kNewLockName[] = "lock.new";

}  // namespace

std::string CreateUiWorkDirectory(int* lockFd) {
  const std::string directory = CreateTemporaryDirectory(kPrefix);
  if (directory.empty()) return directory;
  const std::string fresh = directory + "/" + kNewLockName;
  // O_EXCL and O_NOFOLLOW make the open fail if anything, a symbolic link included, already has
  // that name; 0600 keeps the file to this user.
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      rename(fresh.c_str(), (directory + "/" + kLockName).c_str()) != 0) {
    // Saved before close and remove_all, which may change errno, so the caller still reads the
    // cause of the failure.
    const int error = errno;
    if (fd >= 0) close(fd);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    errno = error;
    return "";
  }
  *lockFd = fd;
  return directory;
}

int RemoveAbandonedUiWorkDirectories() {
  const std::string temporary = TemporaryDirectory();
  DIR* listing = opendir(temporary.c_str());
  if (listing == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    if (std::strncmp(entry->d_name, kPrefix, std::strlen(kPrefix)) != 0) continue;
    const std::string directory = temporary + "/" + entry->d_name;
    struct stat status;
    // lstat does not follow a symbolic link that carries the prefix, and directories of other
    // users are skipped.
    if (lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != getuid()) {
      continue;
    }
    const std::string lock = directory + "/" + kLockName;
    const int fd = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Without a lock file the directory may belong to a server that has not yet renamed its lock,
    // so it is kept.
    if (fd < 0) continue;
    // Held while the directory goes, so that two starts do not race on it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      // remove_all returns how many entries went; a directory counts once when anything was
      // removed.
      if (std::filesystem::remove_all(directory, ignored) > 0) ++removed;
    }
    close(fd);
  }
  closedir(listing);
  return removed;
}
