// Exclusive temporary files over mkstemp.
#include "win32/TempFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/Win32.h"

std::string CreateTemporaryFile(const char* prefix) {
  return CreateExclusiveFile(TemporaryDirectory(), prefix);
}

std::string CreateExclusiveFile(const std::string& directory, const char* prefix) {
  if (prefix == nullptr || std::strchr(prefix, '/') != nullptr) {
    errno = EINVAL;
    return std::string();
  }
  // mkostemp replaces the six X by random characters, creates the file with
  // O_CREAT | O_EXCL and mode 0600, and retries on a name that exists.
  std::string pattern = directory + "/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return std::string();
  close(fd);
  return std::string(name.data());
}
