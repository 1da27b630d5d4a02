// Exclusive temporary files and directories over mkstemp and mkdtemp.
#include "win32/TempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/Win32.h"

// The place comes from TemporaryDirectory(), so TMPDIR decides where the file goes.
std::string CreateTemporaryFile(const char* prefix) {
  return CreateExclusiveFile(TemporaryDirectory(), prefix);
}

std::string CreateExclusiveFile(const std::string& directory, const char* prefix) {
  // A '/' in prefix is refused so that the file cannot land outside directory.
  if (prefix == nullptr || std::strchr(prefix, '/') != nullptr) {
    errno = EINVAL;
    return std::string();
  }
  // mkostemp replaces the six X by random characters, creates the file with
  // O_CREAT | O_EXCL and mode 0600, and retries on a name that exists.
  std::string pattern = directory + "/" + prefix + "XXXXXX";
  // mkostemp writes the random characters into its buffer, so it needs a writable copy ending in
  // NUL rather than the string's own storage.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return std::string();
  // Only the name is returned: the descriptor is closed at once, and reopening the file is up to
  // the caller.
  close(fd);
  return std::string(name.data());
}

std::string CreateTemporaryDirectory(const char* prefix) {
  if (prefix == nullptr || std::strchr(prefix, '/') != nullptr) {
    errno = EINVAL;
    return std::string();
  }
  // mkdtemp makes the directory with mode 0700 under a name nobody held.
  std::string pattern = TemporaryDirectory() + "/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return std::string();
  return std::string(name.data());
}

namespace {

bool Refuse(std::string* problem, const std::string& why) {
  if (problem != nullptr) *problem = why;
  return false;
}

}  // namespace

bool IsPrivateFile(const std::string& path, std::string* problem) {
  const uid_t user = geteuid();
  struct stat file;
  // lstat makes a symbolic link fail as "not a plain file" instead of being judged by its target.
  if (lstat(path.c_str(), &file) != 0) return Refuse(problem, std::strerror(errno));
  if (!S_ISREG(file.st_mode)) return Refuse(problem, "it is not a plain file");
  if (file.st_uid != user) return Refuse(problem, "another user owns it");
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Refuse(problem, "other users may write it");
  }
  const std::size_t slash = path.rfind('/');
  // Derives the directory the same way as DirectoryOf: "a" gives ".", "/a" gives "/".
  const std::string directory =
      slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat folder;
  // stat follows a symbolic link in the directory's place, so the link's target is what gets
  // checked.
  if (stat(directory.c_str(), &folder) != 0) return Refuse(problem, std::strerror(errno));
  // A directory owned by root is accepted, but one that group or others may write is still
  // refused, so a file directly in a world-writable /tmp fails.
  if ((folder.st_uid != user && folder.st_uid != 0) ||
      (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return Refuse(problem, "other users may write its directory");
  }
  return true;
}
