// Tracked allocation on top of malloc. Every block is preceded by a header
// that links it into one list of live blocks. Nothing here may use operator
// new: the launcher routes the global operator new through MT_Alloc.
#include "UtilityLib/MemoryTracking.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "UtilityLib/PDebug.h"

namespace {

// Live-block marker; a header without it was not made here or is damaged.
const std::uint32_t kLiveMagic = 0x4B4D5442u;  // "KMTB"

// Placed directly before the caller's bytes. Its size is a multiple of 16 so
// that the caller's bytes keep malloc's 16-byte alignment.
struct alignas(16) BlockHeader {
  BlockHeader* prev;
  BlockHeader* next;
  std::size_t size;    // bytes requested by the caller
  const char* source;  // static text or null
  int line;
  std::uint32_t magic;
};
static_assert(sizeof(BlockHeader) % 16 == 0, "header must keep 16-byte alignment");

const std::size_t kMaxRequest = SIZE_MAX - sizeof(BlockHeader) - 16;

// All state below is guarded by g_mutex (constant-initialised, so usable
// during static initialisation of other objects).
std::mutex g_mutex;
BlockHeader* g_head = nullptr;
std::size_t g_liveBlocks = 0;
std::size_t g_liveBytes = 0;
long g_failCountdown = 0;  // 0: hook off
// Recorded for the interface; tracking behaves the same either way.
bool g_checkBounds = false;
bool g_fillFreed = false;

void Link(BlockHeader* header) {
  header->prev = nullptr;
  header->next = g_head;
  if (g_head != nullptr) g_head->prev = header;
  g_head = header;
  ++g_liveBlocks;
  g_liveBytes += header->size;
}

void Unlink(BlockHeader* header) {
  if (header->prev != nullptr) {
    header->prev->next = header->next;
  } else {
    g_head = header->next;
  }
  if (header->next != nullptr) header->next->prev = header->prev;
  header->prev = header->next = nullptr;
  --g_liveBlocks;
  g_liveBytes -= header->size;
}

// True when this allocation is the one the test hook asked to fail.
bool ConsumeFailure() {
  if (g_failCountdown <= 0) return false;
  return --g_failCountdown == 0;
}

BlockHeader* HeaderOf(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void ReportForeignBlock(const char* what, void* block, const char* source, int line) {
  PDebug::Error(PDebug::FormatOutputString("%s: block %p was not allocated by MT_Alloc or its "
                                           "header is damaged; it is left alone",
                                           what, block),
                source, line, what);
}

}  // namespace

void* MT_Alloc(std::size_t size, const char* source, int line) {
  if (size > kMaxRequest) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (ConsumeFailure()) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (header == nullptr) return nullptr;
  header->size = size;
  header->source = source;
  header->line = line;
  header->magic = kLiveMagic;
  Link(header);
  return header + 1;
}

void* MT_Realloc(void* block, std::size_t size, const char* source, int line) {
  if (block == nullptr) return MT_Alloc(size, source, line);
  if (size > kMaxRequest) return nullptr;
  std::unique_lock<std::mutex> lock(g_mutex);
  BlockHeader* header = HeaderOf(block);
  if (header->magic != kLiveMagic) {
    lock.unlock();
    ReportForeignBlock("MT_Realloc", block, source, line);
    return nullptr;
  }
  if (ConsumeFailure()) return nullptr;
  // The block leaves the list while realloc may move it; on failure it goes
  // back unchanged.
  Unlink(header);
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
  if (moved == nullptr) {
    Link(header);
    return nullptr;
  }
  moved->size = size;
  moved->source = source;
  moved->line = line;
  Link(moved);
  return moved + 1;
}

void MT_Free(void* block, const char* source, int line) {
  if (block == nullptr) return;
  std::unique_lock<std::mutex> lock(g_mutex);
  BlockHeader* header = HeaderOf(block);
  if (header->magic != kLiveMagic) {
    lock.unlock();
    ReportForeignBlock("MT_Free", block, source, line);
    return;
  }
  Unlink(header);
  header->magic = 0;
  lock.unlock();
  std::free(header);
}

void MT_SetMode(bool checkBounds, bool fillFreed) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_checkBounds = checkBounds;
  g_fillFreed = fillFreed;
}

std::size_t MT_LiveBlocks() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_liveBlocks;
}

std::size_t MT_LiveBytes() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_liveBytes;
}

std::size_t MT_LeakReport(std::FILE* out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::size_t count = 0;
  for (BlockHeader* header = g_head; header != nullptr; header = header->next) {
    if (header->source == nullptr) continue;
    ++count;
    if (out != nullptr) {
      std::fprintf(out, "%s:%d %zu bytes\n", header->source, header->line, header->size);
    }
  }
  if (out != nullptr) std::fflush(out);
  return count;
}

void MT_FailAfter(long n) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_failCountdown = n > 0 ? n : 0;
}
