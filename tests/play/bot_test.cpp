#include "play/bot.h"

#include <gtest/gtest.h>

#include "matching/burst_records.h"
#include "matching/play_counters.h"
#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;

struct Case {
  const char* name;
  const char* board;  // top row first; rows left out above are empty
  int x, y;
  DC dir;
  int burst;
};

// Three rows: a line of five waits under column 2 (swap (2, 1) down), a line
// of three in the top row (swap (2, 2) right). A pair in a column is dragged
// from its upper cell, as the one list of allowed swaps has it.
TEST(Bot, TakesTheSwapThatBurstsTheMostGemsAndWorksRoundHazards) {
  const Case cases[] = {
      {"five beats three", "664653\n341534\n112115", 2, 1, DC::DOWN, 5},
      {"a frozen gem is swapped into from its neighbour", "664653\n342534\n22f225", 2, 1, DC::DOWN,
       5},
      {"a bound gem neither moves nor is moved", "664653\n342534\n22b225", 2, 2, DC::RIGHT, 3},
      {"row and column through one cell count it once", "461345\n351634\n112156", 2, 0, DC::RIGHT,
       5},
      {"among equals the lowest pair", "556577\n789789\n112134", 2, 0, DC::RIGHT, 3},
      {"without a burst, the first swap allowed", "123456\n456123", 0, 0, DC::RIGHT, 0},
  };
  for (const Case& c : cases) {
    BoardWorld w;
    w.Draw(c.board);
    const std::string before = w.Text();
    const std::optional<BotMove> m = PickBotMove(w.board);
    EXPECT_EQ(w.Text(), before) << "tried on a copy";
    ASSERT_TRUE(m) << c.name;
    EXPECT_EQ(m->x, c.x) << c.name;
    EXPECT_EQ(m->y, c.y) << c.name;
    EXPECT_EQ(m->dir, c.dir) << c.name;
    EXPECT_EQ(m->burstCells, c.burst) << c.name;
  }
}

// The hint counts what the game's own swap test then finds: for every
// allowed swap, the cells SwapBurstCells counts are those of the burst
// records ApplySwap leaves on a copy of the world, long lines, corners,
// crosses and stones included.
TEST(Bot, CountsTheCellsTheGamesSwapTestFinds) {
  const char* boards[] = {
      "112111\n221345",                                       // a line of six
      "134566\n132456\n211345",                               // a corner, a long arm
      "121312\n212131\n131213\n323121\n121312\n213231\n121213",  // three colours
      "112211\n221122\n113311\n331133\n121212\n212121\n113113",
      "SS4SS5\n45S45S\nS45S45",                               // stones
  };
  int bursting = 0;
  for (const char* text : boards) {
    BoardWorld w;
    w.Draw(text);
    for (const BotMove& m : AllowedSwaps(w.board)) {
      BoardWorld copy;
      copy.Draw(text);
      BurstRecords records(copy.board, copy.supply);
      PlayCounters counters;
      ApplySwap(copy.board, records, counters, false, {m.x, m.y}, {TargetX(m), TargetY(m)});
      int found = 0;
      for (const BurstInfo* r : records.allBurstInfo) found += static_cast<int>(r->burstPos.size());
      EXPECT_EQ(SwapBurstCells(w.board, m.x, m.y, m.dir), found)
          << text << " swap " << m.x << "," << m.y << " dir " << static_cast<int>(m.dir);
      bursting += found > 0;
    }
  }
  EXPECT_GE(bursting, 8);
}

TEST(Bot, MakesNoMoveWhereNoTwoDifferentGemsCanChangePlaces) {
  for (const char* board : {"", "111111\n111111", "b2b2b2\n2b2b2b"}) {
    BoardWorld w;
    w.Draw(board);
    EXPECT_FALSE(PickBotMove(w.board)) << board;
  }
}

}  // namespace
}  // namespace gf
