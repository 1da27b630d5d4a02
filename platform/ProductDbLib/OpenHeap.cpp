// malloc's thresholds raised for the open of a product database.
#include "ProductDbLib/OpenHeap.h"

#include <malloc.h>

#include <algorithm>
#include <mutex>

namespace pdb_loader {

namespace {

// Setting the threshold ends malloc's own raising of it as large blocks are
// freed, so it is never set below what that raising reaches for the
// program's pictures and buffers; the largest is malloc's limit on a 64-bit
// system.
const std::size_t kSmallestThreshold = 4 * 1024 * 1024;
const std::size_t kLargestThreshold = 32 * 1024 * 1024;

std::mutex g_mutex;
std::size_t g_threshold = 0;  // the threshold set so far; 0 before the first open

}  // namespace

void KeepFreedMemoryForOpen(std::size_t fileBytes) {
  const std::size_t threshold = std::clamp(fileBytes, kSmallestThreshold, kLargestThreshold);
  std::lock_guard<std::mutex> hold(g_mutex);
  if (threshold <= g_threshold) return;
  g_threshold = threshold;
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(threshold));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * threshold));
}

}  // namespace pdb_loader
