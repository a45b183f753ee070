#include <gtest/gtest.h>

#include <string>

#include "support/turn_runner.h"

namespace gf::test {
namespace {

LevelInfo WithSpecials() {
  LevelInfo i;
  i.chancePearl = 9;
  i.chanceHazard = 7;
  i.chanceSplash = 2;
  i.chanceOneMore = 1;
  i.chanceAllSame = 1;
  i.chanceEsnc = 10;
  return i;
}

// Walls, pass cells and stones: holes that only slides reach, and holes
// that stay.
constexpr const char* kObstacles =
    "..#...\n"
    "..S...\n"
    "......\n"
    ".=..S.\n"
    "......\n"
    "#...#.\n"
    "......\n";
constexpr const char* kClosedTops =
    "#....#\n"
    "......\n"
    "..SS..\n"
    "......\n"
    "=....=\n"
    "......\n"
    "......\n";

const RunLevel kLevels[] = {
    {"FiveColours", false, 5, LevelInfo{}, 0, nullptr},
    {"PearlsHazardsEssences", false, 4, WithSpecials(), 0, nullptr},
    {"FailedOftenSixColours", false, 6, WithSpecials(), 40, nullptr},
    {"Infinite", true, 4, LevelInfo{}, 0, nullptr},
    {"Obstacles", false, 5, WithSpecials(), 0, kObstacles},
    {"ClosedTops", false, 4, LevelInfo{}, 0, kClosedTops},
};

class LongRun : public ::testing::TestWithParam<RunLevel> {};

// Many turns, each to its end: afterwards every gem is on exactly one cell
// or in the pool, nothing is left registered as moving, and the pictures
// stand where the model says.
TEST_P(LongRun, EveryTurnEndsWithEveryGemAccountedFor) {
  const RunLevel& level = GetParam();
  constexpr int kSeeds = 8;
  constexpr int kTurns = 30;
  for (uint64_t seed = 1; seed <= kSeeds; ++seed) {
    GravityWorld w(level.infinite);
    TurnRunner<GravityWorld> run(w, level, seed);
    run.CheckAtRest("start, seed " + std::to_string(seed));
    for (int turn = 0; turn < kTurns; ++turn) {
      const std::string where = "seed " + std::to_string(seed) + " turn " + std::to_string(turn);
      ASSERT_TRUE(run.PlayTurn(5000)) << where;
      run.CheckAtRest(where);
      if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LongRun, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gf::test
