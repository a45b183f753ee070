// The whole loop a player makes, headless and through the real input path:
// title → map → level 1 → a win by greedy swaps → back to the map, which
// then shows the level's score and battery and the next level open.

#include <gtest/gtest.h>

#include <string>

#include "app/screen_registry.h"
#include "app/tap_point.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"
#include "play/bot.h"
#include "play/game_manager.h"
#include "screens/level_btn_action.h"
#include "store/map_records.h"

namespace gf {
namespace {

class FullLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPrefs(&prefs);
    Rng().Seed(7);
    RegisterScreens(rt);
    ASSERT_TRUE(rt.LoadScreenNow(StartScreen()));
    hb.Seconds(1);
  }
  void TearDown() override { SetPrefs(nullptr); }

  void Tap(const char* name) {
    std::string why;
    const std::optional<Vec2> at = TapPoint(rt, name, &why);
    ASSERT_TRUE(at) << why;
    hb.input().Press(*at);
    hb.Frame();
    hb.input().Release();
    hb.Frames(2);
  }
  GameManager* gm() {
    Object* d = rt.Find("GameDirector");
    return d ? d->GetComponent<GameManager>() : nullptr;
  }
  // Swaps the greedy bot's choice with a press, a drag and a release.
  void Swap(const BotMove& m) {
    const Vec3 centre = Board::IdxToPos(m.x, m.y, 0);
    const Vec3 to = Board::IdxToPos(TargetX(m), TargetY(m), 0);
    hb.input().Press(rt.camera.WorldToScreenPoint(centre));
    hb.Frame();
    hb.input().MoveTo(rt.camera.WorldToScreenPoint(to));
    hb.Frame();
    hb.input().Release();
    hb.Frame();
  }
  std::vector<std::string> ButtonTexts(const char* name) {
    std::vector<std::string> texts;
    for (TextRenderer* t : rt.Find(name)->GetComponent<LevelBtnAction>()->tmeshs)
      texts.push_back(t->text);
    return texts;
  }

  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend hb{rt};
};

TEST_F(FullLoop, TitleMapLevelOneWonAndBackToTheMap) {
  ASSERT_EQ(rt.screenName(), "TitleScene");
  Tap("BtnScenario");
  hb.Seconds(1);
  ASSERT_EQ(rt.screenName(), "MapScene");
  EXPECT_EQ(ButtonTexts("LevelBtn2").front(), "Locked");
  Tap("LevelBtn1");
  hb.Frames(2);
  ASSERT_EQ(rt.screenName(), "GameScene");
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->animStat == ANIM_STAT::LVLREADY; }, 900));

  // Greedy swaps until the level is over.
  for (int turn = 0; turn < 40 && gm()->inputStat != IN_STAT::END; ++turn) {
    ASSERT_TRUE(hb.RunUntil(
        [&] { return gm()->inputStat == IN_STAT::READY || gm()->inputStat == IN_STAT::END; }, 900));
    if (gm()->inputStat == IN_STAT::END) break;
    const std::optional<BotMove> move = PickBotMove(gm()->board);
    ASSERT_TRUE(move);
    Swap(*move);
    hb.Frames(2);
  }
  ASSERT_EQ(gm()->animStat, ANIM_STAT::LVLSUCCESS);
  // The result panel arrives; its exit button leads back to the map.
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 3000));
  const int score = gm()->counters.statScore;
  Tap("UIRExitBtn");
  hb.Seconds(1);
  ASSERT_EQ(rt.screenName(), "MapScene");

  EXPECT_EQ(MapRecords::GetLevelScore(1), score);
  EXPECT_GT(MapRecords::GetLevelBattery(1), 0);
  EXPECT_EQ(MapRecords::openLevel, 2);
  EXPECT_EQ(ButtonTexts("LevelBtn1").front(), std::to_string(score));
  EXPECT_NE(ButtonTexts("LevelBtn2").front(), "Locked");
  EXPECT_EQ(ButtonTexts("LevelBtn3").front(), "Locked");
}

}  // namespace
}  // namespace gf
