#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/headless_game.h"
#include "counting_allocator.h"

namespace gf::test {
namespace {

using bench::HeadlessGame;

// Heap allocations of one headless frame (input, Step, the draw list
// collected and sorted), counted on the game thread.
uint64_t FrameAllocations(HeadlessGame& game) {
  AllocationCount count;
  game.backend.Frame();
  return count.count();
}

// The pools are made when the screen opens and nothing else is needed while
// the board waits for the player: a frame at rest allocates nothing.
TEST(FrameAllocations, NoneInAFrameOfPlayAtRest) {
  HeadlessGame game(1, false, 1);
  ASSERT_TRUE(game.RunUntilSwappable(900));
  ASSERT_TRUE(game.SwapBest());  // takes the level-ready banner away
  ASSERT_TRUE(game.RunUntilSwappable(900));
  // Lists and caches reach their working size in the first frames.
  game.backend.Frames(30);
  ASSERT_TRUE(game.CanSwap());

  std::vector<uint64_t> perFrame;
  for (int i = 0; i < 60; ++i) perFrame.push_back(FrameAllocations(game));
  EXPECT_TRUE(game.CanSwap()) << "the board left its rest";
  EXPECT_EQ(*std::max_element(perFrame.begin(), perFrame.end()), 0u)
      << "GEMFALL_ALLOC_TRACE=1 prints where each allocation was made";
}

// Cascades do allocate (records, routines, effects' messages): the count is
// reported for bench/report rather than held to zero. The test checks that
// it saw a cascade at all, so the figure is real.
TEST(FrameAllocations, CountedInCascadeFrames) {
  HeadlessGame game(1, true, 1);
  std::vector<uint64_t> perFrame;
  for (int turn = 0; turn < 12 && !game.LevelOver(); ++turn) {
    ASSERT_TRUE(game.RunUntilSwappable(1800));
    ASSERT_TRUE(game.SwapBest());
    // Past the swap movement into the burst passes, drops and settling.
    game.backend.RunUntil([&] { return game.InCascade() || game.CanSwap(); }, 120);
    while (game.InCascade() && perFrame.size() < 100000) perFrame.push_back(FrameAllocations(game));
  }
  ASSERT_GT(perFrame.size(), 30u) << "too few cascade frames";
  std::sort(perFrame.begin(), perFrame.end());
  const uint64_t median = perFrame[perFrame.size() / 2];
  const uint64_t most = perFrame.back();
  uint64_t total = 0;
  for (uint64_t n : perFrame) total += n;
  RecordProperty("cascadeFrames", static_cast<int>(perFrame.size()));
  RecordProperty("medianAllocations", static_cast<int>(median));
  RecordProperty("maxAllocations", static_cast<int>(most));
  std::printf("cascade frames: %zu, allocations per frame: median %llu, mean %.1f, max %llu\n",
              perFrame.size(), static_cast<unsigned long long>(median),
              static_cast<double>(total) / static_cast<double>(perFrame.size()),
              static_cast<unsigned long long>(most));
}

}  // namespace
}  // namespace gf::test
