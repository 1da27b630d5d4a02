// The few operating-system services the library uses, behind portable names:
// current directory, file existence, temporary files, a critical section and
// the debugger break.
#ifndef KORRIN_WIN32_WIN32_H_
#define KORRIN_WIN32_WIN32_H_

#include <string>

// Makes path the process's current directory; true on success.
bool SetCurrentDirectoryA(const char* path);
// True when path names an existing regular file.
bool FileExists(const char* path);

// Stops in the debugger when one is attached through the hook; no-op by
// default. Tests install a hook to observe the call.
void DebugBreak();
using DebugBreakHook = void (*)();
DebugBreakHook SetDebugBreakHook(DebugBreakHook hook);

// A process-wide lock.
struct CriticalSection;
CriticalSection* InitializeCriticalSection();
void DeleteCriticalSection(CriticalSection* section);
void EnterCriticalSection(CriticalSection* section);
void LeaveCriticalSection(CriticalSection* section);
// Threads inside EnterCriticalSection that have not entered yet (for tests
// that show one thread waiting for another; 0 for null).
int CriticalSectionWaiters(CriticalSection* section);

// The user's temporary directory ($TMPDIR, else /tmp), without trailing '/'.
std::string TemporaryDirectory();

#endif  // KORRIN_WIN32_WIN32_H_
