// malloc's thresholds raised for the open of a product database.
#include "ProductDbLib/OpenHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace pdb_loader {

namespace {

// Setting the threshold ends malloc's own raising of it as large blocks are
// freed, so it is never set below what that raising reaches for the
// program's pictures and buffers; the largest is malloc's limit on a 64-bit
// system.
const std::size_t kSmallestThreshold = 4 * 1024 * 1024;
const std::size_t kLargestThreshold = 32 * 1024 * 1024;

// From this file size on, the heap the open fills is asked for in large
// pages: a page fault per 4 KiB of a file of tens of megabytes costs more
// than the open's own work on a virtual machine.
const std::size_t kLargePagesFrom = 8 * 1024 * 1024;
const std::size_t kLargePage = 2 * 1024 * 1024;

std::mutex g_mutex;
std::size_t g_threshold = 0;  // the threshold set so far; 0 before the first open

// Grows the heap by about bytes and asks the kernel to back that part with
// transparent huge pages where the system offers them (a no-op elsewhere).
// The block is freed at once: with the raised trim threshold malloc keeps it
// as free heap, untouched, and the open's tables and values are carved from
// it.
void ReserveHeapInLargePages(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
  if (first < last) {
    // A refusal (no such advice, or huge pages off) only leaves the speed.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
  std::free(block);
}

}  // namespace

void KeepFreedMemoryForOpen(std::size_t fileBytes) {
  const std::size_t threshold = std::clamp(fileBytes, kSmallestThreshold, kLargestThreshold);
  std::lock_guard<std::mutex> hold(g_mutex);
  if (threshold <= g_threshold) return;
  g_threshold = threshold;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(threshold));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * threshold));
  if (fileBytes >= kLargePagesFrom) ReserveHeapInLargePages(threshold - 4096);
}

}  // namespace pdb_loader
