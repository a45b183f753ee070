#include "play/bot.h"

#include <gtest/gtest.h>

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

TEST(Bot, MakesNoMoveWhereNoTwoDifferentGemsCanChangePlaces) {
  for (const char* board : {"", "111111\n111111", "b2b2b2\n2b2b2b"}) {
    BoardWorld w;
    w.Draw(board);
    EXPECT_FALSE(PickBotMove(w.board)) << board;
  }
}

}  // namespace
}  // namespace gf
