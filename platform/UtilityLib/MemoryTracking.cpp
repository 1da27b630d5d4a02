// Tracked allocation on top of malloc. Nothing here may use operator new:
// the launcher routes the global operator new through MT_Alloc.
//
// Two kinds of block, told apart by the 16-byte tail every block carries
// directly before the caller's bytes:
// - anonymous blocks (no source name, as operator new makes them: nearly
//   every allocation of the program) carry only the tail, with their size.
//   They are counted per thread and never listed, so allocating and freeing
//   them takes no lock and adds 16 bytes, which keeps malloc's 16-byte
//   alignment;
// - named blocks (a source name and line, as the library's lists have them)
//   carry a larger header that links them into one of several lists, each
//   with its own lock, so that the leak report can name every one of them.
#include "UtilityLib/MemoryTracking.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "UtilityLib/PDebug.h"

namespace {

// Marks of live blocks; a tail with neither was not made here or is damaged.
const std::uint32_t kAnonymousMagic = 0x4B4D5441u;  // "KMTA"
const std::uint32_t kNamedMagic = 0x4B4D544Eu;      // "KMTN"

// Directly before the caller's bytes, in every block.
struct alignas(16) BlockTail {
  std::size_t size;  // bytes requested by the caller
  std::uint32_t magic;
  std::uint32_t spare;
};
static_assert(sizeof(BlockTail) == 16, "the tail keeps 16-byte alignment");

// The header of a named block, ending in its tail.
struct alignas(16) NamedHeader {
  NamedHeader* prev;
  NamedHeader* next;
  const char* source;  // static text or null (a named block renamed to none)
  int line;
  BlockTail tail;
};
static_assert(sizeof(NamedHeader) % 16 == 0, "the header keeps 16-byte alignment");
static_assert(offsetof(NamedHeader, tail) + sizeof(BlockTail) == sizeof(NamedHeader),
              "the tail ends the header");

const std::size_t kMaxRequest = SIZE_MAX - sizeof(NamedHeader) - 16;

// The lists of named blocks, chosen by the header's address, so that
// threads working on different blocks rarely wait for each other.
constexpr std::size_t kShards = 16;
struct Shard {
  std::mutex mutex;
  NamedHeader* head = nullptr;
};
Shard g_shards[kShards];

// The live counts are kept per thread, so that counting takes no locked
// instruction: each thread adds its net change (which may be negative, as
// blocks are freed by other threads than made them) to counters only it
// writes, and a reader sums them all. The counters of a thread that ended
// stay in the sum and are taken over by the next new thread. A thread that
// allocates while it is being torn down counts in g_lateCounts.
struct alignas(64) ThreadCounts {
  std::atomic<long long> blocks{0};
  std::atomic<long long> bytes{0};
  std::atomic<bool> inUse{false};
  ThreadCounts* next = nullptr;  // never changes once in the list
};

// Constant-initialised, so usable during static initialisation of other
// objects.
std::atomic<ThreadCounts*> g_threadCounts{nullptr};  // grows only
ThreadCounts g_lateCounts;
std::atomic<long> g_failCountdown{0};  // 0: hook off
std::atomic<bool> g_checkBounds{false};
std::atomic<bool> g_fillFreed{false};

Shard& ShardOf(const NamedHeader* header) {
  // malloc's blocks are 16-byte aligned; the bits above spread them.
  return g_shards[(reinterpret_cast<std::uintptr_t>(header) >> 4) % kShards];
}

// Counters of a thread that no other thread uses now: a free one from the
// list, or a new one (from malloc: operator new leads back here).
ThreadCounts* AcquireCounts() {
  for (ThreadCounts* c = g_threadCounts.load(std::memory_order_acquire); c != nullptr;
       c = c->next) {
    bool free = false;
    if (c->inUse.compare_exchange_strong(free, true, std::memory_order_acquire)) return c;
  }
  void* place = std::aligned_alloc(alignof(ThreadCounts), sizeof(ThreadCounts));
  if (place == nullptr) return &g_lateCounts;
  auto* counts = new (place) ThreadCounts;
  counts->inUse.store(true, std::memory_order_relaxed);
  counts->next = g_threadCounts.load(std::memory_order_relaxed);
  while (!g_threadCounts.compare_exchange_weak(counts->next, counts, std::memory_order_release,
                                               std::memory_order_relaxed)) {
  }
  return counts;
}

// The calling thread's counters. A thread-local object hands them back when
// its thread ends; after that the thread counts in g_lateCounts.
thread_local ThreadCounts* t_counts = nullptr;
thread_local bool t_ended = false;
struct ThreadCountsOwner {
  ~ThreadCountsOwner() {
    t_ended = true;
    if (t_counts != nullptr && t_counts != &g_lateCounts) {
      t_counts->inUse.store(false, std::memory_order_release);
    }
    t_counts = nullptr;
  }
};
thread_local ThreadCountsOwner t_owner;

void Add(long long blocks, long long bytes) {
  ThreadCounts* counts = t_counts;
  if (counts == nullptr) {
    if (t_ended) {
      g_lateCounts.blocks.fetch_add(blocks, std::memory_order_relaxed);
      g_lateCounts.bytes.fetch_add(bytes, std::memory_order_relaxed);
      return;
    }
    (void)&t_owner;  // registers the hand-back at thread end
    counts = t_counts = AcquireCounts();
    if (counts == &g_lateCounts) {
      t_counts = nullptr;
      g_lateCounts.blocks.fetch_add(blocks, std::memory_order_relaxed);
      g_lateCounts.bytes.fetch_add(bytes, std::memory_order_relaxed);
      return;
    }
  }
  // Only this thread writes these counters: no locked instruction needed.
  counts->blocks.store(counts->blocks.load(std::memory_order_relaxed) + blocks,
                       std::memory_order_relaxed);
  counts->bytes.store(counts->bytes.load(std::memory_order_relaxed) + bytes,
                      std::memory_order_relaxed);
}

long long SumOf(std::atomic<long long> ThreadCounts::*counter) {
  long long sum = (g_lateCounts.*counter).load(std::memory_order_relaxed);
  for (ThreadCounts* c = g_threadCounts.load(std::memory_order_acquire); c != nullptr;
       c = c->next) {
    sum += (c->*counter).load(std::memory_order_relaxed);
  }
  return sum;
}

void Count(std::size_t size) { Add(1, static_cast<long long>(size)); }

void Uncount(std::size_t size) { Add(-1, -static_cast<long long>(size)); }

void Resize(std::size_t from, std::size_t to) {
  Add(0, static_cast<long long>(to) - static_cast<long long>(from));
}

void Link(NamedHeader* header) {
  Shard& shard = ShardOf(header);
  std::lock_guard<std::mutex> lock(shard.mutex);
  header->prev = nullptr;
  header->next = shard.head;
  if (shard.head != nullptr) shard.head->prev = header;
  shard.head = header;
}

void Unlink(NamedHeader* header) {
  Shard& shard = ShardOf(header);
  std::lock_guard<std::mutex> lock(shard.mutex);
  if (header->prev != nullptr) {
    header->prev->next = header->next;
  } else {
    shard.head = header->next;
  }
  if (header->next != nullptr) header->next->prev = header->prev;
  header->prev = header->next = nullptr;
}

// True when this allocation is the one the test hook asked to fail. One
// relaxed load while the hook is off.
bool ConsumeFailure() {
  long left = g_failCountdown.load(std::memory_order_relaxed);
  while (left > 0) {
    if (g_failCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
      return left == 1;
    }
  }
  return false;
}

BlockTail* TailOf(void* block) { return static_cast<BlockTail*>(block) - 1; }

NamedHeader* NamedHeaderOf(BlockTail* tail) {
  return reinterpret_cast<NamedHeader*>(reinterpret_cast<char*>(tail) -
                                        offsetof(NamedHeader, tail));
}

bool IsLive(const BlockTail* tail) {
  return tail->magic == kAnonymousMagic || tail->magic == kNamedMagic;
}

void ReportForeignBlock(const char* what, void* block, const char* source, int line) {
  PDebug::Error(PDebug::FormatOutputString("%s: block %p was not allocated by MT_Alloc or its "
                                           "header is damaged; it is left alone",
                                           what, block),
                source, line, what);
}

void* NewAnonymous(std::size_t size) {
  auto* tail = static_cast<BlockTail*>(std::malloc(sizeof(BlockTail) + size));
  if (tail == nullptr) return nullptr;
  tail->size = size;
  tail->magic = kAnonymousMagic;
  Count(size);
  return tail + 1;
}

void* NewNamed(std::size_t size, const char* source, int line) {
  auto* header = static_cast<NamedHeader*>(std::malloc(sizeof(NamedHeader) + size));
  if (header == nullptr) return nullptr;
  header->source = source;
  header->line = line;
  header->tail.size = size;
  header->tail.magic = kNamedMagic;
  Link(header);
  Count(size);
  return header + 1;
}

void Release(BlockTail* tail) {
  Uncount(tail->size);
  if (tail->magic == kNamedMagic) {
    NamedHeader* header = NamedHeaderOf(tail);
    Unlink(header);
    header->tail.magic = 0;
    std::free(header);
  } else {
    tail->magic = 0;
    std::free(tail);
  }
}

}  // namespace

void* MT_Alloc(std::size_t size, const char* source, int line) {
  if (size > kMaxRequest) return nullptr;
  if (ConsumeFailure()) return nullptr;
  return source == nullptr ? NewAnonymous(size) : NewNamed(size, source, line);
}

void* MT_Realloc(void* block, std::size_t size, const char* source, int line) {
  if (block == nullptr) return MT_Alloc(size, source, line);
  if (size > kMaxRequest) return nullptr;
  BlockTail* tail = TailOf(block);
  if (!IsLive(tail)) {
    ReportForeignBlock("MT_Realloc", block, source, line);
    return nullptr;
  }
  if (ConsumeFailure()) return nullptr;
  const std::size_t oldSize = tail->size;

  if (tail->magic == kAnonymousMagic) {
    if (source != nullptr) {
      // A block that gets a source name becomes a named block: it moves.
      void* named = NewNamed(size, source, line);
      if (named == nullptr) return nullptr;
      std::memcpy(named, block, oldSize < size ? oldSize : size);
      Release(tail);
      return named;
    }
    auto* moved = static_cast<BlockTail*>(std::realloc(tail, sizeof(BlockTail) + size));
    if (moved == nullptr) return nullptr;
    moved->size = size;
    Resize(oldSize, size);
    return moved + 1;
  }

  // A named block leaves its list while realloc may move it; on failure it
  // goes back unchanged.
  NamedHeader* header = NamedHeaderOf(tail);
  Unlink(header);
  auto* moved = static_cast<NamedHeader*>(std::realloc(header, sizeof(NamedHeader) + size));
  if (moved == nullptr) {
    Link(header);
    return nullptr;
  }
  moved->tail.size = size;
  moved->source = source;
  moved->line = line;
  Link(moved);
  Resize(oldSize, size);
  return moved + 1;
}

void MT_Free(void* block, const char* source, int line) {
  if (block == nullptr) return;
  BlockTail* tail = TailOf(block);
  if (!IsLive(tail)) {
    ReportForeignBlock("MT_Free", block, source, line);
    return;
  }
  Release(tail);
}

void MT_SetMode(bool checkBounds, bool fillFreed) {
  g_checkBounds.store(checkBounds);
  g_fillFreed.store(fillFreed);
}

std::size_t MT_LiveBlocks() { return static_cast<std::size_t>(SumOf(&ThreadCounts::blocks)); }

std::size_t MT_LiveBytes() { return static_cast<std::size_t>(SumOf(&ThreadCounts::bytes)); }

std::size_t MT_LeakReport(std::FILE* out) {
  // Every list is held while the report is written, so that it shows one
  // moment: no named block is missed or counted twice as it moves.
  for (Shard& shard : g_shards) shard.mutex.lock();
  std::size_t count = 0;
  for (Shard& shard : g_shards) {
    for (NamedHeader* header = shard.head; header != nullptr; header = header->next) {
      if (header->source == nullptr) continue;
      ++count;
      if (out != nullptr) {
        std::fprintf(out, "%s:%d %zu bytes\n", header->source, header->line, header->tail.size);
      }
    }
  }
  for (Shard& shard : g_shards) shard.mutex.unlock();
  if (out != nullptr) std::fflush(out);
  return count;
}

void MT_FailAfter(long n) { g_failCountdown.store(n > 0 ? n : 0); }
