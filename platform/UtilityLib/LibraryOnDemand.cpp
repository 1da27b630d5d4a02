// The lookup behind the libraries opened on demand (LibraryOnDemand.h).
#include "UtilityLib/LibraryOnDemand.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The library's handle; a library that cannot be opened ends the process.
// Bound lazily and kept local, as the dynamic linker would have mapped it at
// start. The first call maps it; a later one (a function's first call) only
// counts it again and gives the same handle, and it is never closed.
void* Open(const OnDemandLibrary& library) {
  void* opened = dlopen(library.fileName, RTLD_LAZY | RTLD_LOCAL);
  if (opened == nullptr) {
    const char* reason = dlerror();
    std::fprintf(stderr, "Korrin: %s cannot be loaded: %s\n", library.purpose,
                 reason != nullptr ? reason : library.fileName);
    std::exit(127);
  }
  return opened;
}

}  // namespace

void* OnDemandFunction(const OnDemandLibrary& library, const char* name) {
  void* address = dlsym(Open(library), name);
  if (address == nullptr) {
    std::fprintf(stderr, "Korrin: %s (%s) lacks %s (it is older than the program needs)\n",
                 library.purpose, library.fileName, name);
    std::exit(127);
  }
  return address;
}
