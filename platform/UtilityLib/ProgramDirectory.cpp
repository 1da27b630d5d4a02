// The directory of the running program.
#include <unistd.h>

#include <cstring>
#include <string>

#include "UtilityLib/Strings.h"
#include "UtilityLib/XdgPaths.h"

namespace {

// The running program's path, or "" when it cannot be read.
std::string ProgramPath() {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
    if (n < 0) return std::string();
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);  // possibly cut off: try a larger buffer
  }
}

}  // namespace

int GetProgramDirectory(void* /*module: always the program itself*/, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return -1;
  buffer[0] = '\0';
  std::string path = ProgramPath();
  if (path.find('/') == std::string::npos) return -1;
  std::string directory = korrin_util::DirectoryOf(path);
  if (directory.size() + 1 > static_cast<std::size_t>(size)) return -1;
  std::memcpy(buffer, directory.c_str(), directory.size() + 1);
  return 0;
}
