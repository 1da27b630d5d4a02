// Modules of this program: shared libraries built with it that only some
// commands need (the portal client, the dialogs' web server), loaded when
// such a command first asks for them instead of at every start.
//
// A module is looked for only in the running program's own directory (the
// directory of /proc/self/exe), never through a search path the environment
// could change. A loaded module stays loaded for the rest of the process.
// Thread-safe.
#ifndef KORRIN_UTILITYLIB_PROGRAMMODULE_H_
#define KORRIN_UTILITYLIB_PROGRAMMODULE_H_

#include <string>

// The address of symbol in the module fileName (a file name without a
// directory, as "libKorrinPortal.so"), loading the module on first use.
// Null, with *error (when not null) saying in plain words what failed, when
// the module cannot be found or loaded or lacks the symbol.
void* ProgramModuleSymbol(const char* fileName, const char* symbol, std::string* error);

#endif  // KORRIN_UTILITYLIB_PROGRAMMODULE_H_
