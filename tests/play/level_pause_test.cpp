#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/game_fixture.h"
#include "play/game_manager.h"
#include "play/hint_action.h"
#include "play/settings_action.h"
#include "platform/text_renderer.h"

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

  // Where the point labels in view stand and how opaque they are.
  std::string Labels() {
    std::ostringstream out;
    for (const auto& root : rt.roots())
      if (root->name() == "PointAnim" && root->position().x > 0)
        out << root->position().x << "," << root->position().y << ","
            << root->GetComponent<TextRenderer>()->color.a << " ";
    return out.str();
  }
  void Tap(const char* name) {
    hb.input().Press(rt.camera.WorldToScreenPoint(rt.Find(name)->position()));
    hb.input().Release();
    hb.Frames(3);
  }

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

// Opened the moment the burst's turn is over, in an endless run: the gauge
// that would end the run stands, no result comes, the point labels hang
// where they were, and the hint's five seconds do not run either.
TEST_F(LevelPause, AnEndlessRunStandsBehindTheMenuRightAfterABurst) {
  SetPrefs(&prefs);
  InstallSettings({});
  Rng().Seed(11);
  GameStatics::infiniteMode = true;
  RegisterGameScene(rt);
  ASSERT_TRUE(rt.LoadScreenNow("GameScene"));
  ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->inputStat == IN_STAT::READY; }, 900));
  hb.input().Press(rt.camera.WorldToScreenPoint(rt.Find("PopupMarathon")->position()));
  hb.input().Release();
  hb.Frames(3);
  DrawBoard(kBurstBoard);
  Drag(2, 0, 0, 60);
  ASSERT_TRUE(SettleTurn());
  ASSERT_GT(gm()->counters.comboCount, 0);
  hb.input().PressMenu();
  hb.Frame();
  ASSERT_TRUE(gm()->uxMenu);
  const std::string level = Level(), labels = Labels();
  ASSERT_FALSE(labels.empty()) << "the burst's labels should still be rising";
  hb.Seconds(12);
  EXPECT_EQ(Level(), level);
  EXPECT_EQ(Labels(), labels);
  EXPECT_EQ(gm()->endingObj.Get(), nullptr) << "the run ended behind the menu";
  EXPECT_TRUE(gm()->uxMenu) << "the level end closed the menu";
  auto* hint = rt.Find("GameDirector")->GetComponent<HintAction>();
  EXPECT_FALSE(hint->showing) << "the hint counted the paused time";

  hb.input().PressMenu();
  // Resumed, the gauge runs out and the run ends as it would have.
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->endingObj.Get() != nullptr; }, 30 * 10));
  GameStatics::infiniteMode = false;
}

// The settings, opened from the pause menu, keep the level held while they
// are up and after they close, until the menu closes.
TEST_F(LevelPause, TheSettingsOverTheMenuKeepTheLevelStill) {
  SwapIntoABurst();
  hb.Frames(8);
  hb.input().PressMenu();
  hb.Frames(4);
  const std::string paused = Level();
  Tap("UISettingsBtn");
  ASSERT_TRUE(SettingsAction::Of(rt)->shown());
  hb.Seconds(3);
  EXPECT_EQ(Level(), paused);
  Tap(SettingsAction::kDone);
  ASSERT_FALSE(SettingsAction::Of(rt)->shown());
  hb.Seconds(1);
  EXPECT_EQ(Level(), paused);
  EXPECT_TRUE(gm()->uxMenu);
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
