// Reading a whole file into memory and writing a whole buffer out, on plain
// file descriptors. Shared by the text database reader and its compiler
// (which does not link this library, hence header-only), the settings store,
// the log file, the downloads and the files a user names as inputs. The
// read cap keeps a mistaken path (a device, a huge log) from filling memory,
// and a device or a pipe is refused before it is read at all.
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

// "is not a regular file but a named pipe": why a file of the mode that stat
// gave cannot be read or written as a whole file, "" for a regular file.
inline std::string NotRegularFileProblem(mode_t mode) {
  if (S_ISREG(mode)) return "";
  const char* kind = S_ISDIR(mode)    ? "a directory"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISFIFO(mode) ? "a named pipe"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something else";
  return std::string("is not a regular file but ") + kind;
}

// Opens the file at path for reading when it is a regular file of at most
// maxSize bytes: a descriptor in blocking mode, or -1 with *problem ("cannot
// be opened: ...", NotRegularFileProblem's text, "is too large ..."). Nothing
// is read, and nothing can block: a device or a pipe is recognised from its
// status first, and the open itself does not wait for a pipe's writer.
inline int OpenRegularFile(const std::string& path, std::size_t maxSize, std::string* problem) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *problem = NotRegularFileProblem(st.st_mode);
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *problem = "cannot be opened: " + std::string(std::strerror(errno));
    return -1;
  }
  // The file may have been replaced since the stat: its descriptor decides.
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    *problem = "cannot be read: " + std::string(std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    *problem = NotRegularFileProblem(st.st_mode);
    ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > maxSize) {
    *problem = "is too large (" + std::to_string(st.st_size) + " bytes; at most " +
               std::to_string(maxSize) + ")";
    ok = false;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    *problem = "cannot be read: " + std::string(std::strerror(errno));
    ok = false;
  }
  if (ok) return fd;
  close(fd);
  return -1;
}

// Why the file at path cannot be read as a regular file of at most maxSize
// bytes (OpenRegularFile's *problem), or "" when it can. Nothing is read.
inline std::string RegularFileProblem(const std::string& path, std::size_t maxSize) {
  std::string problem;
  const int fd = OpenRegularFile(path, maxSize, &problem);
  if (fd >= 0) close(fd);
  return problem;
}

// Reads the file at path into *bytes. False with *problem (that of
// OpenRegularFile, or "cannot be read: ...", "is too large ...") otherwise.
inline bool ReadWholeRegularFile(const std::string& path, std::size_t maxSize, std::string* bytes,
                                 std::string* problem) {
  const int fd = OpenRegularFile(path, maxSize, problem);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) == 0) bytes->reserve(static_cast<size_t>(st.st_size));
  const bool ok = ReadToEnd(fd, maxSize, bytes, problem);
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
