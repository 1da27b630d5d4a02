/*
 * Works out per-user base directories from the environment, falling back to a home directory taken
 * from HOME or the password database. It also creates a chain of directories, making the outermost
 * missing parent first and working inward. XdgBaseDirectory and MakeDirectories share the
 * file-local helpers; DirectoryOf only slices the string.
 */
#include "UtilityLib/XdgPaths.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace korrin_util {

namespace {

// HOME counts only when it is absolute; otherwise the password entry of the real user id is used,
// and "/tmp" when neither gives a directory.
std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  struct passwd* entry = getpwuid(getuid());
  if (entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
  return "/tmp";
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string XdgBaseDirectory(const char* envName, const char* homeRelative) {
  const char* value = std::getenv(envName);
  // Relative values are ignored, as the base-directory convention asks.
  if (value != nullptr && value[0] == '/') return value;
  return HomeDirectory() + "/" + homeRelative;
}

bool MakeDirectories(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (IsDirectory(path)) return true;
  std::string::size_type slash = path.find_last_of('/');
  // slash > 0 ends the recursion at the root: "/a/b" recurses to "/a", whose only slash is at 0,
  // so mkdir is tried on it directly.
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  if (mkdir(path.c_str(), 0700) == 0) return true;
  // EEXIST is success only when a directory now stands there (made by someone else meanwhile); a
  // file in its place is reported as ENOTDIR.
  if (errno == EEXIST) {
    if (IsDirectory(path)) return true;
    errno = ENOTDIR;
  }
  return false;
}

std::string DirectoryOf(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // Keeps the root: "/x" gives "/", not "".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace korrin_util
