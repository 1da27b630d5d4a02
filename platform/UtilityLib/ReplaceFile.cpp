#include "UtilityLib/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "UtilityLib/WholeFile.h"

namespace {

// Mode for a newly written file: that of the file it replaces, else the
// usual one for a new file under the process's umask.
mode_t ModeForSave(const std::string& target) {
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* problem) {
  if (path.empty()) {
    *problem = "no file name";
    errno = ENOENT;
    return false;
  }
  // Replace the file a symbolic link names, not the link.
  std::string target = path;
  char resolved[PATH_MAX];
  struct stat link;
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
      realpath(path.c_str(), resolved) != nullptr) {
    target = resolved;
  }
  // Renaming over a device or a pipe would take its place in the file
  // system instead of writing to it.
  struct stat existing;
  if (stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    *problem = NotRegularFileProblem(existing.st_mode) + "; it is left untouched";
    errno = S_ISDIR(existing.st_mode) ? EISDIR : EPERM;
    return false;
  }

  std::string temporary = target + ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    const int failure = errno;
    *problem = std::strerror(failure);
    errno = failure;
    return false;
  }
  int failure = 0;
  if (fchmod(fd, ModeForSave(target)) != 0) failure = errno;
  errno = 0;
  if (failure == 0 && !WriteWholeBuffer(fd, bytes.data(), bytes.size())) {
    failure = errno != 0 ? errno : EIO;
  }
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.c_str());
    *problem = std::strerror(failure);
    errno = failure;
    return false;
  }
  return true;
}
