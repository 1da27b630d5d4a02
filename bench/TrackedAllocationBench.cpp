// The cost of tracked allocation (MT_Alloc/MT_Free, which operator new uses
// in the program) against plain malloc/free: the time of small allocations,
// alone and from several threads at once, and the memory a small block
// takes. Both are measured side by side in one run; the ratio counters are
// tracked over plain.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "UtilityLib/MemoryTracking.h"

namespace {

constexpr int kBlocks = 256;

// Sizes of the small objects a C++ program makes (strings, nodes).
std::size_t SizeOf(int i) { return static_cast<std::size_t>(8 + (i % 8) * 8); }

void BM_TrackedAllocationAgainstMalloc(benchmark::State& state) {
  std::vector<void*> blocks(kBlocks);
  korrin_bench::RunSideBySide(state,
                              {"tracked", [&] {
                                 for (int i = 0; i < kBlocks; ++i) {
                                   blocks[i] = MT_Alloc(SizeOf(i), nullptr, 0);
                                 }
                                 for (void* block : blocks) MT_Free(block, nullptr, 0);
                                 return true;
                               }},
                              {"malloc", [&] {
                                 for (int i = 0; i < kBlocks; ++i) {
                                   blocks[i] = std::malloc(SizeOf(i));
                                   benchmark::DoNotOptimize(blocks[i]);
                                 }
                                 for (void* block : blocks) std::free(block);
                                 return true;
                               }});
  state.SetItemsProcessed(state.iterations() * kBlocks * 2);
}
BENCHMARK(BM_TrackedAllocationAgainstMalloc)->Threads(1)->Threads(4)->UseRealTime();

// Heap bytes per block of the argument's size, counted by malloc itself.
template <typename Allocate, typename Release>
double HeapBytesPerBlock(std::size_t size, Allocate allocate, Release release) {
  constexpr int kCount = 100000;
  std::vector<void*> blocks(kCount);
  const std::size_t before = mallinfo2().uordblks;
  for (void*& block : blocks) block = allocate(size);
  const std::size_t after = mallinfo2().uordblks;
  for (void* block : blocks) release(block);
  return static_cast<double>(after - before) / kCount;
}

void BM_TrackedBlockFootprint(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  double tracked = 0, plain = 0;
  for (auto _ : state) {
    tracked = HeapBytesPerBlock(
        size, [](std::size_t n) { return MT_Alloc(n, nullptr, 0); },
        [](void* block) { MT_Free(block, nullptr, 0); });
    plain = HeapBytesPerBlock(size, [](std::size_t n) { return std::malloc(n); },
                              [](void* block) { std::free(block); });
  }
  state.counters["tracked_bytes"] = tracked;
  state.counters["malloc_bytes"] = plain;
  state.counters["ratio"] = plain > 0 ? tracked / plain : 0;
}
BENCHMARK(BM_TrackedBlockFootprint)->ArgName("size")->Arg(8)->Arg(16)->Arg(32)->Arg(100)
    ->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
