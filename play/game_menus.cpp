// What the game screen's buttons ask of the director: revive, next level,
// retry, exit, the pause menu, help, sound, the marathon pop-up, and the
// reactions to adverts and rewards.

#include <string>

#include "levels/level_dispatch.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"
#include "play/game_choice.h"
#include "play/game_manager.h"
#include "play/level_pause.h"
#include "play/puzzle_input.h"
#include "play/settings_action.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

namespace gf {
namespace {

struct ReviveStep {
  int moves;
  float sizeScale;
  std::vector<Vec2> hearts;  // pick-up effects, offsets from the UI centre
};

const ReviveStep& ReviveFor(int revivesBefore) {
  static const ReviveStep steps[3] = {
      {7, 1.0f, {{0, 0}, {-2, -1.5f}, {2, -1.5f}, {-2, 1.5f}, {2, 1.5f}, {0, -3}, {0, 3}}},
      {5, 1.2f, {{0, 0}, {-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}}},
      {3, 1.4f, {{0, 0}, {0, -2}, {0, 2}}},
  };
  return steps[revivesBefore < 0 ? 0 : revivesBefore > 2 ? 2 : revivesBefore];
}

}  // namespace

int GameManager::ReviveMoves(int revivesBefore) {
  return ReviveFor(revivesBefore).moves;
}

void GameManager::OnNextGame() {
  if (animStat == ANIM_STAT::LVLFAIL)
    Revive();
  else
    OnLoadNLevel();
}

void GameManager::Revive() {
  if (infiniteMode || rebirth > 2) return;
  auto& rt = runtime();
  if (hud.audio.audFail) hud.audio.audFail->Stop();
  hud.audio.PlayRebirth();
  SendMessage(resultObj, "WarpLeft");
  animStat = ANIM_STAT::READY;
  StartRoutine("ReadyInputRoutine");
  if (Object* banner = endingObj.Get()) rt.Destroy(banner);
  endingObj = {};
  hud.ResumeCombo();

  ConfManager::AddHearts(-1);
  hud.ShowHearts(ConfManager::GetHeart());

  const ReviveStep& step = ReviveFor(rebirth);
  counters.moveRemains = step.moves;
  for (Vec2 off : step.hearts) {
    Object* fx = rt.Instantiate("HeartPickUp", {uiCenter.x + off.x, uiCenter.y + off.y, layerUI});
    if (fx && step.sizeScale != 1.0f)
      if (auto* p = fx->GetComponent<ParticleEmitter>()) p->startSize *= step.sizeScale;
  }
  ++rebirth;
  DisplayInfo();
}

void GameManager::OnLoadNLevel() {
  int next = lvlNo;
  if (!infiniteMode && animStat != ANIM_STAT::LVLFAIL) {
    // Tutorials count downwards; after the last one comes level 1.
    if (lvlNo < 0)
      next = HasLoader(lvlNo - 1) ? lvlNo - 1 : 1;
    else
      ++next;
  }
  LoadGameScreen(runtime(), {next, infiniteMode, true});
}

bool GameManager::HasLoader(int level) const {
  const MsgId loader = Intern(LevelLoaderMessage(level));
  for (const auto& c : gameObject()->components())
    if (const auto* e = c->Handlers().Find(loader); e && e->call) return true;
  return false;
}

void GameManager::OnRestore() {
  hud.audio.PlayTouch();
  const int maxMove = supply.lvlInfo.maxMove;
  if (!infiniteMode && lvlNo > 0 && maxMove > 0 &&
      static_cast<float>(counters.moveRemains) / static_cast<float>(maxMove) < 0.6f)
    MapRecords::AddLevelTryCount(lvlNo, 1);
  LoadGameScreen(runtime(), {lvlNo, infiniteMode, true});
}

void GameManager::OnExit() {
  hud.audio.PlayTouch();
  runtime().LoadScreen(infiniteMode ? "TitleScene" : "MapScene");
}

void GameManager::OnMenu() {
  // Once the level is decided the result panel is the menu: a pause menu
  // would only open hidden behind it.
  if (animStat == ANIM_STAT::LVLSUCCESS || animStat == ANIM_STAT::LVLFAIL) return;
  hud.audio.PlayTouch();
  // A gem held by the keyboard or a finger is let go, so that the menu's
  // buttons answer (they do not while a gem is picked).
  if (inputStat == IN_STAT::TOUCH && puzzleInput) puzzleInput->ResetTouchinfo();
  uxMenu = true;
  HoldLevel(runtime(), true);
  if (menuBtn) menuBtn->SetPosition(readyPos);
  SendMessage(menuObj, "WarpRestore");
}

void GameManager::OnMenuCancel() {
  uxMenu = false;
  if (!helpShown) HoldLevel(runtime(), false);
  if (menuBtn) menuBtn->SetPosition(posMenu);
  SendMessage(menuObj, "WarpLeft");
}

void GameManager::OnHwMenu() {
  // The settings, opened from the menu, close first and leave it open.
  if (SettingsAction* settings = SettingsAction::Of(runtime()); settings && settings->shown()) {
    settings->Close();
    return;
  }
  if (uxMenu)
    OnMenuCancel();
  else
    OnMenu();
}

void GameManager::OnHwEscape() {
  if (uxMenu || (!infiniteMode && counters.moveRemains == supply.lvlInfo.maxMove)) OnExit();
}

void GameManager::OnSound() {
  hud.audio.OnSound();
}

void GameManager::OnHelp() {
  hud.audio.PlayTouch();
  if (inputStat == IN_STAT::TOUCH && puzzleInput) puzzleInput->ResetTouchinfo();
  helpShown = true;
  HoldLevel(runtime(), true);
  SendMessage(helpObj, "WarpRestore");
}

void GameManager::OnSettings() {
  hud.audio.PlayTouch();
  if (SettingsAction* settings = SettingsAction::Of(runtime())) settings->Open();
}

void GameManager::OnHelpOut() {
  helpShown = false;
  if (!uxMenu) HoldLevel(runtime(), false);
  SendMessage(helpObj, "WarpLeft");
}

void GameManager::OnReqHeart() {}

void GameManager::OnCloseMarathonStart() {
  auto& rt = runtime();
  // While the endless board is still being made, the pop-up stays.
  if (infiniteMode && inputStat == IN_STAT::BLOCK) return;
  if (Object* popup = rt.Find("PopupMarathon")) rt.Destroy(popup);
  if (infiniteMode) introObject = rt.Instantiate("LevelReady", uiCenter);
}

void GameManager::GiveHearts(int count) {
  ConfManager::AddHearts(count);
  hud.ShowHearts(ConfManager::GetHeart());
  hud.audio.PlayExtraPop();
  const Vec3 at = hud.uiValueHeart ? hud.uiValueHeart->position() : uiCenter;
  runtime().Instantiate("HeartPickUp", {at.x, at.y, layerUI});
}

void GameManager::OnFbFeedCB(bool ok) {
  if (ok) GiveHearts(2);
}

void GameManager::OnFbReqAppCB(bool ok) {
  if (ok) GiveHearts(5);
}

void GameManager::OnInterstitialOpened() {
  runtime().clock.timeScale = 0;
  hud.audio.StopBGM();
}

void GameManager::OnInterstitialClosed() {
  runtime().clock.timeScale = 1;
  hud.audio.UpdateConfSound();
}

void GameManager::OnApplicationFocus(bool focused) {
  SetAway(!focused);
}

void GameManager::OnApplicationPause(bool paused) {
  SetAway(paused);
}

// Like an interstitial advert: the clock stands still and the music stops,
// and both come back as they were. A window that gains focus it never lost
// changes nothing.
void GameManager::SetAway(bool away) {
  if (away == away_) return;
  away_ = away;
  if (away)
    OnInterstitialOpened();
  else
    OnInterstitialClosed();
}

void GameManager::OnApplicationWillPause() {
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y) SendMessage(board.GetGem(x, y), "OnApplicationWillPause");
}

}  // namespace gf
