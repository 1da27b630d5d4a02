// The Korrin program. It hands the process to the front-end library with the
// start-up values a windowed program receives: its instance handle, a null
// previous instance, the command line after the program name and the
// show-window value, and ends with the front-end's result.
#include <dlfcn.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "MainUIWin/MainUIWin.h"
#include "UtilityLib/MemoryTracking.h"
#include "win32/CommandLine.h"

// Allocation in this program goes through the tracked allocator. Every
// replacement stays a real call (never inlined into its callers), so that a
// tool which replaces the program's operator new and delete, as valgrind's
// memcheck does by default, replaces both halves of each pair and never
// sees a block from its own new handed to our delete.
#define KORRIN_REPLACEMENT __attribute__((noinline))

KORRIN_REPLACEMENT void* operator new(std::size_t size) {
  void* block = MT_Alloc(size == 0 ? 1 : size, nullptr, 0);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
KORRIN_REPLACEMENT void* operator new[](std::size_t size) { return operator new(size); }
KORRIN_REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return MT_Alloc(size == 0 ? 1 : size, nullptr, 0);
}
KORRIN_REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return MT_Alloc(size == 0 ? 1 : size, nullptr, 0);
}
KORRIN_REPLACEMENT void operator delete(void* block) noexcept { MT_Free(block, nullptr, 0); }
KORRIN_REPLACEMENT void operator delete[](void* block) noexcept { MT_Free(block, nullptr, 0); }
KORRIN_REPLACEMENT void operator delete(void* block, std::size_t) noexcept {
  MT_Free(block, nullptr, 0);
}
KORRIN_REPLACEMENT void operator delete[](void* block, std::size_t) noexcept {
  MT_Free(block, nullptr, 0);
}
KORRIN_REPLACEMENT void operator delete(void* block, const std::nothrow_t&) noexcept {
  MT_Free(block, nullptr, 0);
}
KORRIN_REPLACEMENT void operator delete[](void* block, const std::nothrow_t&) noexcept {
  MT_Free(block, nullptr, 0);
}

namespace {
// Show-window value when the starting process gave none.
const int kShowDefault = 10;
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string commandLine = JoinCommandLine(arguments);
  void* instance = dlopen(nullptr, RTLD_LAZY);
  int result = mainWinMain(instance, nullptr, &commandLine[0], kShowDefault);
  if (instance != nullptr) dlclose(instance);
  return result;
}
