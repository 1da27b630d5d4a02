// Reading a whole file into memory and writing a whole buffer out, on plain
// file descriptors. Shared by the text database reader and its compiler
// (which does not link this library, hence header-only), the settings store,
// the log file and the downloads. The read cap keeps a mistaken path (a
// device, a huge log) from filling memory.
#ifndef KORRIN_UTILITYLIB_WHOLEFILE_H_
#define KORRIN_UTILITYLIB_WHOLEFILE_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

// Appends what is left to read from fd to *bytes until the end of the file.
// False with *problem ("cannot be read: ...", "is too large ...") when a
// read fails or *bytes would grow beyond maxSize bytes.
inline bool ReadToEnd(int fd, std::size_t maxSize, std::string* bytes, std::string* problem) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *problem = "cannot be read: " + std::string(std::strerror(errno));
      return false;
    }
    if (n == 0) return true;
    if (bytes->size() + static_cast<size_t>(n) > maxSize) {
      *problem = "is too large (more than " + std::to_string(maxSize) + " bytes)";
      return false;
    }
    bytes->append(buffer, static_cast<size_t>(n));
  }
}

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
  if (ok) {
    bytes->reserve(static_cast<size_t>(st.st_size));
    ok = ReadToEnd(fd, maxSize, bytes, problem);
  }
  close(fd);
  return ok;
}

// Writes the size bytes at data to fd, continuing after short and
// interrupted writes. False (errno set) when a write fails.
inline bool WriteWholeBuffer(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

#endif  // KORRIN_UTILITYLIB_WHOLEFILE_H_
