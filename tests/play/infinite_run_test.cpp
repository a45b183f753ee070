/*
 * Plays endless runs on the whole game screen: opening, closing the pop-up, climbing a stage,
 * ending, retrying and leaving. OpenRun sets the static mode, loads the screen and waits until
 * input is open; the tests then mix real touches with messages to the director and counters set by
 * hand, which saves playing dozens of moves. The results are read from the game manager, the named
 * UI objects and the stored records.
 */
#include <gtest/gtest.h>

#include "board/ut.h"
#include "platform/collider.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "screens/game_scene_parts.h"
#include "screens/gauge_bar_action.h"
#include "support/game_fixture.h"

namespace gf::test {
namespace {

// An endless run on the real game screen, as the title starts one.
class InfiniteRun : public GameFixture {
 protected:
  // infiniteMode is static and would turn the next test's level into an endless run.
  void TearDown() override {
    GameStatics::infiniteMode = false;
    GameFixture::TearDown();
  }
  void OpenRun(uint64_t seed = 7) {
    SetPrefs(&prefs);
    Rng().Seed(seed);
    // A run must ignore this and open at stage 1, which the first test checks.
    GameStatics::lvlNo = 37;  // whatever was played last
    GameStatics::infiniteMode = true;
    RegisterGameScene(rt);
    ASSERT_TRUE(rt.LoadScreenNow("GameScene"));
    // Ready input is the sign that the board has been made; before that the pop-up can't be
    // closed.
    ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->inputStat == IN_STAT::READY; }, 900));
  }
  // The player taps the marathon pop-up away.
  void ClosePopup() {
    // A failed ASSERT in a helper leaves the helper, not the test, so a pop-up that stays is
    // reported here while the test goes on.
    Tap(ScreenOf("PopupMarathon"));
    ASSERT_EQ(rt.Find("PopupMarathon"), nullptr);
  }
  void Tap(Vec2 at) {
    hb.input().Press(at);
    hb.input().Release();
    hb.Frames(3);
  }
  Vec2 ScreenOf(const char* name) {
    Object* o = rt.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? rt.camera.WorldToScreenPoint(o->position()) : Vec2{};
  }
  // Gives an empty string when the object or its text is missing, so a comparison fails with a
  // message instead of crashing on a null pointer.
  std::string TextOf(const char* name) {
    Object* o = rt.Find(name);
    auto* t = o ? o->GetComponent<TextRenderer>() : nullptr;
    return t ? t->text : "";
  }
  std::string BannerText() {
    Object* banner = gm()->endingObj.Get();
    auto* t = banner ? banner->GetComponentInChildren<TextRenderer>() : nullptr;
    return t ? t->text : "";
  }
  SpriteRenderer* Background() { return rt.Find("background")->GetComponent<SpriteRenderer>(); }
};

TEST_F(InfiniteRun, OpensAtStageOneOnADaySkyWithFourColoursTheBestScoreAndAPopupToClose) {
  // The best run is stored like a level's score, under the number of MapRecords::kInfiniteLevel,
  // which is the largest 32-bit int. The goal text must show it.
  prefs.SetInt("Scr2147483647", 12345);
  OpenRun();
  EXPECT_EQ(gm()->lvlNo, 1);
  EXPECT_EQ(gm()->supply.levelGemKind, 4);
  EXPECT_EQ(gm()->board.eSize, 168);
  EXPECT_EQ(Background()->picture, "SkyDay");
  EXPECT_EQ(Background()->color, UT::clBgStep1);
  EXPECT_EQ(TextOf("UILabelName"), "    : 1");
  EXPECT_EQ(TextOf("UIValueVital"), "12345");
  EXPECT_EQ(TextOf("UIValueMove"), "0");
  EXPECT_FALSE(rt.Find("UIHeart")->ActiveInHierarchy());
  ASSERT_NE(rt.Find("PopupMarathon"), nullptr);

  ClosePopup();
  EXPECT_TRUE(gm()->introObject) << "the level-ready banner follows the pop-up";
}

// Does without OpenRun, which would wait until the board is ready. After two frames it isn't, and
// the closing message has to be ignored.
TEST_F(InfiniteRun, ThePopupStaysWhileTheBoardIsBeingMade) {
  SetPrefs(&prefs);
  GameStatics::infiniteMode = true;
  RegisterGameScene(rt);
  ASSERT_TRUE(rt.LoadScreenNow("GameScene"));
  hb.Frames(2);
  SendMessage(rt.Find("GameDirector"), "OnCloseMarathonStart");
  EXPECT_NE(rt.Find("PopupMarathon"), nullptr);
}

TEST_F(InfiniteRun, TheTwentiethMoveWithoutABurstClimbsAStageWithItsLookLabelAndSlowerGauge) {
  OpenRun();
  ClosePopup();
  DrawBoard(kQuietBoard);
  // Stands in for 19 played moves; the drag below is the twentieth. The quiet board keeps bursts
  // out of it, so the climb must come from the move alone.
  gm()->counters.moves = 19;
  Drag(0, 0, 60, 0);
  ASSERT_TRUE(SettleTurn());
  EXPECT_EQ(gm()->counters.moves, 20);
  EXPECT_EQ(gm()->lvlNo, 2);
  EXPECT_EQ(gm()->counters.moveRemains, 999) << "moves never run out";
  EXPECT_EQ(TextOf("UILabelName"), "      : 2");
  EXPECT_EQ(TextOf("UIValueMove"), "20");
  EXPECT_EQ(Background()->picture, "SkyNight");
  EXPECT_EQ(Background()->color, UT::clBgStep2);
  // The stage lengthens the endless layout's drain time, not the gauge's default.
  EXPECT_FLOAT_EQ(rt.Find("ComboGauge")->GetComponent<GaugeBarAction>()->restoreTime,
                  game_scene::kEndlessComboTime + 0.08f);
  // Stage 1 starts at 330 and each stage takes off 10.
  EXPECT_EQ(gm()->counters.statVitalPoint, 320);

  // The same move count again (the next swap of two equal gems) climbs nothing.
  gm()->UpdateInfiniteStat();
  EXPECT_EQ(gm()->lvlNo, 2);
}

// A record has to beat the stored score: with 5000 stored, 5000 and 4999 both fail and 5001 is
// written. A failed run leaves the store as it was.
TEST_F(InfiniteRun, AnEndedRunStoresOnlyAHigherScoreAndNamesTheOutcome) {
  struct Case {
    int score;
    bool record;
    const char* banner;
    const char* title;
  };
  for (const Case c :
       {Case{5000, false, "RACE OVER!", "FAILURE!"}, Case{4999, false, "RACE OVER!", "FAILURE!"},
        Case{5001, true, "NEW RECORD!", "SUCCESS!"}}) {
    // Put back for each case, so that no case depends on what the one before stored.
    prefs.SetInt("Scr2147483647", 5000);
    OpenRun();
    ClosePopup();
    gm()->counters.statScore = c.score;
    gm()->counters.comboCount = 3;
    // Ends the run at once, without waiting for the combo gauge to drain.
    SendMessage(rt.Find("GameDirector"), "OnEndCombo");
    EXPECT_EQ(gm()->animStat, c.record ? ANIM_STAT::LVLSUCCESS : ANIM_STAT::LVLFAIL) << c.score;
    EXPECT_EQ(gm()->counters.comboCount, 0);
    EXPECT_EQ(MapRecords::GetLevelScore(MapRecords::kInfiniteLevel), c.record ? c.score : 5000);
    ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 600)) << c.score;
    EXPECT_EQ(BannerText(), c.banner) << c.score;
    EXPECT_EQ(TextOf("UILabelResult"), c.title) << c.score;
    EXPECT_EQ(TextOf("UIRBestValue"), c.record ? std::to_string(c.score) : "5000");
    // No revive and no next level in a run.
    Object* next = rt.Find("UIRNextBtn");
    EXPECT_EQ(next->GetComponent<SpriteRenderer>()->color, UT::clDarkGray) << c.score;
    EXPECT_FALSE(next->GetComponent<Collider>()->enabled) << c.score;
    // The run ended at stage 1, but a stage number is not a level number: level 1 must not be
    // charged with a try.
    EXPECT_EQ(MapRecords::GetLevelTryCount(1), 0);
    // A cascade settling after the end climbs no stage.
    gm()->counters.moves = 20;
    gm()->UpdateInfiniteStat();
    EXPECT_EQ(gm()->lvlNo, 1);
  }
}

TEST_F(InfiniteRun, RetryStartsAFreshRunAtStageOneAndExitGoesToTheTitle) {
  OpenRun();
  ClosePopup();
  // A step climbs one stage at a time; moves that ran ahead are caught up
  // by the next calls at the same count, and then no further.
  gm()->counters.moves = 40;
  gm()->UpdateInfiniteStat();
  ASSERT_EQ(gm()->lvlNo, 2);
  gm()->UpdateInfiniteStat();
  gm()->UpdateInfiniteStat();
  ASSERT_EQ(gm()->lvlNo, 3);

  SendMessage(rt.Find("GameDirector"), "OnRestore");
  hb.Frame();  // the screen reloads at the end of the frame
  ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->inputStat == IN_STAT::READY; }, 900));
  // The mode is static and survives the reload, so the new screen is again a run, with its stage
  // and moves back at the start and the pop-up open.
  EXPECT_EQ(gm()->lvlNo, 1);
  EXPECT_EQ(gm()->counters.moves, 0);
  EXPECT_NE(rt.Find("PopupMarathon"), nullptr);

  SendMessage(rt.Find("GameDirector"), "OnExit");
  // Checks the request to change screens; no frame is run, so the title itself is not loaded.
  EXPECT_EQ(rt.pendingScreen(), "TitleScene");
}

}  // namespace
}  // namespace gf::test
