// Small text helpers, the no-value marks, the program directory and the
// application name variable.
#ifndef KORRIN_UTILITYLIB_STRINGS_H_
#define KORRIN_UTILITYLIB_STRINGS_H_

#include <cstdint>

// Marks for "no value", compared by exact equality.
extern const double NULLDOUBLE;
extern const float NULLFLOAT;

// Application name; its first four bytes are cleared by the library object.
extern char gw_szAppname[260];

// Copies part number index (from 0) of source, split at separator, into out
// (at most maxLength - 1 characters and a terminator). Non-zero when that
// part exists; 0 (out empty) otherwise. An empty part after a final
// separator does not exist.
int gwgetsubstring(char* out, const char* source, char separator, int index, int maxLength);

// Terminated copy of a fixed field of length bytes that need not be
// terminated: out receives at most length characters and a terminator, so
// it must hold length + 1 bytes.
char* gwmakesz(char* out, const char* field, int length);

// The directory of the running program (module null) without a trailing
// separator, into buffer of size bytes. Returns 0, or -1 when it does not
// fit (buffer then empty).
int GetProgramDirectory(void* module, char* buffer, int size);

#endif  // KORRIN_UTILITYLIB_STRINGS_H_
