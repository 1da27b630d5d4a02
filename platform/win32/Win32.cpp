// POSIX implementations of the operating-system services in Win32.h.
#include "win32/Win32.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

bool SetCurrentDirectoryA(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  return chdir(path) == 0;
}

bool FileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

namespace {
// The installed hook; null means DebugBreak does nothing.
std::atomic<DebugBreakHook> g_debugBreakHook{nullptr};
}  // namespace

void DebugBreak() {
  DebugBreakHook hook = g_debugBreakHook.load();
  if (hook != nullptr) hook();
}

DebugBreakHook SetDebugBreakHook(DebugBreakHook hook) { return g_debugBreakHook.exchange(hook); }

// Re-entrant like the critical sections the library was written against:
// the owning thread may enter again and must leave as often as it entered.
struct CriticalSection {
  std::recursive_mutex mutex;
  std::atomic<int> waiting{0};
};

CriticalSection* InitializeCriticalSection() { return new CriticalSection; }

void DeleteCriticalSection(CriticalSection* section) { delete section; }

void EnterCriticalSection(CriticalSection* section) {
  if (section == nullptr) return;
  ++section->waiting;
  section->mutex.lock();
  --section->waiting;
}

int CriticalSectionWaiters(CriticalSection* section) {
  return section == nullptr ? 0 : section->waiting.load();
}

void LeaveCriticalSection(CriticalSection* section) {
  if (section != nullptr) section->mutex.unlock();
}

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
