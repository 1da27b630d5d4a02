// Library-wide state created when the library is loaded: the module handle
// (handed to the diagram drawing) and the one critical section that
// serialises the diagram operations.
#ifndef KORRIN_BL_LIBRARYMODULE_H_
#define KORRIN_BL_LIBRARYMODULE_H_

#include "win32/Win32.h"

// The library's module handle (its load address), set at load.
void* LibraryModuleHandle();
// The diagram lock; valid between load and unload.
CriticalSection* LibraryCriticalSection();

#endif  // KORRIN_BL_LIBRARYMODULE_H_
