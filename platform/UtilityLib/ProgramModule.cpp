// Modules loaded from the program's directory with dlopen.
#include "UtilityLib/ProgramModule.h"

#include <dlfcn.h>

#include <mutex>
#include <vector>

#include "UtilityLib/Strings.h"

namespace {

std::mutex g_loadMutex;

// The module's full path beside the program, or "" when the program's
// directory cannot be read.
std::string ModulePath(const char* fileName) {
  std::vector<char> directory(4096);
  if (GetProgramDirectory(nullptr, directory.data(), static_cast<int>(directory.size())) != 0) {
    return std::string();
  }
  return std::string(directory.data()) + "/" + fileName;
}

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

}  // namespace

void* ProgramModuleSymbol(const char* fileName, const char* symbol, std::string* error) {
  if (fileName == nullptr || fileName[0] == '\0' || std::string(fileName).find('/') != std::string::npos) {
    SetError(error, "no module name");
    return nullptr;
  }
  const std::string path = ModulePath(fileName);
  if (path.empty()) {
    SetError(error, "the program's directory cannot be read, so its module " +
                        std::string(fileName) + " cannot be found");
    return nullptr;
  }
  // dlerror's text belongs to the thread, but dlopen's reference count and
  // the first load are kept in one order for every caller.
  std::lock_guard<std::mutex> hold(g_loadMutex);
  // A path with a slash is opened as it is: no search path is consulted.
  // The handle is never closed, so the module stays for the process.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    SetError(error, "the program's module " + path + " cannot be loaded: " +
                        (reason != nullptr ? reason : "unknown reason"));
    return nullptr;
  }
  void* address = dlsym(module, symbol);
  if (address == nullptr) {
    SetError(error, "the program's module " + path + " lacks " + symbol +
                        " (it belongs to another version of the program)");
  }
  return address;
}
