#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/log.h"
#include "support/gravity_world.h"

namespace gf::test {
namespace {

// One column of the board, bottom row first: 'g' a gem, 'S' a stone,
// '#' a wall, '=' a pass cell, '.' a hole. The other columns are full.
std::string BoardWithColumn(int col, const std::string& bottomUp) {
  std::string text;
  for (int y = Board::ySize - 1; y >= 0; --y) {
    for (int x = 0; x < Board::xSize; ++x) {
      char c = static_cast<char>('1' + (x + y) % 3);
      if (x == col) {
        c = bottomUp[static_cast<size_t>(y)];
        if (c == 'g') c = static_cast<char>('1' + y % 4);
      }
      text += c;
    }
    text += '\n';
  }
  return text;
}

struct ColumnCase {
  const char* name;
  const char* before;  // bottom row first
  // Bottom row first: the row a gem came from, 'n' a new gem, or the
  // obstacle or hole that is there.
  const char* after;
  int moved;  // what DropColumn returns
  int count;  // holes left
  int btm;    // arrEmptyBtm afterwards
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << c.before;
}

class ColumnDrop : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnDrop, LowersSegmentsAndRefillsTheOpenTop) {
  const ColumnCase& c = GetParam();
  constexpr int kCol = 2;
  GravityWorld w;
  w.Draw(BoardWithColumn(kCol, c.before));
  std::map<Object*, int> rowOf;
  for (int y = 0; y < Board::ySize; ++y)
    if (Object* g = w.board().GetGem(kCol, y)) rowOf[g] = y;
  const int poolBefore = static_cast<int>(w.gm->supply.mExtraGems.size());

  Gravity& grav = w.gravity();
  EXPECT_EQ(grav.DropColumn(kCol, true), c.moved);

  int newGems = 0;
  for (int y = 0; y < Board::ySize; ++y) {
    SCOPED_TRACE("row " + std::to_string(y));
    const char want = c.after[y];
    Object* g = w.board().GetGem(kCol, y);
    FakeGem* a = GravityWorld::Actor(g);
    if (want == '.' || want == '#' || want == '=') {
      EXPECT_EQ(g, nullptr);
      continue;
    }
    ASSERT_NE(a, nullptr);
    if (want == 'S') {
      EXPECT_EQ(a->gemKind, E_ColorType::STONE);
      EXPECT_TRUE(a->moves.empty());
      continue;
    }
    if (want == 'n') {
      EXPECT_EQ(rowOf.count(g), 0u);
      // The k-th new gem of the column enters k rows above the board.
      EXPECT_EQ(g->position(), World(kCol, Board::ySize + newGems));
      ++newGems;
    } else {
      ASSERT_EQ(rowOf.count(g), 1u);
      EXPECT_EQ(rowOf[g], want - '0');
    }
    const bool moved = want == 'n' || want - '0' != y;
    if (moved) {
      ASSERT_EQ(a->moves.size(), 1u);
      EXPECT_EQ(a->moves[0], World(kCol, y));
      EXPECT_EQ(grav.mArrangeHash.count(g), 1u);
    } else {
      EXPECT_TRUE(a->moves.empty());
    }
  }
  EXPECT_EQ(static_cast<int>(grav.mArrangeHash.size()), c.moved);
  EXPECT_EQ(poolBefore - static_cast<int>(w.gm->supply.mExtraGems.size()), newGems);
  EXPECT_EQ(w.board().arrEmptyCount[kCol], c.count);
  EXPECT_EQ(w.board().arrEmptyBtm[kCol], c.btm);
  // The count still matches the cells.
  const int count = w.board().arrEmptyCount[kCol];
  grav.CheckEmptyCell();
  EXPECT_EQ(w.board().arrEmptyCount[kCol], count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnDrop,
    ::testing::Values(ColumnCase{"MixedColumnWithHoles", "gg.g.gg", "01356nn", 5, 0, -1},
                      ColumnCase{"EmptiedColumn", ".......", "nnnnnnn", 7, 0, -1},
                      ColumnCase{"StoneOverTheBottomHole", ".Sg.ggg", ".S2456n", 4, 1, 0},
                      ColumnCase{"WallSplitsTheColumn", "g.gg#.g", "023.#6n", 4, 1, 3},
                      ColumnCase{"PassCellIsFallenThrough", ".=ggggg", "2=3456n", 6, 0, -1},
                      ColumnCase{"HolesUnderAStoneStay", "...S...", "...Snnn", 3, 3, 0},
                      ColumnCase{"GemBelowAWallAndOpenTopAbove", "..g#...", "2..#nnn", 4, 2, 1},
                      ColumnCase{"TopHoleOnly", "gggggg.", "012345n", 1, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnDrop, FullColumnIsLeftAlone) {
  GravityWorld w;
  w.Draw(BoardWithColumn(2, "ggggggg"));
  EXPECT_EQ(w.board().arrEmptyCount[2], 0);
  EXPECT_EQ(w.board().arrEmptyBtm[2], -1);
  EXPECT_EQ(w.gravity().DropColumn(2, true), 0);
  EXPECT_TRUE(w.gravity().mArrangeHash.empty());
}

TEST(ColumnDrop, NextFillableRowSkipsHolesShutInUnderObstacles) {
  GravityWorld w;
  // Bottom up: hole, stone, hole, gem, hole under a wall, wall, hole.
  w.Draw(BoardWithColumn(0, ".S.g.#."));
  Gravity& g = w.gravity();
  EXPECT_EQ(g.GetEmptyBtm(0), 0);
  EXPECT_EQ(g.GetNextEmptyBtm(0, 0), 2);  // the stone shuts row 0 in; row 2 has a gem above
  EXPECT_EQ(g.GetNextEmptyBtm(0, 4), 6);  // the wall shuts row 4 in; row 6 is open
  EXPECT_EQ(w.board().arrEmptyCount[0], 4);
}

TEST(DropPhase, NewGemsAlternateKindsBottomUpAndAcrossColumns) {
  GravityWorld w;
  w.gm->supply.SetLevelGemKind(5);
  w.gm->supply.BuildColorTable(1);
  w.Draw(BoardWithColumn(1, "......."));
  for (int y = 0; y < Board::ySize; ++y) w.board().SetGem(4, y, nullptr);  // column 4 empty too
  w.gm->StartRoutine("DropGemRoutine");
  w.rt.Step();
  EXPECT_EQ(w.gm->animStat, ANIM_STAT::DROPPING);
  EXPECT_EQ(w.gravity().lastDropTotal, 14);
  std::vector<E_ColorType> order;
  for (int x : {1, 4})
    for (int y = 0; y < Board::ySize; ++y) order.push_back(w.board().GetGemKind(x, y));
  for (size_t i = 2; i < order.size(); ++i) {
    EXPECT_NE(order[i], order[i - 1]) << i;
    EXPECT_NE(order[i], order[i - 2]) << i;
  }
}

TEST(DropPhase, EndsWithTheLastArrivalAndOnlyOnce) {
  GravityWorld w;
  w.Draw(BoardWithColumn(3, "gg.gggg"));
  w.gm->StartRoutine("DropGemRoutine");
  w.rt.Step();
  Gravity& g = w.gravity();
  ASSERT_EQ(g.mArrangeHash.size(), 5u);
  std::vector<Object*> moving(g.mArrangeHash.begin(), g.mArrangeHash.end());
  for (Object* gem : moving) GravityWorld::Actor(gem)->queue.clear();  // the test reports for them

  Log::ResetCounts();
  for (size_t i = 0; i + 1 < moving.size(); ++i) g.EndMove(moving[i]);
  g.EndMove(moving[0]);  // a second report of the same gem
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_EQ(g.mArrangeHash.size(), 1u);
  EXPECT_EQ(w.gm->animStat, ANIM_STAT::DROPPING);
  EXPECT_FALSE(w.gm->IsRoutineRunning("ArrangeGemRoutine"));

  g.EndMove(moving.back());
  EXPECT_TRUE(w.gm->IsRoutineRunning("ArrangeGemRoutine"));
  g.EndMove(moving.back());
  EXPECT_EQ(Log::ErrorCount(), 2);
  w.rt.Step();  // the settle loop's first sweep finds the board at rest
  EXPECT_EQ(w.gm->animStat, ANIM_STAT::READY);
  // The new gems may line up: then a cascade, else back to input.
  EXPECT_EQ(w.gm->readyInputs + w.gm->burstPasses, 1);
}

TEST(DropPhase, NothingEmptiedHandsOverAtOnce) {
  GravityWorld w;
  w.Draw(BoardWithColumn(0, "ggggggg"));
  w.gm->animStat = ANIM_STAT::SWAPPING;
  w.gm->StartRoutine("DropGemRoutine");
  EXPECT_EQ(w.gm->animStat, ANIM_STAT::SWAPPING);  // its first step only waits
  w.rt.Step();
  EXPECT_EQ(w.gravity().lastDropTotal, 0);
  EXPECT_TRUE(w.gm->IsRoutineRunning("ArrangeGemRoutine"));
  w.rt.Step();
  EXPECT_EQ(w.gm->readyInputs, 1);
  EXPECT_EQ(w.gm->readyFrame, 2u);
}

TEST(DropPhase, ArrivalOutsideThePhaseOnlyLeavesTheSet) {
  GravityWorld w;
  w.Draw(BoardWithColumn(0, "ggggggg"));
  Object* gem = w.board().GetGem(0, 0);
  w.gravity().mArrangeHash.insert(gem);
  w.gm->animStat = ANIM_STAT::ARRANGING;
  w.gravity().EndMove(gem);
  EXPECT_TRUE(w.gravity().mArrangeHash.empty());
  EXPECT_FALSE(w.gm->IsRoutineRunning("ArrangeGemRoutine"));
}

}  // namespace
}  // namespace gf::test
