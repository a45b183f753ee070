#include "play/game_manager.h"

#include <nlohmann/json.hpp>

#include "ads/ad_manager.h"
#include "effects/effect_pools.h"
#include "gravity/gravity_routines.h"
#include "levels/level_dispatch.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"
#include "play/puzzle_input.h"
#include "store/map_records.h"

namespace gf {
namespace {

// The highest level on the map.
constexpr int kLastLevel = 150;
// Objects made per frame while preparing, so the loading spinner keeps turning.
constexpr int kMakePerFrame = 15;

}  // namespace

void GameManager::DeclareMessages(MessageTable<GameManager>& t) {
  DeclareGravity(t, &GameManager::gravity);
  t.Provides<GemDirector, &GameManager::hosts>();
  t.Routine("PrepareLevelRoutine", &GameManager::PrepareLevelRoutine);
  t.Routine("ReadyInputRoutine", &GameManager::ReadyInputRoutine);
  t.Routine("BlockInputRoutine", &GameManager::BlockInputRoutine);
  t.Routine("BlinkBgRoutine", &GameManager::BlinkBgRoutine);
  t.Routine("DealBurstRoutine", &GameManager::DealBurstRoutine);
  t.On("SettleMovingGems", &GameManager::SettleMovingGems);
  t.On("OnRestorePos", &GameManager::OnRestorePos);
  t.On("OnEndCombo", &GameManager::OnEndCombo);
  t.Routine("LevelEndRoutine", &GameManager::LevelEndRoutine);
  t.On("OnNextGame", &GameManager::OnNextGame);
  t.On("OnLoadNLevel", &GameManager::OnLoadNLevel);
  t.On("OnRestore", &GameManager::OnRestore);
  t.On("OnExit", &GameManager::OnExit);
  t.On("OnMenu", &GameManager::OnMenu);
  t.On("OnMenuCancel", &GameManager::OnMenuCancel);
  t.On("OnHwMenu", &GameManager::OnHwMenu);
  t.On("OnHwEscape", &GameManager::OnHwEscape);
  t.On("OnSound", &GameManager::OnSound);
  t.On("OnHelp", &GameManager::OnHelp);
  t.On("OnHelpOut", &GameManager::OnHelpOut);
  t.On("OnSettings", &GameManager::OnSettings);
  t.On("OnReqHeart", &GameManager::OnReqHeart);
  t.On("OnCloseMarathonStart", &GameManager::OnCloseMarathonStart);
  t.On("OnFbFeedCB", &GameManager::OnFbFeedCB);
  t.On("OnFbReqAppCB", &GameManager::OnFbReqAppCB);
  t.On("OnInterstitialOpened", &GameManager::OnInterstitialOpened);
  t.On("OnInterstitialClosed", &GameManager::OnInterstitialClosed);
  t.On("OnApplicationWillPause", &GameManager::OnApplicationWillPause);
  t.On("OnApplicationFocus", &GameManager::OnApplicationFocus);
  t.On("OnApplicationPause", &GameManager::OnApplicationPause);
  t.Routine(GameHud::kFxRoutine, &GameManager::FxRoutine);
  t.Routine(GameAudio::kMusicRoutine, &GameManager::PlayBgmRoutine);
}

GameManager::GameManager()
    : supply(board, infiniteMode),
      records(board, supply),
      resolver(board, supply, records, counters),
      gravity(board, supply, records, animStat),
      hud(counters, supply.lvlInfo, lvlNo, infiniteMode, lastScore) {}

GameManager::~GameManager() = default;

void GameManager::Awake() {
  auto& rt = runtime();
  // Every screen runs at thirty frames a second, in step with every second
  // refresh of the display.
  rt.clock.targetFrameRate = 30;
  rt.clock.vSyncCount = 2;
  // The advert banner goes up first, so the preparation's frames already
  // show it.
  if (AdManager::BannerNull()) AdManager::BannerReload();
  AdManager::BannerOn();
  // The loading window hides the board while its pools and gems are made.
  if (Object* loading = rt.Find("LoadingWnd")) loading->SetPosition({uiCenter.x, uiCenter.y, -5});
  // Narrow and wide screens both show the whole board: zoom until the left
  // screen edge lies just right of the board's edge.
  FitCamera();
  // The board's extents and the effect pools' size depend on the mode, which
  // is fixed for this visit of the screen.
  board.Setup(infiniteMode);
  // The corners of the fitted view, for the clouds placed at the screen's
  // edges.
  camLeftDown = rt.camera.ScreenToWorldPoint({0, 0});
  camRightUp = rt.camera.ScreenToWorldPoint(
      {static_cast<float>(rt.camera.pixelWidth), static_cast<float>(rt.camera.pixelHeight)});

  gravity.director = this;
  gravity.host = &hosts;
  hud.SetHost(this);
  hud.blindAnims = &gravity.mBlindAnims;
  resolver.SetFeedback(&hud);
  resolver.startDropRoutine = [this] { StartRoutine("DropGemRoutine"); };
}

void GameManager::FitCamera() {
  Camera& cam = runtime().camera;
  const float aspect = cam.aspect();
  float limit;
  if (aspect <= 0.51f)
    limit = 0.2499999851f;
  else if (aspect <= 0.57f)
    limit = 0.2f;
  else if (aspect <= 0.67f)
    limit = 0.04999999702f;
  else
    limit = -0.6f;
  // The loop only ends when the camera's centre lies right of the limit; the
  // scene puts it over the board, but a broken layout must not hang the game.
  if (cam.position.x <= limit) {
    Log::Error("<color=red>camera centre left of the board; not fitted</color>");
    return;
  }
  while (cam.ScreenToWorldPoint({0, 0}).x < limit && cam.orthographicSize > 0.01f)
    cam.orthographicSize -= 0.01f;
}

void GameManager::Start() {
  // A routine's first step runs inside the call, so the scene objects are
  // found before any other component's first frame.
  StartRoutine("PrepareLevelRoutine");
  // The endless run waits for the player to close its pop-up; a level goes
  // on at once, as if it had been closed.
  if (infiniteMode) {
    if (Object* popup = runtime().Find("PopupMarathon")) popup->localPosition.x -= 20;
  } else {
    OnCloseMarathonStart();
  }
}

void GameManager::FindSceneObjects() {
  auto& rt = runtime();
  rootObj = rt.Find("RootObject");
  menuBtn = rt.Find("UIMenuBtn");
  menuObj = rt.Find("MenuObject");
  restoreObj = rt.Find("RestoreObject");
  helpObj = rt.Find("HelpObject");
  resultObj = rt.Find("ResultObject");
  pools = gameObject()->GetComponent<EffectPools>();
  if (pools) {
    resolver.mBurstAnims = &pools->mBurstAnims;
    resolver.mPointAnims = &pools->mPointAnims;
  }
  puzzleInput = gameObject()->GetComponent<PuzzleInput>();
}

Routine GameManager::PrepareLevelRoutine() {
  auto& rt = runtime();
  // The scene objects and the level's sky first: the pools below are made
  // over several frames, and the screen must look right meanwhile.
  FindSceneObjects();
  hud.PlaceClouds(camLeftDown, camRightUp);
  if (Object* group = rt.Find("UIGroup")) {
    if (menuBtn) posMenu = menuBtn->position();
    group->SetParent(rootObj);
  }
  hud.FindParts(rt);
  SendMessage(menuObj, "WarpLeft");
  SendMessage(helpObj, "WarpLeft");
  SendMessage(resultObj, "WarpLeft");
  SendMessage(restoreObj, "WarpTop");
  hud.SetLabelColor(UT::clBar);

  if (infiniteMode) {
    if (hud.sprtbgWnd) {
      hud.sprtbgWnd->picture = "SkyDay";
      hud.sprtbgWnd->color = UT::clBgStep1;
    }
    lastScore = MapRecords::GetLevelScore(MapRecords::kInfiniteLevel);
    lvlNo = 1;
  } else {
    if (hud.sprtbgWnd) hud.sprtbgWnd->picture = lvlNo % 2 != 0 ? "SkyDay" : "SkyNight";
    tryCount = MapRecords::GetLevelTryCount(lvlNo);
  }
  supply.tryCount = tryCount;
  Log::Debug("tryCount " + std::to_string(tryCount));

  records.Reset();
  board.NewBoard();
  supply.BuildColorTable(lvlNo);
  co_await Wait(0);

  // The pools are made a few objects a frame (kMakePerFrame), so the
  // loading window keeps moving; the gem pool first.
  for (int i = 0; i < gSize; ++i) {
    Object* gem = rt.Instantiate("Gem", readyPos);
    if (!gem) break;
    supply.mExtraGems.push_back(gem);
    if (auto* actor = Board::GetGemAction(gem)) actor->idx = i;
    if ((i + 1) % kMakePerFrame == 0) co_await Wait(0);
  }
  co_await Wait(0);

  // Essences, which the pre-set gems and the first drops take.
  for (int i = 0; i < esncPoolSize; ++i) {
    if (Object* esnc = rt.Instantiate("Essence", readyPosBurst)) supply.mEsncs.push_back(esnc);
    if ((i + 1) % kMakePerFrame == 0) co_await Wait(0);
  }
  co_await Wait(0);

  // Burst effects and point labels: one of each per burst gem, twice the
  // board (four times in infinite play), so no burst waits for one.
  for (int i = 0; i < board.eSize; ++i) {
    Object* burst = rt.Instantiate("BurstBallEffect", readyPosBurst);
    Object* point = rt.Instantiate("PointAnim", readyPosPoint);
    if (pools) {
      if (burst) pools->mBurstAnims.push_back(burst);
      if (point) pools->mPointAnims.push_back(point);
    }
    if ((i + 1) % kMakePerFrame == 0) co_await Wait(0);
  }
  co_await Wait(0);

  // Smoke puffs and touch waves; few are ever on show at once.
  for (int i = 0; i < 10; ++i) {
    if (Object* smoke = rt.Instantiate("SmokeAnim", readyPosBurst)) {
      if (infiniteMode) SendMessage(smoke, "SetPlayTime", 0.8f);
      if (pools) pools->mSmokeAnims.push_back(smoke);
    }
    if (Object* wave = rt.Instantiate("CWaveAnim", readyPosBurst))
      if (pools) pools->mCWaveAnims.push_back(wave);
  }
  co_await Wait(0);

  // Nothing moves yet: the bookkeeping of moving and settling gems starts
  // empty, whatever an earlier visit of the screen left.
  supply.mExGemHash.clear();
  gravity.mMovingGems.clear();
  gravity.mEmptyOrders.clear();
  gravity.mArrangeHash.clear();
  co_await Wait(0);

  // The level's values: the catalogue's loader for the number, clamped to
  // the levels there are, fills the supply's level record and chances.
  lvlNo = SendLevelLoader(gameObject(), lvlNo);
  if (auto tint = supply.UpdateChanceInfo()) bgColor = *tint;
  co_await Wait(1.0);

  // Then the board, column by column, without runs of three, so the first
  // turn starts from rest.
  int filled = 0;
  for (int x = 0; x < board.xSize; ++x) {
    for (int y = 0; y < board.ySize; ++y) {
      supply.FillCell(x, y);
      if (++filled % kMakePerFrame == 0) co_await Wait(0);
    }
  }

  // Last the level's own pre-set essences, which need the filled board; the
  // display set-up follows from there (LevelManager::ArrangeLevelObjects).
  SendMessage(gameObject(), "ArrangeLevelObjects");
  co_await Wait(0);
}

void GameManager::PrepareDrop() {
  board.PrepareDrop(Dev().TimeSinceStart());
}

void GameManager::InitUI() {
  GameHud::ApplyLevelCounters(supply.lvlInfo, counters, infiniteMode);
  hud.InitUI();
  Log::Debug("<color=#008000ff>Level Number:" + std::to_string(lvlNo) + "</color>");
  PrepareDrop();
  objReady = true;
  hud.RevealBoard();
}

Routine GameManager::FxRoutine() {
  return hud.FxRoutine();
}

Routine GameManager::PlayBgmRoutine() {
  return hud.audio.PlayBgmRoutine();
}

void GameManager::TintBackground(Color c) {
  if (hud.sprtbgWnd) hud.sprtbgWnd->color = c;
}

void GameManager::LevelReady() {
  Log::Debug("LevelReady called !!!!!!!");
  turn.LevelReady();
  if (!infiniteMode) introObject = runtime().Instantiate("LevelReady", uiCenter);
}

Routine GameManager::ReadyInputRoutine() {
  turn.ReadyInput();
  co_await Wait(0);
}

Routine GameManager::DealBurstRoutine() {
  return resolver.DealBurstRoutine();
}

bool GameManager::AbleUxInput() const {
  return turn.AbleUxInput();
}

bool GameManager::CheckLevelStatus() {
  if (turn.LeaveLevelReady()) {
    if (Object* banner = introObject.Get()) runtime().Destroy(banner);
    introObject = {};
  }
  return false;
}

Object* GameManager::PopCWaveAnim() {
  return pools ? pools->PopCWaveAnim() : nullptr;
}

Object* GameManager::PopSmokeAnim() {
  return pools ? pools->PopSmokeAnim() : nullptr;
}

void GameManager::DumpState(nlohmann::json& out) const {
  out["lvlNo"] = lvlNo;
  out["infiniteMode"] = infiniteMode;
  out["inputStat"] = InStatName(inputStat);
  out["animStat"] = AnimStatName(animStat);
  out["moves"] = counters.moves;
  out["moveRemains"] = counters.moveRemains;
  out["statScore"] = counters.statScore;
  out["statVitalPoint"] = counters.statVitalPoint;
  out["statBulbCount"] = counters.statBulbCount;
  out["comboCount"] = counters.comboCount;
  out["tryCount"] = tryCount;
  out["lastScore"] = lastScore;
  out["objReady"] = objReady;
  out["movingGems"] = gravity.mArrangeHash.size();
  nlohmann::json rows = nlohmann::json::array();
  for (int y = board.yMax; y >= 0; --y) {
    std::string row;
    for (int x = 0; x <= board.xMax; ++x) {
      if (x) row += ' ';
      const E_ColorType k = board.GetGemKind(x, y);
      row += k == E_ColorType::NONE ? std::string(".") : std::to_string(static_cast<int>(k));
    }
    rows.push_back(row);
  }
  out["board"] = rows;
}

}  // namespace gf
