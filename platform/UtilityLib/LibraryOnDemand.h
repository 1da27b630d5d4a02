// Libraries opened when the process first calls one of their functions.
//
// The program does not link the libraries only some commands need (Cairo
// for the diagrams and the report, FreeType for the model preview's text):
// linking them would load them, and everything they need, at every start. A
// file per library defines, with KORRIN_ON_DEMAND, the functions of it the
// program calls; the first call of any of them opens the library and each
// function then forwards to the real one it looked up once.
//
// Every forwarding function has the exact type the library's header
// declares for it (the compiler refuses a definition that differs), so a
// caller sees the plain library. A function the program starts to call must
// be added to its library's list, or the link fails naming it.
#ifndef KORRIN_UTILITYLIB_LIBRARYONDEMAND_H_
#define KORRIN_UTILITYLIB_LIBRARYONDEMAND_H_

// A library opened on demand: its versioned file name (the one the runtime
// package installs, found the way the dynamic linker finds it) and what it
// is for, in a user's words, for the message when it cannot be used.
struct OnDemandLibrary {
  const char* fileName;
  const char* purpose;
};

// The address of the function name in the library, which is opened on the
// first call for the process and never closed. Like a library missing at
// start, a library that cannot be opened or lacks the function ends the
// process (exit code 127) with a message naming both: a call of a drawing
// function has no way to report it to its caller.
void* OnDemandFunction(const OnDemandLibrary& library, const char* name);

// Defines the library function name, of its declared type, as a call of the
// real one, looked up in library (an OnDemandLibrary) on the function's
// first call (the static's initialisation is thread-safe). The definition
// is visible to the program's other modules, which call it; it also serves
// the libraries loaded later that call the function themselves (Cairo and
// fontconfig call FreeType), which the forwarding keeps correct.
#define KORRIN_ON_DEMAND(library, Result, name, parameters, arguments)                \
  extern "C" __attribute__((visibility("default"))) Result name parameters {          \
    static const auto real =                                                          \
        reinterpret_cast<decltype(&::name)>(OnDemandFunction(library, #name));        \
    return real arguments;                                                            \
  }

#endif  // KORRIN_UTILITYLIB_LIBRARYONDEMAND_H_
