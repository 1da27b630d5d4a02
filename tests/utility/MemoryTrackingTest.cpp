// Tracked allocation: block bookkeeping, the leak report, the failure hook
// and the handling of blocks that were not made here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/ReportCapture.h"
#include "UtilityLib/MemoryTracking.h"

namespace {

// The leak report as text.
std::string LeakReportText(std::size_t* count) {
  // open_memstream collects everything MT_LeakReport prints into a C library buffer; text and size
  // are only final after fclose, and the buffer is released with std::free, not MT_Free.
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  *count = MT_LeakReport(out);
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

class MemoryTrackingTest : public ::testing::Test {
 protected:
  // Switches the failure hook off after each test, so a countdown left armed cannot fail an
  // allocation in a later test.
  void TearDown() override { MT_FailAfter(0); }
};

TEST_F(MemoryTrackingTest, LeakReportListsOnlyNamedBlocks) {
  // Counts are taken relative to this first report, because blocks from elsewhere in the process
  // may already be live.
  std::size_t before = 0;
  LeakReportText(&before);
  void* named = MT_Alloc(24, "Bl/LeakProbe.cpp", 42);
  void* anonymous = MT_Alloc(32, nullptr, 0);
  ASSERT_NE(named, nullptr);
  ASSERT_NE(anonymous, nullptr);

  std::size_t during = 0;
  std::string report = LeakReportText(&during);
  // Only the block given a file name is counted; the nameless one adds nothing to the report.
  EXPECT_EQ(during, before + 1);
  // Each report line reads "file:line size bytes", using the file and line given at allocation.
  EXPECT_NE(report.find("Bl/LeakProbe.cpp:42 24 bytes\n"), std::string::npos) << report;

  MT_Free(named, "Bl/LeakProbe.cpp", 50);
  MT_Free(anonymous, nullptr, 0);
  std::size_t after = 0;
  report = LeakReportText(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(report.find("LeakProbe"), std::string::npos);
}

TEST_F(MemoryTrackingTest, ABlockRenamedByReallocIsReportedUnderItsNewName) {
  std::size_t before = 0;
  LeakReportText(&before);
  // MT_LiveBytes counts every block, named or not, unlike the report.
  const std::size_t bytes = MT_LiveBytes();
  // Anonymous, then named: from then on in the report, contents kept.
  auto* block = static_cast<char*>(MT_Alloc(10, nullptr, 0));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "123456789", 10);
  block = static_cast<char*>(MT_Realloc(block, 40, "Bl/Renamed.cpp", 7));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "123456789");
  std::size_t during = 0;
  std::string report = LeakReportText(&during);
  EXPECT_EQ(during, before + 1);
  EXPECT_NE(report.find("Bl/Renamed.cpp:7 40 bytes\n"), std::string::npos) << report;
  // The byte count follows the new size: the block now counts 40 bytes, not 10 plus 40.
  EXPECT_EQ(MT_LiveBytes(), bytes + 40);

  // Named, then without a name: out of the report, still counted.
  block = static_cast<char*>(MT_Realloc(block, 20, nullptr, 0));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "123456789");
  report = LeakReportText(&during);
  EXPECT_EQ(during, before);
  EXPECT_EQ(report.find("Renamed"), std::string::npos);
  EXPECT_EQ(MT_LiveBytes(), bytes + 20);
  MT_Free(block, nullptr, 0);
  EXPECT_EQ(MT_LiveBytes(), bytes);
}

TEST_F(MemoryTrackingTest, LeakReportIsExactWhileOtherThreadsAllocate) {
  std::size_t before = 0;
  LeakReportText(&before);
  const std::size_t blocks = MT_LiveBlocks();
  std::atomic<bool> stop{false};
  // Churn of anonymous and named blocks that are all freed again.
  std::vector<std::thread> churn;
  for (int t = 0; t < 3; ++t) {
    churn.emplace_back([&stop] {
      while (!stop.load()) {
        void* anonymous = MT_Alloc(16, nullptr, 0);
        void* named = MT_Alloc(24, "churn", 1);
        named = MT_Realloc(named, 48, "churn", 2);
        MT_Free(anonymous, nullptr, 0);
        MT_Free(named, "churn", 3);
      }
    });
  }
  // Blocks left alive on purpose, each named once.
  std::vector<void*> kept;
  // Each kept block gets its index as line number, so the report should hold 50 lines starting
  // with "kept:".
  for (int i = 0; i < 50; ++i) kept.push_back(MT_Alloc(8, "kept", i));
  for (int round = 0; round < 20; ++round) {
    std::size_t count = 0;
    // Twenty reports are taken while the churn runs; each must list every kept block exactly once,
    // neither skipping nor repeating an entry while other threads change the list.
    const std::string report = LeakReportText(&count);
    std::size_t keptLines = 0;
    // Counts matches by searching again from one past each hit; the churn blocks are named
    // "churn", so they never match.
    for (std::size_t at = report.find("kept:"); at != std::string::npos;
         at = report.find("kept:", at + 1)) {
      ++keptLines;
    }
    EXPECT_EQ(keptLines, 50u);
  }
  stop.store(true);
  for (std::thread& thread : churn) thread.join();
  std::size_t after = 0;
  LeakReportText(&after);
  // The churn frees everything it made, so after joining only the 50 kept blocks remain above the
  // starting counts.
  EXPECT_EQ(after, before + 50);
  EXPECT_EQ(MT_LiveBlocks(), blocks + 50);
  for (void* block : kept) MT_Free(block, "kept", 0);
  EXPECT_EQ(MT_LiveBlocks(), blocks);
}

TEST_F(MemoryTrackingTest, CountsLiveBlocksAndBytes) {
  std::size_t blocks = MT_LiveBlocks();
  std::size_t bytes = MT_LiveBytes();
  void* a = MT_Alloc(100, "a", 1);
  void* b = MT_Alloc(0, "b", 2);  // a zero-size block is still a distinct block
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(MT_LiveBlocks(), blocks + 2);
  // The zero-size block adds a block but no bytes: 100 + 0.
  EXPECT_EQ(MT_LiveBytes(), bytes + 100);
  a = MT_Realloc(a, 300, "a", 3);
  // Growing a replaces its 100 bytes with 300 in the total.
  EXPECT_EQ(MT_LiveBytes(), bytes + 300);
  MT_Free(a, "a", 4);
  MT_Free(b, "b", 5);
  // Freeing null changes neither count.
  MT_Free(nullptr, "null", 6);
  EXPECT_EQ(MT_LiveBlocks(), blocks);
  EXPECT_EQ(MT_LiveBytes(), bytes);
}

TEST_F(MemoryTrackingTest, BlocksAreSixteenByteAligned) {
  std::vector<void*> blocks;
  for (std::size_t size : {1, 3, 8, 15, 16, 17, 33, 1000, 4097}) {
    void* block = MT_Alloc(size, "align", 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << "size " << size;
    // Alignment is checked again after a resize to size * 3 + 5, for example 4097 becomes 12296.
    block = MT_Realloc(block, size * 3 + 5, "align", 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << "resized " << size;
    blocks.push_back(block);
  }
  for (void* block : blocks) MT_Free(block, "align", 3);
}

TEST_F(MemoryTrackingTest, ReallocKeepsContentWhenGrowingAndShrinking) {
  // As with realloc, a null pointer makes MT_Realloc allocate; even size 0 gives a non-null block.
  EXPECT_EQ(MT_Realloc(nullptr, 0, "r", 1) != nullptr, true);  // null allocates
  auto* block = static_cast<unsigned char*>(MT_Alloc(64, "r", 1));
  ASSERT_NE(block, nullptr);
  // Since 7 shares no factor with 256, the values i * 7 cut to a byte are distinct over the 64
  // bytes, so any shifted or lost byte shows.
  for (int i = 0; i < 64; ++i) block[i] = static_cast<unsigned char>(i * 7);
  block = static_cast<unsigned char*>(MT_Realloc(block, 100000, "r", 2));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7));
  // Shrinking to 10 bytes must keep the first 10 of the pattern.
  block = static_cast<unsigned char*>(MT_Realloc(block, 10, "r", 3));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7));
  MT_Free(block, "r", 4);
}

TEST_F(MemoryTrackingTest, FailAfterFailsExactlyTheNthAllocationOnce) {
  // The countdown includes MT_Realloc of null; the third allocation fails, and afterwards the hook
  // stays off, so the fourth succeeds.
  MT_FailAfter(3);
  void* first = MT_Alloc(8, "f", 1);
  void* second = MT_Realloc(nullptr, 8, "f", 2);
  void* third = MT_Alloc(8, "f", 3);
  void* fourth = MT_Alloc(8, "f", 4);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);
  // third is null and so is left out of the frees.
  for (void* block : {first, second, fourth}) MT_Free(block, "f", 5);

  MT_FailAfter(1);
  MT_FailAfter(0);  // switched off again before it fired
  void* block = MT_Alloc(8, "f", 6);
  EXPECT_NE(block, nullptr);
  MT_Free(block, "f", 7);
}

TEST_F(MemoryTrackingTest, FailedReallocLeavesTheOldBlockValid) {
  auto* block = static_cast<char*>(MT_Alloc(16, "keep", 1));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "fifteen chars!", 15);
  std::size_t blocks = MT_LiveBlocks();
  std::size_t bytes = MT_LiveBytes();

  // Armed with 1, the very next allocation, this realloc, fails.
  MT_FailAfter(1);
  EXPECT_EQ(MT_Realloc(block, 1 << 20, "keep", 2), nullptr);
  // The old block keeps its contents and stays counted with its old size.
  EXPECT_STREQ(block, "fifteen chars!");
  EXPECT_EQ(MT_LiveBlocks(), blocks);
  EXPECT_EQ(MT_LiveBytes(), bytes);
  // A request no allocator can meet fails the same way.
  EXPECT_EQ(MT_Realloc(block, SIZE_MAX - 8, "keep", 3), nullptr);
  EXPECT_EQ(MT_Alloc(SIZE_MAX - 8, "keep", 4), nullptr);
  EXPECT_STREQ(block, "fifteen chars!");
  MT_Free(block, "keep", 5);
  // blocks was taken after this block was made, so freeing it leaves one fewer.
  EXPECT_EQ(MT_LiveBlocks(), blocks - 1);
}

TEST_F(MemoryTrackingTest, ForeignBlockIsReportedAndLeftAlone) {
  // A pointer into the middle of a tracked block: its "header" lies inside
  // the block's zeroed bytes, so it carries no valid mark.
  auto* outer = static_cast<unsigned char*>(MT_Alloc(256, "outer", 1));
  ASSERT_NE(outer, nullptr);
  std::memset(outer, 0, 256);
  std::size_t blocks = MT_LiveBlocks();
  // The capture collects the debug reports raised while it exists; both calls below must each
  // raise one.
  korrin_test::ReportCapture capture;

  MT_Free(outer + 128, "Bl/Caller.cpp", 77);
  // Realloc of a foreign pointer returns null instead of moving or freeing anything.
  EXPECT_EQ(MT_Realloc(outer + 128, 512, "Bl/Caller.cpp", 78), nullptr);

  std::vector<PDebugReport> reports = capture.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, PDebugReport::kError);
  EXPECT_EQ(reports[0].source, "Bl/Caller.cpp");
  EXPECT_EQ(reports[0].line, 77);
  EXPECT_NE(reports[0].message.find("not allocated by MT_Alloc"), std::string::npos);
  // Neither call changed the tracked list, and outer is still freed normally below.
  EXPECT_EQ(MT_LiveBlocks(), blocks);
  MT_Free(outer, "outer", 2);
}

TEST_F(MemoryTrackingTest, ConcurrentThreadsKeepTheListConsistent) {
  std::size_t blocks = MT_LiveBlocks();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread makes 2000 blocks of t to 96 + t bytes, resizes every third to 200 bytes and
    // frees its oldest block on every odd step: 1000 frees in the loop and 1000 at the end, so a
    // lost or doubled entry would change the final count.
    threads.emplace_back([t] {
      std::vector<void*> mine;
      for (int i = 0; i < 2000; ++i) {
        mine.push_back(MT_Alloc(static_cast<std::size_t>(i % 97 + t), "thread", i));
        if (i % 3 == 0) {
          mine.back() = MT_Realloc(mine.back(), 200, "thread", i);
        }
        if (i % 2 == 1) {
          MT_Free(mine.front(), "thread", i);
          mine.erase(mine.begin());
        }
      }
      for (void* block : mine) MT_Free(block, "thread", 0);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(MT_LiveBlocks(), blocks);
}

}  // namespace
