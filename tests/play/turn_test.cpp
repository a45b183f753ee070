// The turn on plain data: each transition on a drawn board, with no screen
// and no director.

#include "play/turn.h"

#include <gtest/gtest.h>

#include "matching/burst_records.h"
#include "matching/play_counters.h"
#include "platform/random.h"
#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;
using Touch = Turn::Touch;
using Next = Turn::Next;

// Cell (x, y) at world (x + 1, y + 1).
Vec3 At(float x, float y) {
  return {x + 1, y + 1, 0};
}

TEST(Turn, ATouchPicksOnlyADraggableGemWhileInputIsReady) {
  struct Case {
    const char* name;
    IN_STAT input;
    Vec2 cell;
    Touch want;
  };
  // Row 0: a gem, a bound gem, an empty cell.
  const Case cases[] = {
      {"a gem", IN_STAT::READY, {0, 0}, Touch::Picked},
      {"a bound gem cannot be dragged", IN_STAT::READY, {1, 0}, Touch::Refused},
      {"an empty cell", IN_STAT::READY, {2, 0}, Touch::Missed},
      {"off the board", IN_STAT::READY, {-1, 0}, Touch::Missed},
      {"input blocked", IN_STAT::BLOCK, {0, 0}, Touch::Ignored},
      {"a gem already picked", IN_STAT::TOUCH, {0, 0}, Touch::Ignored},
  };
  for (const Case& c : cases) {
    BoardWorld w;
    w.Draw("1b.");
    Random rng(1);
    Turn t;
    t.inputStat = c.input;
    // A chance of 0 rules out shocks, so the result depends on the input state and the cell alone.
    EXPECT_EQ(t.BeginTouch(w.board, c.cell, 0, rng), c.want) << c.name;
    EXPECT_EQ(t.pickedGem, c.want == Touch::Picked ? w.board.GetGem(0, 0) : nullptr) << c.name;
    // Apart from a pick, no outcome here changes the input state, so a refused or missed touch
    // leaves the next one free to try.
    EXPECT_EQ(t.inputStat, c.want == Touch::Picked ? IN_STAT::TOUCH : c.input) << c.name;
  }
}

TEST(Turn, ShocksNeverComeTwiceInARow) {
  BoardWorld w;
  w.Draw("12");
  Random rng(7);
  Turn t;
  // One in one: every touch that may be shocked is.
  const Touch want[] = {Touch::Shocked, Touch::Picked, Touch::Shocked, Touch::Picked};
  for (Touch expected : want) {
    // Only the input state is put back between touches. The same Turn is kept, because its memory
    // of the last shock is what makes the results alternate.
    t.inputStat = IN_STAT::READY;
    EXPECT_EQ(t.BeginTouch(w.board, {0, 0}, 1, rng), expected);
  }
  // A touch that cannot be shocked draws no number.
  const Random before = rng;
  t.inputStat = IN_STAT::READY;
  // Marks the previous touch as a shock, which bars this one from being shocked whatever the
  // chance.
  t.preShock = true;
  t.BeginTouch(w.board, {0, 0}, 3, rng);
  Random copy = before;
  // The copy was taken before the touch, so equal next numbers mean the touch consumed none; a
  // single draw would have shifted the sequence.
  EXPECT_EQ(rng.Range(0, 1000000), copy.Range(0, 1000000));
}

TEST(Turn, TheLargerComponentOfTheDragChoosesTheNeighbour) {
  struct Case {
    const char* name;
    Vec3 drag;  // from the centre of cell (1, 1)
    std::optional<DC> want;
  };
  const Case cases[] = {
      {"a tie goes sideways", {0.6f, 0.6f, 0}, DC::RIGHT},
      {"down", {-0.2f, -0.7f, 0}, DC::DOWN},
      {"left", {-0.9f, 0.3f, 0}, DC::LEFT},
      {"up, towards the wall", {0, 0.8f, 0}, std::nullopt},
      {"no move at all", {0, 0, 0}, std::nullopt},
      {"off the board", {0, -1.6f, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    BoardWorld w;
    // The top row is drawn first: cell (1, 1) holds 2, the wall is above it at (1, 2) and 5 is
    // below it at (1, 0).
    w.Draw(".#.\n123\n456");
    Random rng(1);
    Turn t;
    t.inputStat = IN_STAT::READY;
    ASSERT_EQ(t.BeginTouch(w.board, {1, 1}, 0, rng), Touch::Picked);
    const Vec3 begin = At(1, 1);
    // The end of the drag matters as well as its direction: (0, -1.6) ends at row 1 - 1.6 = -0.6,
    // off the board, and is refused although the cell directly below holds a gem.
    EXPECT_EQ(t.MoveTouch(w.board, begin + c.drag, begin), c.want) << c.name;
    EXPECT_EQ(t.touchDirc, c.want.value_or(DC::HOLD)) << c.name;
    if (c.want) {
      EXPECT_FALSE(t.MoveTouch(w.board, begin + c.drag, begin)) << "once per touch: " << c.name;
    }
  }
}

TEST(Turn, ASwapStartsOnlyBetweenTwoGems) {
  BoardWorld w;
  w.Draw("1.\n23");
  Random rng(1);
  Turn t;
  t.inputStat = IN_STAT::READY;
  t.BeginTouch(w.board, {0, 0}, 0, rng);
  ASSERT_TRUE(t.MoveTouch(w.board, At(0.5f, 0), At(0, 0)));
  // MoveTouch has stored the direction, so StartSwap needs only the point where the touch began to
  // find the partner to the right.
  const auto swap = t.StartSwap(w.board, At(0, 0));
  ASSERT_TRUE(swap);
  EXPECT_EQ(swap->gem1, w.board.GetGem(0, 0));
  EXPECT_EQ(swap->gem2, w.board.GetGem(1, 0));
  // Each gem is sent to the other's cell.
  EXPECT_EQ(swap->to1, At(1, 0));
  EXPECT_EQ(swap->to2, At(0, 0));
  EXPECT_EQ(t.inputStat, IN_STAT::BLOCK);
  EXPECT_EQ(t.animStat, ANIM_STAT::SWAPPING);
  // The turn keeps the two cells themselves, the touched one first; FinishSwap later finds the
  // pair through them.
  EXPECT_EQ(t.targetPos1, At(0, 0));
  EXPECT_EQ(t.targetPos2, At(1, 0));

  // Towards a cell that lost its gem meanwhile: nothing moves, and the
  // touch can only end.
  Turn u;
  // Set by hand to what a successful MoveTouch leaves behind: the gem at (0, 1) is picked and the
  // direction is RIGHT, but (1, 1) is empty on this board.
  u.inputStat = IN_STAT::TOUCH;
  u.pickedGem = w.board.GetGem(0, 1);
  u.touchDirc = DC::RIGHT;
  EXPECT_FALSE(u.StartSwap(w.board, At(0, 1)));
  EXPECT_EQ(u.animStat, ANIM_STAT::READY);
  EXPECT_EQ(u.inputStat, IN_STAT::TOUCH);
  EXPECT_TRUE(u.EndTouch());
}

TEST(Turn, AFinishedSwapIsWrittenAndJudged) {
  struct Case {
    const char* name;
    const char* board;  // the swap is (0, 0) with (1, 0)
    bool infinite;
    int moveRemains;
    Next want;
    int moves;
  };
  // The order of the rules shows in the mixed cases: endless play goes on with no moves remaining,
  // and a line made with the last move is burst before the level can end. In that last case the 3
  // arriving at (0, 0) completes a column with the two above it.
  const Case cases[] = {
      {"one kind", "11", false, 5, Next::ReadyInput, 0},
      {"no line", "12", false, 5, Next::ReadyInput, 1},
      {"no line, the last move", "12", false, 1, Next::LevelEnd, 1},
      {"no line in endless play", "12", true, 0, Next::InfiniteStep, 1},
      {"a line", "3\n3\n13", false, 1, Next::DealBurst, 1},
  };
  for (const Case& c : cases) {
    BoardWorld w(c.infinite);
    w.Draw(c.board);
    BurstRecords records(w.board, w.supply);
    records.Reset();
    PlayCounters counters;
    counters.moveRemains = c.moveRemains;
    Turn t;
    // FinishSwap acts on this state and reads the cells from the two targets, so no touch or
    // StartSwap has to come first.
    t.animStat = ANIM_STAT::SWAPPING;
    t.targetPos1 = At(0, 0);
    t.targetPos2 = At(1, 0);
    const Turn::SwapEnd end = t.FinishSwap(w.board, records, counters, c.infinite);
    EXPECT_EQ(end.next, c.want) << c.name;
    EXPECT_EQ(counters.moves, c.moves) << c.name;
    EXPECT_EQ(t.animStat, ANIM_STAT::SWAPPING) << "nothing resets it: " << c.name;
    // The arrival of the partner, or a late report, finds nothing to do.
    t.animStat = ANIM_STAT::DROPPING;
    // The first call has already written the board and counted the move; a repeated report must
    // not count it again.
    EXPECT_EQ(t.FinishSwap(w.board, records, counters, c.infinite).next, Next::Nothing);
    EXPECT_EQ(counters.moves, c.moves) << c.name;
  }
}

TEST(Turn, InputReopensUnlessTheLevelIsEnding) {
  Turn t;
  t.LevelReady();
  EXPECT_TRUE(t.LeaveLevelReady());
  EXPECT_FALSE(t.LeaveLevelReady()) << "the banner goes with the first touch only";
  EXPECT_EQ(t.animStat, ANIM_STAT::READY);
  t.inputStat = IN_STAT::TOUCH;
  t.touchDirc = DC::UP;
  t.ReadyInput();
  EXPECT_EQ(t.inputStat, IN_STAT::READY);
  EXPECT_EQ(t.touchDirc, DC::HOLD);
  // The swap cells are wiped along with the direction, so nothing of the old touch carries over
  // into the next.
  EXPECT_EQ(t.targetPos1, BoardConst::invalidPos);
  // END is final for ReadyInput: a routine that finishes late cannot hand control back to the
  // player.
  t.inputStat = IN_STAT::END;
  t.ReadyInput();
  EXPECT_EQ(t.inputStat, IN_STAT::END);
  EXPECT_FALSE(t.AbleUxInput());
}

}  // namespace
}  // namespace gf
