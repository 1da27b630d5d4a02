// Reading a whole regular file into memory with a size cap, shared by the
// text database reader and its compiler (which does not link this library,
// hence header-only). The cap keeps a mistaken path (a device, a huge log)
// from filling memory.
#ifndef KORRIN_UTILITYLIB_WHOLEFILE_H_
#define KORRIN_UTILITYLIB_WHOLEFILE_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

// Reads the file at path into *bytes. False with *problem ("cannot be
// opened: ...", "is not a regular file", "is too large ...") otherwise.
inline bool ReadWholeRegularFile(const std::string& path, std::size_t maxSize, std::string* bytes,
                                 std::string* problem) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *problem = "cannot be opened: " + std::string(std::strerror(errno));
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    *problem = "cannot be read: " + std::string(std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    *problem = "is not a regular file";
    ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > maxSize) {
    *problem = "is too large (" + std::to_string(st.st_size) + " bytes; at most " +
               std::to_string(maxSize) + ")";
    ok = false;
  }
  if (ok) bytes->reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  while (ok) {
    ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *problem = "cannot be read: " + std::string(std::strerror(errno));
      ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes->size() + static_cast<size_t>(n) > maxSize) {
      *problem = "is too large (more than " + std::to_string(maxSize) + " bytes)";
      ok = false;
    } else {
      bytes->append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  return ok;
}

#endif  // KORRIN_UTILITYLIB_WHOLEFILE_H_
