/*
 * Checks a product database file before SQLite opens it and builds the URI used to open it.
 * CheckFile first stats the path, then opens it through OpenRegularFile with the file size cap and
 * reads the 100-byte SQLite header. From that header it rejects empty, non-SQLite and truncated
 * files. ReadOnlyUri percent-encodes the path for the "file:" URI.
 */
#include "ProductDbLib/ProductFileCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "ProductDbLib/ProductDbFormat.h"
#include "UtilityLib/WholeFile.h"

namespace pdb_loader {
namespace {

constexpr char kSqliteMagic[16] = "SQLite format 3";  // with its terminator: 16 bytes

// Joins bytes most significant first: with bytes 2 and p = {0x10, 0x00} the result is 4096.
uint32_t BigEndian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

}  // namespace

std::string ReadOnlyUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      // Each byte outside the plain set becomes %XY in uppercase hex, so "a b?" gives
      // "file:a%20b%3F?immutable=1" and no path byte is taken for the query.
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}


Failure CheckFile(const char* path, std::size_t* fileSize, std::string* problem) {
  struct stat st;
  if (stat(path, &st) != 0) {
    *problem = errno == ENOENT ? "the file does not exist" : std::strerror(errno);
    return Failure::kCannotOpen;
  }
  // A device or a pipe is refused before anything reads it, and so is a
  // file too large to load.
  std::string refused;
  const int fd = OpenRegularFile(path, static_cast<std::size_t>(pdb_format::kMaxFileSize), &refused);
  if (fd < 0) {
    *problem = "the file " + refused;
    return Failure::kCannotOpen;
  }
  // The descriptor's own size is the one compared with the header and returned.
  if (fstat(fd, &st) != 0) {
    *problem = std::strerror(errno);
    close(fd);
    return Failure::kCannotOpen;
  }
  unsigned char header[100];
  const ssize_t got = read(fd, header, sizeof(header));
  close(fd);
  if (got == 0) {
    *problem = "the file is empty";
    return Failure::kNotProductDatabase;
  }
  // A failed read (-1) or a header under 100 bytes also lands here; the 16-byte comparison
  // includes the terminator.
  if (got < static_cast<ssize_t>(sizeof(header)) ||
      std::memcmp(header, kSqliteMagic, sizeof(kSqliteMagic)) != 0) {
    *problem = "not an SQLite database";
    return Failure::kNotProductDatabase;
  }
  // Page size (1 stands for 65536) and, when the header's size field is
  // current (its change counter matches), the number of pages.
  uint32_t pageSize = BigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const uint32_t pages = BigEndian(header + 28, 4);
  const bool sizeValid = BigEndian(header + 24, 4) == BigEndian(header + 92, 4);
  // Computed in 64 bits: 4096-byte pages times 10 pages expect 40960 bytes, so a 40000-byte file
  // is reported truncated.
  const unsigned long long expected = static_cast<unsigned long long>(pageSize) * pages;
  if (sizeValid && pages > 0 && expected > static_cast<unsigned long long>(st.st_size)) {
    *problem = "the file is truncated (" + std::to_string(st.st_size) + " of " +
               std::to_string(expected) + " bytes)";
    return Failure::kDamaged;
  }
  *fileSize = static_cast<std::size_t>(st.st_size);
  return Failure::kNone;
}

}  // namespace pdb_loader
