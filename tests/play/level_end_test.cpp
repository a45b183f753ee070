#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "board/essence_action.h"
#include "platform/collider.h"
#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/text_renderer.h"
#include "store/conf_manager.h"
#include "store/sqlite_pref_store.h"
#include "support/game_fixture.h"

namespace gf::test {
namespace {

class LevelEnd : public GameFixture {
 protected:
  int EssencesOnBoard() {
    int n = 0;
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 7; ++y)
        n += EssenceAction::EsncKindOf(gm()->board.GetGem(x, y)) != EN_ESNC::NONE;
    return n;
  }
  std::string TextOf(const char* name) {
    Object* o = rt.Find(name);
    auto* t = o ? o->GetComponent<TextRenderer>() : nullptr;
    return t ? t->text : "";
  }
  bool NextButtonTouchable() {
    for (const auto& c : rt.Find("UIRNextBtn")->components())
      if (auto* col = dynamic_cast<Collider*>(c.get())) return col->enabled;
    return false;
  }
  // Ends the level as the settle loop would once the board is at rest.
  void FinishNow() {
    ASSERT_TRUE(gm()->CheckFinish());
    gm()->StartRoutine("LevelEndRoutine");
    ASSERT_EQ(gm()->inputStat, IN_STAT::END);
    // The result panel's arrival opens its buttons.
    ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 3000));
  }
};

TEST_F(LevelEnd, AWinTurnsMovesAndEssencesIntoPointsRatesAndGivesAFirstClearHeart) {
  OpenLevel(1);
  gm()->supply.AttachEssence(0, 0, EN_ESNC::SPLASH_SQR);
  gm()->supply.AttachEssence(5, 6, EN_ESNC::SPLASH_SQR);
  const int essences = EssencesOnBoard();
  ASSERT_GE(essences, 2);
  gm()->counters.statVitalPoint = 0;
  gm()->counters.moveRemains = 3;
  gm()->counters.statScore = 100;
  FinishNow();

  const int score = 100 + 3 * 5000 + essences * 1000;
  EXPECT_EQ(gm()->counters.statScore, score);
  EXPECT_EQ(EssencesOnBoard(), 0);
  EXPECT_EQ(MapRecords::GetLevelScore(1), score);
  EXPECT_EQ(MapRecords::GetLevelBattery(1), 3);
  EXPECT_EQ(MapRecords::openLevel, 2);
  EXPECT_EQ(ConfManager::GetHeart(), 1);
  EXPECT_EQ(TextOf("UILabelResult"), "SUCCESS!");
  EXPECT_EQ(TextOf("UIRScoreValue"), std::to_string(score));
  EXPECT_EQ(TextOf("UIRBestValue"), std::to_string(score));
  EXPECT_TRUE(NextButtonTouchable());
}

TEST_F(LevelEnd, TheWholeResultIsStoredTheMomentTheLevelIsWonBeforeTheCelebration) {
  const int errorsBefore = Log::ErrorCount();
  OpenLevel(2);
  gm()->supply.AttachEssence(2, 3, EN_ESNC::SPLASH_SQR);
  const int essences = EssencesOnBoard();
  gm()->counters.statVitalPoint = 0;
  gm()->counters.moveRemains = 4;
  gm()->counters.statScore = 700;
  MapRecords::openLevel = 2;
  prefs.SetInt("Cnt2", 3);
  ASSERT_TRUE(gm()->CheckFinish());
  // Not one frame of fireworks or bonus count yet: a kill or a closed
  // window now keeps the whole result.
  const int score = 700 + 4 * 5000 + essences * 1000;
  const std::map<std::string, int> stored = {{"Scr2", score}, {"Btr2", 4}, {"Cnt2", 0},
                                             {"openLevel", 3}, {"lastLevel", 2}, {"StatHeart", 1}};
  for (const auto& [key, value] : stored) EXPECT_EQ(prefs.GetInt(key, -1), value) << key;

  // The celebration then shows what was stored and stores nothing more.
  gm()->StartRoutine("LevelEndRoutine");
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 3000));
  EXPECT_EQ(gm()->counters.statScore, score);
  EXPECT_EQ(TextOf("UIRBestValue"), std::to_string(score));
  for (const auto& [key, value] : stored) EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
  EXPECT_EQ(Log::ErrorCount(), errorsBefore);
}

TEST_F(LevelEnd, TheResultPanelShowsTheBestThatIsOnDiskNotOneThatCouldNotBeSaved) {
  OpenLevel(2);
  // A store that cannot save (its file is a FIFO): the result is kept in
  // memory only, and the panel's best is what the disk holds.
  char tmpl[] = "/tmp/gemfall-panel-XXXXXX";
  const std::string folder = mkdtemp(tmpl);
  ASSERT_EQ(mkfifo((folder + "/prefs.sqlite3").c_str(), 0600), 0);
  Log::SetEnabled(false);
  SqlitePrefStore unsaved(folder);
  Log::SetEnabled(true);
  ASSERT_FALSE(unsaved.Persistent());
  SetPrefs(&unsaved);
  gm()->counters.statVitalPoint = 0;
  gm()->counters.moveRemains = 0;
  gm()->counters.statScore = 900;
  ASSERT_TRUE(gm()->CheckFinish());
  // With the points for the essences left on the board.
  const int score = unsaved.GetInt("Scr2", 0);
  EXPECT_GE(score, 900) << "the game plays on with its result";
  gm()->StartRoutine("LevelEndRoutine");
  ASSERT_TRUE(hb.RunUntil([&] { return gm()->inputStat == IN_STAT::READY; }, 3000));
  EXPECT_EQ(TextOf("UIRScoreValue"), std::to_string(score));
  EXPECT_EQ(TextOf("UIRBestValue"), "0");
  SetPrefs(&prefs);
  PlayerNotice::Reset();
  std::filesystem::remove_all(folder);
}

TEST_F(LevelEnd, ALevelClearedBeforeGivesNoHeartAndKeepsTheBetterRecord) {
  prefs.SetInt("Scr1", 99999);
  prefs.SetInt("Btr1", 5);
  OpenLevel(1);
  gm()->counters.statVitalPoint = 0;
  gm()->counters.moveRemains = 0;  // won on the last move: rating 0
  FinishNow();
  EXPECT_EQ(ConfManager::GetHeart(), 0);
  EXPECT_EQ(MapRecords::GetLevelScore(1), 99999);
  EXPECT_EQ(MapRecords::GetLevelBattery(1), 5);
  EXPECT_EQ(TextOf("UIRBestValue"), "99999");
}

TEST_F(LevelEnd, ALossOffersARevivePaidWithAHeartThatGivesSevenMoves) {
  prefs.SetInt("StatHeart", 1);
  OpenLevel(1);
  gm()->counters.moveRemains = 0;
  FinishNow();
  EXPECT_EQ(gm()->animStat, ANIM_STAT::LVLFAIL);
  EXPECT_EQ(TextOf("UILabelResult"), "FAILURE!");
  EXPECT_EQ(MapRecords::GetLevelTryCount(1), 1);
  ASSERT_TRUE(NextButtonTouchable());

  SendMessage(rt.Find("GameDirector"), "OnNextGame");
  EXPECT_EQ(gm()->animStat, ANIM_STAT::READY);
  EXPECT_EQ(gm()->counters.moveRemains, 7);
  EXPECT_EQ(gm()->rebirth, 1);
  EXPECT_EQ(ConfManager::GetHeart(), 0);

  // Out of hearts, the next loss offers nothing, and says why.
  gm()->counters.moveRemains = 0;
  FinishNow();
  EXPECT_FALSE(NextButtonTouchable());
  EXPECT_EQ(TextOf("UIRNextCaption"), "Needs a heart");
  EXPECT_EQ(MapRecords::GetLevelTryCount(1), 2);
}

TEST_F(LevelEnd, RevivesGiveSevenFiveThreeMovesAndAFourthIsRefused) {
  prefs.SetInt("StatHeart", 9);
  OpenLevel(1);
  for (int moves : {7, 5, 3}) {
    gm()->counters.moveRemains = 0;
    FinishNow();
    ASSERT_TRUE(NextButtonTouchable());
    // The heart says what it gives.
    EXPECT_EQ(TextOf("UIRNextCaption"), "+" + std::to_string(moves) + " moves");
    SendMessage(rt.Find("GameDirector"), "OnNextGame");
    EXPECT_EQ(gm()->counters.moveRemains, moves);
  }
  EXPECT_EQ(ConfManager::GetHeart(), 6);
  gm()->counters.moveRemains = 0;
  FinishNow();
  EXPECT_FALSE(NextButtonTouchable());
  EXPECT_EQ(TextOf("UIRNextCaption"), "");
  SendMessage(rt.Find("GameDirector"), "OnNextGame");  // refused even if pressed
  EXPECT_EQ(gm()->rebirth, 3);
  EXPECT_EQ(gm()->counters.moveRemains, 0);
  EXPECT_EQ(ConfManager::GetHeart(), 6);
}

TEST_F(LevelEnd, NextAfterTheLastLevelReplaysIt) {
  OpenLevel(150);
  gm()->counters.statVitalPoint = 0;
  FinishNow();
  SendMessage(rt.Find("GameDirector"), "OnNextGame");
  hb.Frame();  // the screen reloads at the end of the frame
  ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->objReady; }, 900));
  EXPECT_EQ(GameStatics::lvlNo, 150);
}

TEST_F(LevelEnd, ARetryCountsAsAFailedTryOnlyPastFortyPercentOfTheMoves) {
  struct Case {
    int movesLeft;  // of level 1's 13
    int tries;
  };
  for (const Case c : {Case{13, 0}, Case{8, 0}, Case{7, 1}, Case{0, 1}}) {
    prefs.DeleteKey("Cnt1");
    OpenLevel(1);
    gm()->counters.moveRemains = c.movesLeft;
    SendMessage(rt.Find("GameDirector"), "OnRestore");
    EXPECT_EQ(MapRecords::GetLevelTryCount(1), c.tries) << c.movesLeft << " moves left";
    EXPECT_EQ(rt.pendingScreen(), "GameScene");
  }
}

TEST_F(LevelEnd, TheTutorialStoresNothingAndLeadsOnToLevelOne) {
  prefs.SetInt("lastLevel", 4);
  OpenLevel(-1);
  gm()->counters.statVitalPoint = 0;
  gm()->counters.moveRemains = 2;
  FinishNow();
  EXPECT_EQ(gm()->animStat, ANIM_STAT::LVLSUCCESS);
  EXPECT_FALSE(prefs.HasKey("Scr-1"));
  EXPECT_FALSE(prefs.HasKey("Btr-1"));
  EXPECT_EQ(ConfManager::GetHeart(), 0);
  EXPECT_EQ(prefs.GetInt("lastLevel", 0), 4);
  // Its result panel shows the run as its own best, not a stored 0.
  EXPECT_NE(TextOf("UIRScoreValue"), "0");
  EXPECT_EQ(TextOf("UIRBestValue"), TextOf("UIRScoreValue"));
  SendMessage(rt.Find("GameDirector"), "OnNextGame");
  EXPECT_EQ(rt.pendingScreen(), "GameScene");
  hb.Frame();  // the screen reloads at the end of the frame, given level 1
  EXPECT_EQ(GameStatics::lvlNo, 1);
}

}  // namespace
}  // namespace gf::test
