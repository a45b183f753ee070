#include "matching/moves.h"

#include <gtest/gtest.h>

#include <string>

#include "matching/burst_records.h"
#include "matching/play_counters.h"
#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;

const char* DirName(DC d) {
  switch (d) {
    case DC::LEFT:
      return "L";
    case DC::RIGHT:
      return "R";
    case DC::UP:
      return "U";
    case DC::DOWN:
      return "D";
    default:
      return "?";
  }
}

std::string ListOf(const Board& board) {
  std::string out;
  for (const SwapMove& m : AllowedSwaps(board)) {
    if (!out.empty()) out += ' ';
    out += std::to_string(m.x) + std::to_string(m.y) + DirName(m.dir);
  }
  return out;
}

// Boards of two rows (rows 1 and 0) and the list they give: top row first,
// left to right, the pair to the right before the pair below; the drag from
// the pair's first cell unless only the neighbour can be dragged.
TEST(AllowedSwaps, OneOrderAndOneRuleForEveryPlayer) {
  struct Case {
    const char* name;
    const char* board;
    const char* swaps;
  };
  const Case cases[] = {
      {"two different gems side by side", "12", "00R"},
      {"one above the other", "1\n2", "01D"},
      {"same kinds are no move", "11\n11", ""},
      {"reading order, right before down", "12\n34", "01R 01D 11D 00R"},
      {"a frozen gem is swapped into from its neighbour", "f2", "10L"},
      {"a frozen gem below is swapped into from above", "2\nf", "01D"},
      {"a bound gem neither moves nor is moved", "b2\n34", "11D 00R"},
      {"walls and empty cells take no part", "1#2\n3.4", "01D 21D"},
  };
  for (const Case& c : cases) {
    BoardWorld w;
    w.Draw(c.board);
    EXPECT_EQ(ListOf(w.board), c.swaps) << c.name;
  }
}

struct Model {
  explicit Model(bool infinite = false) : w(infinite), records(w.board, w.supply) {
    records.Reset();
    counters.moveRemains = 10;
  }
  SwapResult Swap(CellPos a, CellPos c) {
    return ApplySwap(w.board, records, counters, w.supply.infiniteMode, a, c);
  }
  BoardWorld w;
  BurstRecords records;
  PlayCounters counters;
};

TEST(ApplySwap, WritesTheSwapCountsTheMoveAndTestsBothCells) {
  Model m;
  m.w.Draw("112\n334");
  Object* left = m.w.board.GetGem(1, 1);
  // No line: the swap stays, a move is counted, the first of the visit.
  SwapResult r = m.Swap({1, 1}, {1, 0});
  const std::string text = m.w.Text();
  EXPECT_EQ(text.substr(text.size() - 14), "132...\n314...\n");
  EXPECT_EQ(m.w.board.GetGem(1, 0), left) << "the gem itself moves, not only its kind";
  EXPECT_TRUE(r.counted);
  EXPECT_TRUE(r.firstMove);
  EXPECT_FALSE(r.burst);
  EXPECT_EQ(m.counters.moves, 1);
  EXPECT_EQ(m.counters.moveRemains, 9);
  EXPECT_TRUE(m.records.allBurstInfo.empty());
  // Back again: the second move.
  r = m.Swap({1, 0}, {1, 1});
  EXPECT_TRUE(r.counted);
  EXPECT_FALSE(r.firstMove);
  EXPECT_FALSE(r.burst) << "112 is no line";
  // A swap that makes a line tests it: 1 1 1 in the top row.
  m.w.Draw("112\n331");
  r = m.Swap({2, 0}, {2, 1});
  EXPECT_TRUE(r.burst);
  EXPECT_FALSE(m.records.allBurstInfo.empty());
  EXPECT_EQ(m.counters.moves, 3);
}

TEST(ApplySwap, SameKindsChangePlacesAndCostNothing) {
  for (bool infinite : {false, true}) {
    Model m(infinite);
    m.w.Draw("11\n23");
    Object* a = m.w.board.GetGem(0, 1);
    Object* b = m.w.board.GetGem(1, 1);
    const SwapResult r = m.Swap({0, 1}, {1, 1});
    EXPECT_FALSE(r.counted);
    EXPECT_FALSE(r.burst);
    EXPECT_EQ(m.w.board.GetGem(0, 1), b);
    EXPECT_EQ(m.w.board.GetGem(1, 1), a);
    EXPECT_EQ(m.counters.moves, 0);
    EXPECT_EQ(m.counters.moveRemains, 10);
  }
}

TEST(ApplySwap, InfinitePlayCountsMovesButHasNoneToLose) {
  Model m(true);
  m.w.Draw("12");
  EXPECT_TRUE(m.Swap({0, 0}, {1, 0}).counted);
  EXPECT_EQ(m.counters.moves, 1);
  EXPECT_EQ(m.counters.moveRemains, 10);
}

}  // namespace
}  // namespace gf
