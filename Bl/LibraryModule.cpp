// What runs when the library is loaded into and unloaded from a process.
// Nothing else in the library runs at load time.
#include "Bl/LibraryModule.h"

#include <dlfcn.h>

#include "ProductDbLib/ProductDb.h"
#include "UtilityLib/MemoryTracking.h"

namespace {

void* g_moduleHandle = nullptr;
CriticalSection* g_criticalSection = nullptr;

__attribute__((constructor)) void OnLibraryLoad() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&OnLibraryLoad), &info) != 0) g_moduleHandle = info.dli_fbase;
  MT_SetMode(false, false);
  pdb_initialize();
  g_criticalSection = InitializeCriticalSection();
}

__attribute__((destructor)) void OnLibraryUnload() {
  DeleteCriticalSection(g_criticalSection);
  g_criticalSection = nullptr;
}

}  // namespace

void* LibraryModuleHandle() { return g_moduleHandle; }
CriticalSection* LibraryCriticalSection() { return g_criticalSection; }
