// Shared set-up of the libFuzzer targets: a private working directory that
// the process removes again at exit, with the settings, log, data and
// temporary directories of the program pointed into it, so a fuzz run never
// touches the user's own files; quiet reports; and a few small helpers.
#ifndef KORRIN_FUZZ_FUZZSUPPORT_H_
#define KORRIN_FUZZ_FUZZSUPPORT_H_

#include <ftw.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "UtilityLib/PDebug.h"

namespace korrin_fuzz {

inline std::string& WorkDirectory() {
  static std::string directory;
  return directory;
}

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

// Creates the private directory (once) and returns it. XDG_CONFIG_HOME,
// XDG_STATE_HOME, XDG_DATA_HOME and TMPDIR point into it from then on, and
// reports of the library stay quiet.
inline const std::string& PrepareWorkDirectory() {
  std::string& directory = WorkDirectory();
  if (!directory.empty()) return directory;
  const char* tmp = getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/korrin-fuzz-XXXXXX";
  if (mkdtemp(&pattern[0]) == nullptr) {
    std::perror("mkdtemp");
    abort();
  }
  directory = pattern;
  atexit([] { nftw(WorkDirectory().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); });
  const struct {
    const char* variable;
    const char* sub;
  } places[] = {{"XDG_CONFIG_HOME", "/config"},
                {"XDG_STATE_HOME", "/state"},
                {"XDG_DATA_HOME", "/data"},
                {"TMPDIR", "/tmp"}};
  for (const auto& place : places) {
    const std::string path = directory + place.sub;
    mkdir(path.c_str(), 0700);
    setenv(place.variable, path.c_str(), 1);
  }
  PDebug::SetLogMode(0, 0, 0, 0);
  return directory;
}

// Replaces the file at path by the bytes; false when it cannot be written.
inline bool WriteBytes(const std::string& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// Reads every byte a caller could reach, so that the sanitizers see any
// value that points outside its storage.
inline unsigned Touch(const void* data, std::size_t size) {
  unsigned sum = 0;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
  return sum;
}

// Stops the run with a message when a property of the target does not hold;
// libFuzzer keeps the input that showed it.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", property);
  abort();
}

// Consumes the input front to back.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t left() const { return size_ - at_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t U32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
  }
  // Up to count bytes.
  std::string Bytes(std::size_t count) {
    if (count > left()) count = left();
    std::string bytes(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return bytes;
  }
  std::string Rest() { return Bytes(left()); }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace korrin_fuzz

#endif  // KORRIN_FUZZ_FUZZSUPPORT_H_
