#include "play/key_cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace gf::test {
namespace {

class KeyCursorTest : public GameFixture {
 protected:
  void SetUp() override { OpenLevel(1); }

  // Each key in a frame of its own, as a player's presses come.
  void Keys(const std::string& keys) {
    for (char c : keys) {
      const Key k = c == 'u'   ? Key::Up
                    : c == 'd' ? Key::Down
                    : c == 'l' ? Key::Left
                    : c == 'r' ? Key::Right
                    : c == 'e' ? Key::Enter
                    : c == 't' ? Key::Tab
                               : Key::Space;
      hb.input().PressKey(k);
      hb.Frame();
    }
  }
  KeyCursor& cursor() { return reader()->keys; }
  Object* Mark() { return rt.Find("KeyCursor"); }
};

TEST_F(KeyCursorTest, ArrowsWalkTheCursorOverTheBoardAndStopAtItsEdges) {
  // Nothing shows for a player who never touches a key.
  hb.Frames(3);
  EXPECT_EQ(Mark(), nullptr);
  Keys("l");
  ASSERT_NE(Mark(), nullptr);
  EXPECT_TRUE(Mark()->activeSelf());
  EXPECT_EQ(cursor().cellX, KeyCursor::kStartX - 1);
  Keys(
      "lllll"
      "dddddddd");
  EXPECT_EQ(cursor().cellX, 0);
  EXPECT_EQ(cursor().cellY, 0);
  EXPECT_EQ(Mark()->position().x, 1);
  EXPECT_EQ(Mark()->position().y, 1);
  Keys(
      "rrrrrrrr"
      "uuuuuuuuu");
  EXPECT_EQ(cursor().cellX, Board::xSize - 1);
  EXPECT_EQ(cursor().cellY, Board::ySize - 1);
  // Walking alone is no touch: the level-ready banner stays, nothing moves.
  EXPECT_EQ(gm()->animStat, ANIM_STAT::LVLREADY);
  EXPECT_EQ(gm()->counters.moves, 0);
}

// The same swap a mouse drag makes in the turn cycle test, by keys.
TEST_F(KeyCursorTest, PickAndArrowSwapThroughTheTouchTurnCycle) {
  DrawBoard(kQuietBoard);
  const int before = gm()->counters.moveRemains;
  Keys(
      "ll"
      "ddd"
      " ");
  EXPECT_TRUE(cursor().picked);
  EXPECT_EQ(gm()->inputStat, IN_STAT::TOUCH);
  EXPECT_EQ(gm()->pickedGem, gm()->board.GetGem(0, 0));
  Keys("r");
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(Kinds(), "341234/123412/341234/123412/341234/123412/431234");
  EXPECT_EQ(gm()->counters.moves, 1);
  EXPECT_EQ(gm()->counters.moveRemains, before - 1);
  EXPECT_FALSE(cursor().picked);
  // The cursor went along with the gem.
  EXPECT_EQ(cursor().cellX, 1);
  EXPECT_EQ(cursor().cellY, 0);
}

TEST_F(KeyCursorTest, ABurstingSwapByKeysScoresAsATouchDoes) {
  // The 1 at (2, 0) swapped up completes 1 1 1 in the row above.
  DrawBoard({"341234", "123412", "341234", "123412", "341234", "114412", "341234"});
  Keys(
      "ddd"
      "e"
      "u");
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 1);
  EXPECT_GT(gm()->counters.statScore, 0);
}

TEST_F(KeyCursorTest, PickingAgainOrSwappingOffTheBoardPutsTheGemBack) {
  DrawBoard(kQuietBoard);
  Keys(
      "ll"
      "ddd"
      " "
      " ");
  EXPECT_FALSE(cursor().picked);
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->pickedGem, nullptr);
  // The bottom-left gem dragged down, off the board: no swap, no move.
  Keys(
      "e"
      "d");
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 0);
  EXPECT_EQ(Kinds(), "341234/123412/341234/123412/341234/123412/341234");
  // And the gem can be picked again at once.
  Keys(
      "e"
      "r");
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 1);
}

TEST_F(KeyCursorTest, InThePauseMenuTabAndEnterWorkItsButtons) {
  Keys("l");
  hb.input().PressMenu();
  hb.Seconds(1);
  ASSERT_TRUE(gm()->uxMenu);
  EXPECT_FALSE(Mark()->activeSelf());
  // Arrows are no swaps while the menu is up.
  Keys("e");
  EXPECT_NE(gm()->inputStat, IN_STAT::TOUCH);
  // The first Tab (or that Enter) rings the top button (help, beside the
  // title), the next ones the buttons below.
  Object* focus = cursor().panels().focused();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->name(), "UIMenuHelpBtn");
  Keys("t");
  EXPECT_EQ(cursor().panels().focused()->name(), "UIMenuCancel");
  Keys("t");
  EXPECT_EQ(cursor().panels().focused()->name(), "UIRestoreBtn");
  Keys("tt");
  EXPECT_EQ(cursor().panels().focused()->name(), "UIHintBtn");
  Keys("t");
  EXPECT_EQ(cursor().panels().focused()->name(), "UISettingsBtn");
  Keys("tt");
  EXPECT_EQ(cursor().panels().focused()->name(), "UIMenuCancel");
  Keys("e");
  hb.Seconds(1);
  EXPECT_FALSE(gm()->uxMenu);
  EXPECT_TRUE(Mark()->activeSelf());
}

TEST_F(KeyCursorTest, TheMouseStillPlaysWhileTheCursorShows) {
  DrawBoard(kQuietBoard);
  Keys("lr");
  Drag(0, 0, 60, 0);
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 1);
}

}  // namespace
}  // namespace gf::test
