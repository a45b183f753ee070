#include "play/hint_action.h"

#include <gtest/gtest.h>

#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "play/bot.h"
#include "store/conf_manager.h"
#include "support/game_fixture.h"

namespace gf::test {
namespace {

// Bursting swaps: (1, 1) with (2, 1) makes two columns of three, the 1 at
// (2, 0) up makes a row of three.
constexpr std::array<const char*, 7> kOneBurst = {
    "341234", "123412", "341234", "123412", "341234", "114412", "341234",
};

class HintTest : public GameFixture {
 protected:
  void SetUp() override {
    OpenLevel(1);
    // The level-ready banner goes with the first touch; take it away so
    // that input is open as after any turn.
    gm()->CheckLevelStatus();
    DrawBoard(kOneBurst);
  }
  HintAction* hint() { return rt.Find("GameDirector")->GetComponent<HintAction>(); }
  float SizeOf(int x, int y) {
    return gm()->board.GetGem(x, y)->GetComponent<GemAction>()->sprt->size.x;
  }
};

TEST_F(HintTest, FiveSecondsWithoutATouchPulseTheBotsSwapUntilTheNextTouch) {
  const std::optional<BotMove> move = PickBotMove(gm()->board);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->burstCells, 6);
  const float rest = SizeOf(move->x, move->y);
  hb.Seconds(4.8);
  EXPECT_FALSE(hint()->showing);
  hb.Seconds(0.4);
  ASSERT_TRUE(hint()->showing);
  const std::array<Object*, 2> gems = hint()->HintGems();
  EXPECT_EQ(gems[0], gm()->board.GetGem(move->x, move->y));
  EXPECT_EQ(gems[1], gm()->board.GetGem(TargetX(*move), TargetY(*move)));
  // The picture beats; nothing else of the gem moves.
  float least = rest, most = rest;
  const Vec3 at = gems[0]->localPosition, scale = gems[0]->localScale;
  for (int i = 0; i < 40; ++i) {
    hb.Frame();
    least = std::min(least, SizeOf(move->x, move->y));
    most = std::max(most, SizeOf(move->x, move->y));
  }
  EXPECT_LT(least, rest * 0.95f);
  EXPECT_GT(most, rest * 1.05f);
  EXPECT_EQ(gems[0]->localPosition, at);
  EXPECT_EQ(gems[0]->localScale, scale);
  EXPECT_EQ(SizeOf(0, 0), rest);

  // A touch anywhere on the board ends it, and puts the picture back.
  hb.input().Press(ScreenOfCell(5, 6));
  hb.Frame();
  EXPECT_FALSE(hint()->showing);
  EXPECT_EQ(SizeOf(move->x, move->y), rest);
  hb.input().Release();
  ASSERT_TRUE(SettleTurn());
  // And the time starts again from the touch.
  hb.Seconds(4);
  EXPECT_FALSE(hint()->showing);
  hb.Seconds(1.2);
  EXPECT_TRUE(hint()->showing);
}

TEST_F(HintTest, ABoardWithoutABurstingSwapShowsNothing) {
  DrawBoard(kQuietBoard);
  ASSERT_EQ(PickBotMove(gm()->board)->burstCells, 0);
  hb.Seconds(12);
  EXPECT_FALSE(hint()->showing);
}

// Two runs of one level from one seed, one with hints shown and one with
// them off, end in the same game.
TEST_F(HintTest, AHintChangesNothingOfTheGame) {
  hb.Seconds(6);
  ASSERT_TRUE(hint()->showing);
  Drag(2, 0, 0, 60);
  ASSERT_TRUE(SettleTurn());
  const std::string withHint = Kinds();
  const int score = gm()->counters.statScore;
  EXPECT_GT(score, 0);

  MemoryPrefStore other;
  ConfManager::SetHint(false);
  SetPrefs(&other);
  Runtime rt2;
  HeadlessBackend hb2{rt2};
  Rng().Seed(7);
  RegisterGameScene(rt2);
  ASSERT_TRUE(rt2.LoadScreenNow("GameScene"));
  auto gm2 = [&] { return rt2.Find("GameDirector")->GetComponent<GameManager>(); };
  ASSERT_TRUE(hb2.RunUntil([&] { return gm2()->animStat == ANIM_STAT::LVLREADY; }, 900));
  hb2.Frame();
  ASSERT_FALSE(rt2.Find("GameDirector")->GetComponent<HintAction>()->hintOn);
  gm2()->CheckLevelStatus();
  // The same board and the same idle time, then the same swap.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 7; ++y) {
      Object* gem = gm2()->board.GetGem(x, y);
      SendMessage(gem, kSetKind, static_cast<E_ColorType>(kOneBurst[6 - y][x] - '0'));
      gm2()->board.SetGem(x, y, gem);
    }
  hb2.Seconds(6);
  const Vec2 from = rt2.camera.WorldToScreenPoint(Board::IdxToPos(2, 0, 0));
  hb2.input().Press(from);
  hb2.Frame();
  for (int i = 1; i <= 3; ++i) {
    hb2.input().MoveTo({from.x, from.y + 20.0f * static_cast<float>(i)});
    hb2.Frame();
  }
  hb2.input().Release();
  hb2.Frame();
  ASSERT_TRUE(hb2.RunUntil(
      [&] {
        return gm2()->inputStat == IN_STAT::READY && gm2()->gravity.mArrangeHash.empty() &&
               !gm2()->IsRoutineRunning("DealBurstRoutine");
      },
      900));
  std::string kinds;
  for (int y = 6; y >= 0; --y) {
    for (int x = 0; x < 6; ++x)
      kinds += std::to_string(static_cast<int>(gm2()->board.GetGemKind(x, y)));
    if (y) kinds += '/';
  }
  EXPECT_EQ(kinds, withHint);
  EXPECT_EQ(gm2()->counters.statScore, score);
  SetPrefs(&prefs);
}

TEST_F(HintTest, ThePauseMenuSwitchTurnsHintsOffAndStoresIt) {
  EXPECT_TRUE(hint()->hintOn);
  hb.input().PressMenu();
  hb.Seconds(1);
  ASSERT_TRUE(gm()->uxMenu);
  Object* label = rt.Find("UIHintBtnLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<TextRenderer>()->text, "HINTS ON");
  const Vec2 at = rt.camera.WorldToScreenPoint(rt.Find("UIHintBtn")->position());
  hb.input().Press(at);
  hb.input().Release();
  hb.Frames(3);
  EXPECT_FALSE(hint()->hintOn);
  EXPECT_FALSE(CurrentSettings().hints);
  EXPECT_EQ(label->GetComponent<TextRenderer>()->text, "HINTS OFF");
  hb.input().PressMenu();
  hb.Seconds(8);
  EXPECT_FALSE(gm()->uxMenu);
  EXPECT_FALSE(hint()->showing);
}

}  // namespace
}  // namespace gf::test
