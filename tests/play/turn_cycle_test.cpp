/*
 * Plays turns on level 1 through the game fixture: a board is drawn or state is set on the game
 * manager, drags and touches go in, frames run until the turn settles, and the counters, turn
 * state and stored records are read back. Some tests bypass the screen and set the input reader's
 * points or send messages directly. The last test needs no level and puts a bare game manager in a
 * runtime of its own.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_audio.h"
#include "support/game_fixture.h"

namespace gf::test {
namespace {

class TurnCycle : public GameFixture {
 protected:
  void SetUp() override { OpenLevel(1); }
  static constexpr float kSwipe = 60;  // pixels, well past the 10-pixel threshold
};

TEST_F(TurnCycle, ASwapThatMakesNoLineStaysAndCostsAMove) {
  DrawBoard(kQuietBoard);
  const int before = gm()->counters.moveRemains;
  Drag(0, 0, kSwipe, 0);
  ASSERT_TRUE(SettleTurn());
  // Rows are listed from the top, so the swapped pair shows in the last group: cells (0, 0) and
  // (1, 0) now hold 4 and 3.
  EXPECT_EQ(Kinds(), "341234/123412/341234/123412/341234/123412/431234");
  EXPECT_EQ(gm()->counters.moves, 1);
  EXPECT_EQ(gm()->counters.moveRemains, before - 1);
  EXPECT_EQ(gm()->counters.statScore, 0);
  // Nothing resets the turn state after a swap without a burst.
  EXPECT_EQ(gm()->animStat, ANIM_STAT::SWAPPING);
  EXPECT_EQ(gm()->inputStat, IN_STAT::READY);
}

TEST_F(TurnCycle, TwoGemsOfOneKindChangePlacesForFree) {
  DrawBoard({"341234", "123412", "341234", "123412", "341234", "123412", "331234"});
  // Two gems of one kind read the same before and after in a list of kinds, so the swap is proved
  // by the object itself.
  Object* left = gm()->board.GetGem(0, 0);
  Drag(0, 0, kSwipe, 0);
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->board.GetGem(1, 0), left);
  EXPECT_EQ(gm()->counters.moves, 0);
  EXPECT_EQ(MapRecords::lastLevel, 1);
}

TEST_F(TurnCycle, OnlyTheFirstCountedSwapRecordsTheLevelAsLastPlayed) {
  DrawBoard(kQuietBoard);
  // 42 serves as a marker. Finding 1 afterwards proves that the first counted swap wrote the
  // level; finding the second 42 intact proves that the next swap wrote nothing.
  MapRecords::SetLastLevel(42);
  Drag(0, 0, kSwipe, 0);
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(prefs.GetInt("lastLevel", 0), 1);
  MapRecords::SetLastLevel(42);
  Drag(0, 6, kSwipe, 0);
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 2);
  EXPECT_EQ(prefs.GetInt("lastLevel", 0), 42);
}

TEST_F(TurnCycle, TheLastMoveWithoutABurstEndsTheLevelAsLost) {
  DrawBoard(kQuietBoard);
  gm()->counters.moveRemains = 1;
  Drag(0, 0, kSwipe, 0);
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::END; }, 120));
  EXPECT_EQ(gm()->animStat, ANIM_STAT::LVLFAIL);
  EXPECT_EQ(MapRecords::GetLevelTryCount(1), 1);
  // The result panel arrives and opens its buttons.
  EXPECT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 300));
}

TEST_F(TurnCycle, ADragTowardsTheEdgeStartsNothingAndTheTouchMayStillSwap) {
  DrawBoard(kQuietBoard);
  const Vec2 from = ScreenOfCell(0, 0);
  hb.input().Press(from);
  hb.Frame();
  // Still over the board, but amplified by 1.2 the drag point leaves it.
  hb.input().MoveTo({from.x - 40, from.y});
  hb.Frame();
  EXPECT_EQ(gm()->inputStat, IN_STAT::TOUCH);
  EXPECT_EQ(gm()->touchDirc, DC::HOLD);
  // The refused drag left the direction at HOLD, so the same touch can still choose one.
  hb.input().MoveTo({from.x, from.y + kSwipe});
  hb.Frame();
  EXPECT_EQ(gm()->touchDirc, DC::UP);
  hb.input().Release();
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 1);
}

TEST_F(TurnCycle, TheLargerComponentOfTheDragPicksTheDirectionAndTiesGoSideways) {
  struct Case {
    Vec3 d;
    DC want;
  };
  // Drags are in world units. In (-0.2, -0.7) the vertical part is larger and negative, hence
  // DOWN; in (0.6, 0.6) the parts are equal and the horizontal one wins.
  for (const Case c : {Case{{0.6f, 0.6f, 0}, DC::RIGHT}, Case{{-0.2f, -0.7f, 0}, DC::DOWN},
                       Case{{-0.6f, 0.5f, 0}, DC::LEFT}, Case{{0.1f, 0.9f, 0}, DC::UP}}) {
    GameManager& g = *gm();
    // Each case starts from a fresh turn: a swap without a burst leaves animStat at SWAPPING, and
    // BeginTouch needs input to be READY.
    g.inputStat = IN_STAT::READY;
    g.touchDirc = DC::HOLD;
    g.animStat = ANIM_STAT::READY;
    PuzzleInput& in = *reader();
    in.posBegin3D = {3, 4, 0};
    in.posCurr3D = in.posBegin3D;
    g.BeginTouch();
    ASSERT_EQ(g.inputStat, IN_STAT::TOUCH);
    in.posCurr3D = in.posBegin3D + c.d;
    g.MoveTouch();
    EXPECT_EQ(g.touchDirc, c.want) << c.d.x << ", " << c.d.y;
    // No board is drawn here, so a swap may make a line; the next case has to wait until that has
    // played out.
    ASSERT_TRUE(SettleTurn());
  }
}

TEST_F(TurnCycle, WithAShockInEveryTouchTouchesAlternateBetweenShockAndPick) {
  DrawBoard(kQuietBoard);
  // A chance of 1 shocks each touch that may be shocked, which takes the luck out and leaves only
  // the rule against two in a row.
  gm()->supply.lvlInfo.chanceShock = 1;
  const Vec2 at = ScreenOfCell(2, 2);
  std::vector<IN_STAT> seen;
  for (int i = 0; i < 4; ++i) {
    hb.input().Press(at);
    hb.Frame();
    seen.push_back(gm()->inputStat);
    hb.input().Release();
    hb.Frame();
    hb.Seconds(0.6);  // a shock blocks input for half a second
  }
  EXPECT_EQ(seen,
            (std::vector<IN_STAT>{IN_STAT::BLOCK, IN_STAT::TOUCH, IN_STAT::BLOCK, IN_STAT::TOUCH}));
}

TEST_F(TurnCycle, ATouchCountsAQuarterCellHigherThanItLies) {
  struct Case {
    Vec2 world;
    Vec3 cell;
  };
  // 4.2 + 0.25 = 4.45 is nearest to row 4, while 4.3 + 0.25 = 4.55 is nearest to row 5.
  for (const Case c : {Case{{3.2f, 4.2f}, {3, 4, 0}}, Case{{3.2f, 4.3f}, {3, 5, 0}}}) {
    hb.input().Press(rt.camera.WorldToScreenPoint({c.world.x, c.world.y, 0}));
    hb.Frame();
    EXPECT_EQ(reader()->posBegin3D, c.cell) << c.world.y;
    hb.input().Release();
    hb.Frame();
    ASSERT_TRUE(SettleTurn());
  }
}

TEST_F(TurnCycle, NinePixelsDoNotMoveTheTouchTenDo) {
  DrawBoard(kQuietBoard);
  const Vec2 from = ScreenOfCell(2, 2);
  hb.input().Press(from);
  hb.Frame();
  // Both distances count from the press point: the second move is a single pixel further than the
  // first, yet it passes the threshold.
  hb.input().MoveTo({from.x + 9, from.y});
  hb.Frame();
  EXPECT_EQ(reader()->posCurr3D, reader()->posBegin3D);
  hb.input().MoveTo({from.x + 10, from.y});
  hb.Frame();
  EXPECT_NE(reader()->posCurr3D, reader()->posBegin3D);
  hb.input().Release();
  hb.Frame();
}

TEST_F(TurnCycle, TheBackAndMenuKeysBothTogglePauseMenu) {
  hb.input().PressBack();
  hb.Frame();
  EXPECT_TRUE(gm()->uxMenu);
  hb.input().PressMenu();
  hb.Frame();
  EXPECT_FALSE(gm()->uxMenu);
}

TEST_F(TurnCycle, ABoardSettlingAfterTheLevelEndBeganDoesNotReopenInput) {
  gm()->inputStat = IN_STAT::END;
  gm()->StartRoutine("ReadyInputRoutine");
  hb.Frame();
  EXPECT_EQ(gm()->inputStat, IN_STAT::END);
}

TEST_F(TurnCycle, LosingFocusStopsPlayTimeUntilItComesBack) {
  Object* director = rt.Find("GameDirector");
  SendMessage(director, "OnApplicationFocus", true);  // never lost: nothing
  EXPECT_EQ(rt.clock.timeScale, 1);
  SendMessage(director, "OnApplicationFocus", false);
  EXPECT_EQ(rt.clock.timeScale, 0);
  SendMessage(director, "OnApplicationPause", true);
  // One focus gain restores time after both a focus loss and a pause message, so the two do not
  // add up.
  SendMessage(director, "OnApplicationFocus", true);
  EXPECT_EQ(rt.clock.timeScale, 1);
}

TEST(BatteryRating, MovesLeftCappedAtFiveLessTheRevives) {
  struct Case {
    int movesLeft, revives, rating;
  };
  Runtime rt;
  Object* director = rt.CreateObject("GameDirector");
  auto* g = director->AddComponent<GameManager>();
  // Revives weigh more than one each as they mount: 2 moves with one revive give 1, but 9 moves,
  // capped at 5, give 2 after two revives and 0 after three.
  for (const Case c : {Case{5, 0, 5}, Case{9, 0, 5}, Case{0, 0, 0}, Case{2, 1, 1}, Case{9, 2, 2},
                       Case{9, 3, 0}, Case{1, 1, 0}}) {
    g->counters.moveRemains = c.movesLeft;
    g->rebirth = c.revives;
    EXPECT_EQ(g->BatteryRating(), c.rating) << c.movesLeft << " left, " << c.revives << " revives";
  }
}

}  // namespace
}  // namespace gf::test
