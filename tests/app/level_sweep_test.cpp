// Every level of the map played to its end by both bots through the
// player's input path, headless: no crash, no hang, every run ends the way
// a level ends, and the runtime's work lists stay those a walk of the tree
// gives. An optimised build plays all 150 levels with each bot;
// the debug and sanitizer builds every tenth; ./test --soak three seeds a
// level.

#include <gtest/gtest.h>

#include <string>

#include "app/bot_moves.h"
#include "app/headless_play.h"
#include "app/swap_list.h"
#include "levels/level_table.h"

namespace gf {
namespace {

struct Block {
  PlayOptions::Bot bot;
  int from, to;
};

void PrintTo(const Block& b, std::ostream* os) {
  *os << BotName(b.bot) << " " << b.from << "-" << b.to;
}

class LevelSweep : public testing::TestWithParam<Block> {};

TEST_P(LevelSweep, EveryLevelEndsWonOrLost) {
  const Block& b = GetParam();
  const int stride = test::FastBuild() ? 1 : 10;
  const uint64_t seeds = test::SoakSetting() > 0 ? 3 : 1;
  for (int level = b.from; level <= b.to; ++level) {
    if ((level - 1) % stride != 0) continue;
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
      PlayOptions o;
      o.level = level;
      o.seed = seed;
      o.bot = b.bot;
      o.maxSeconds = PlayOptions::kDefaultLevelSeconds;
      test::HeadlessGame game;
      game.rt.checkLists = true;  // the runtime's work lists against a walk, every frame
      const PlayReport r = game.Play(o);
      const std::string run = "gemfall play --level " + std::to_string(level) + " --seed " +
                              std::to_string(seed) + " --bot " + BotName(b.bot);
      ASSERT_EQ(r.ending, PlayReport::Ending::Over)
          << run << ": " << EndingName(r.ending) << " " << r.why
          << "\nswaps: " << SwapListText(SwapsOf(r));
      EXPECT_NE(r.result, PlayReport::Result::Unfinished) << run;
      EXPECT_EQ(r.won, r.result == PlayReport::Result::Won) << run;
      ASSERT_FALSE(r.turns.empty()) << run;
      EXPECT_TRUE(r.turns.back().levelOver) << run;
      EXPECT_GE(r.moveRemains, 0) << run;
      EXPECT_EQ(game.rt.stats.listMismatches, 0u) << run;
    }
  }
}

std::vector<Block> Blocks() {
  std::vector<Block> out;
  for (PlayOptions::Bot bot : {PlayOptions::Bot::First, PlayOptions::Bot::Greedy})
    for (int from = 1; from <= kLevelCount; from += 15) out.push_back({bot, from, from + 14});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSweep, testing::ValuesIn(Blocks()),
                         [](const testing::TestParamInfo<Block>& i) {
                           return std::string(BotName(i.param.bot)) + "_" +
                                  std::to_string(i.param.from) + "_" + std::to_string(i.param.to);
                         });

}  // namespace
}  // namespace gf
