#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/game_fixture.h"
#include "play/game_manager.h"

namespace gf::test {
namespace {

// A swap up from cell (2, 0) makes the bottom row's 3 3 3.
constexpr std::array<const char*, 7> kBurstBoard = {
    "341234", "123412", "341234", "123412", "341234", "123412", "331234",
};

class LevelPause : public GameFixture {
 protected:
  // Everything of the level that moves or counts: kinds, where every gem
  // stands and how large it is, the counters, the turn state, the combo
  // gauge, and the next random draw.
  std::string Level() {
    std::ostringstream out;
    out << Kinds() << " score " << gm()->counters.statScore << " combo "
        << gm()->counters.comboCount << " moves " << gm()->counters.moves << " anim "
        << static_cast<int>(gm()->animStat) << " input " << static_cast<int>(gm()->inputStat);
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 7; ++y)
        if (Object* g = gm()->board.GetGem(x, y))
          out << " " << g->localPosition.x << "," << g->localPosition.y << "," << g->localScale.x;
    out << " gauge " << rt.Find("ComboGauge")->localScale.x;
    Random next = Rng();
    out << " rng " << next.Range(0, 1 << 30);
    return out.str();
  }
  float MenuX() { return rt.Find("MenuObject")->localPosition.x; }

  // Opens level 1 on the burst board and swaps; the turn is under way.
  void SwapIntoABurst() {
    OpenLevel(1, 11);
    DrawBoard(kBurstBoard);
    Drag(2, 0, 0, 60);
  }
};

TEST_F(LevelPause, TheMenuHoldsTheLevelStillAndClosingItGoesOnAsIfNeverOpened) {
  constexpr int kInto = 8;  // frames into the turn: gems bursting and falling
  SwapIntoABurst();
  hb.Frames(kInto);
  int plainFrames = 0;
  ASSERT_TRUE(hb.RunUntil(
      [&] {
        ++plainFrames;
        return gm()->inputStat == IN_STAT::READY && !gm()->IsRoutineRunning("DealBurstRoutine") &&
               gm()->gravity.mArrangeHash.empty();
      },
      900));
  hb.Frames(60);  // the gauge drains and the combo ends
  const std::string plain = Level();
  ASSERT_GT(gm()->counters.statScore, 0) << "the swap made no burst";

  SwapIntoABurst();
  hb.Frames(kInto);
  ASSERT_NE(gm()->inputStat, IN_STAT::READY) << "the pause should fall inside the turn";
  ASSERT_FALSE(gm()->gravity.mArrangeHash.empty()) << "gems should be falling";
  hb.input().PressMenu();
  hb.Frame();
  ASSERT_TRUE(gm()->uxMenu);
  const std::string paused = Level();
  for (int f = 0; f < 90; ++f) {
    hb.Frame();
    ASSERT_EQ(Level(), paused) << "the level moved behind the menu, frame " << f;
  }
  EXPECT_FLOAT_EQ(MenuX(), 0) << "the menu slid in while the level stood";

  // Closed by its button, with a click that the menu's reader must take.
  hb.input().Press(rt.camera.WorldToScreenPoint(rt.Find("UIMenuCancel")->position()));
  hb.input().Release();
  hb.Frames(2);
  ASSERT_FALSE(gm()->uxMenu);
  int pausedFrames = 0;
  ASSERT_TRUE(hb.RunUntil(
      [&] {
        ++pausedFrames;
        return gm()->inputStat == IN_STAT::READY && !gm()->IsRoutineRunning("DealBurstRoutine") &&
               gm()->gravity.mArrangeHash.empty();
      },
      900));
  hb.Frames(60);
  EXPECT_EQ(Level(), plain);
  // The release frame did the rest of the frame the menu opened in, so the
  // turn ends one frame after it sooner than the plain run counted.
  EXPECT_EQ(pausedFrames, plainFrames - 1);
}

// A finger and the keys reach the board through the touch path and the
// key cursor, which the menu's panel in front of the board does not stop.
TEST_F(LevelPause, TheBoardTakesNoFingerNorKeyWhileTheMenuIsOpen) {
  OpenLevel(1, 11);
  DrawBoard(kBurstBoard);
  // A first tap takes the level-ready banner away and opens input.
  hb.input().Press(ScreenOfCell(0, 6));
  hb.input().Release();
  hb.Frames(3);
  ASSERT_EQ(gm()->inputStat, IN_STAT::READY);
  hb.input().PressMenu();
  hb.Frames(4);
  ASSERT_TRUE(gm()->uxMenu);
  const std::string before = Level();
  const Vec2 from = ScreenOfCell(2, 0);
  hb.input().TouchBegin(0, from);
  for (int i = 1; i <= 3; ++i) hb.input().TouchMove(0, {from.x, from.y + 20.0f * i});
  hb.input().TouchEnd(0);
  for (Key k : {Key::Space, Key::Up, Key::Space}) hb.input().PressKey(k);
  hb.Frames(30 * 8);
  EXPECT_EQ(Level(), before);
  EXPECT_EQ(gm()->counters.moves, 0);

  hb.input().Press(rt.camera.WorldToScreenPoint(rt.Find("UIMenuCancel")->position()));
  hb.input().Release();
  hb.Frames(5);
  ASSERT_FALSE(gm()->uxMenu);
}

}  // namespace
}  // namespace gf::test
