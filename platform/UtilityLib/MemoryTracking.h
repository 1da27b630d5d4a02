// Tracked allocation. Every block carries its size in 16 bytes before it;
// a block allocated with a source name also carries the name and line, so
// that the blocks still alive can be listed in a leak report. Blocks without
// a name (operator new's) are only counted: allocating them takes no lock.
// Thread-safe.
#ifndef KORRIN_UTILITYLIB_MEMORYTRACKING_H_
#define KORRIN_UTILITYLIB_MEMORYTRACKING_H_

#include <cstddef>
#include <cstdio>

// A block of at least size bytes, aligned for any type, or null. source may
// be null (anonymous allocation, as operator new makes).
void* MT_Alloc(std::size_t size, const char* source, int line);
// Resizes a block from MT_Alloc/MT_Realloc keeping its contents. A null block
// allocates. On failure null is returned and the old block stays valid.
void* MT_Realloc(void* block, std::size_t size, const char* source, int line);
// Releases a block from MT_Alloc/MT_Realloc; null is accepted.
void MT_Free(void* block, const char* source, int line);
// Tracking options (both off at library load). Kept for the interface.
void MT_SetMode(bool checkBounds, bool fillFreed);

// Number of blocks and bytes currently alive.
std::size_t MT_LiveBlocks();
std::size_t MT_LiveBytes();
// Writes one line per live block that was allocated with a source name
// ("source:line size bytes") to out and returns the number of such blocks.
std::size_t MT_LeakReport(std::FILE* out);
// Test hook: the n-th allocation from now on (1 = the next) fails, once.
// 0 switches the hook off.
void MT_FailAfter(long n);

#endif  // KORRIN_UTILITYLIB_MEMORYTRACKING_H_
