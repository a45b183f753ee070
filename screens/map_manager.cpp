/*
 * Runs the level map by moving a camera holder up and down a fixed column of buttons. Awake finds
 * the scene objects, fits the view and loads the stored values; Start then needs lastLevel for the
 * marker and the opening view, and measures the screen corners from that final view. Drags set the
 * holder's height at once, while flings, wheel notches, focus moves and the end buttons go through
 * GlideTo on one shared tween. Heights in the column are negative, so scrolling towards higher
 * levels lowers y.
 */
#include "screens/map_manager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/ad_manager.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "play/game_choice.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

constexpr const char* kGameScene = "GameScene";
constexpr const char* kTitleScene = "TitleScene";
constexpr const char* kMainCamera = "MainCamera";
// Far more than any screen needs; only a broken camera would reach it.
constexpr int kMaxFitSteps = 1000;

Object* ButtonOf(const Runtime& rt, int level) {
  return rt.Find("LevelBtn" + std::to_string(level));
}

// Re-parents and keeps the object where it is on screen.
void ParentKeepingPlace(Object* obj, Object* parent) {
  if (!obj) return;
  const Vec3 at = obj->position();
  obj->SetParent(parent);
  obj->SetPosition(at);
}

}  // namespace

void MapManager::Awake() {
  Runtime& rt = runtime();
  rt.clock.targetFrameRate = 30;
  rt.clock.vSyncCount = 2;

  if (AdManager::BannerNull()) AdManager::BannerReload();
  AdManager::BannerOn();

  camObj = rt.Find("CamObj");
  btnExit = rt.Find("uiBtnExit");
  spot = rt.Find("CircuitSpot");
  if (Object* holder = camObj.Get()) {
    tweenCam = Tween::Of(holder);
    Object* cam = holder->FindDescendant(kMainCamera);
    if (!cam) cam = rt.Find(kMainCamera);
    if (cam && cam->parent() != holder) cam->SetParent(holder);
    mainCam = cam;
  } else {
    Log::Error("<color=red>MapScene without \"CamObj\"</color>");
  }
  if (Object* audio = rt.Find("AudioPlay")) audTouch = audio->GetComponent<AudioSource>();
  if (Object* audio = rt.Find("AudioLocked")) audLocked = audio->GetComponent<AudioSource>();

  FitView();
  LoadMapValues();
}

void MapManager::Start() {
  Runtime& rt = runtime();
  if (Object* marker = rt.Find("Circuit")) {
    if (Object* btn = ButtonOf(rt, lastLevel)) {
      const Vec3 at = btn->position();
      marker->SetPosition({at.x, at.y, marker->position().z});
    } else {
      // A last level outside the map (an old or foreign store) has no
      // button to mark.
      marker->SetActive(false);
    }
  }
  Object* holder = camObj.Get();
  // Hung on the holder while the view is still where FitView left it; after the scroll below, the
  // button would keep its old place at the top of the column and be out of sight.
  ParentKeepingPlace(btnExit.Get(), holder);

  if (holder && lastLevel > 5) {
    // The last levels share one view: with 150 levels, lastLevel 148 gives k = 146, whose button
    // at y = -146 stays above btmBound (-147), while lastLevel 80 opens on its own button.
    const int k = lastLevel > maxLevel - 5 ? maxLevel - 4 : lastLevel;
    if (Object* btn = ButtonOf(rt, k)) SetCamY(btn->position().y);
  }

  camLeftDown = rt.camera.ScreenToWorldPoint({0, 0});
  camRightUp = rt.camera.ScreenToWorldPoint(
      {static_cast<float>(rt.camera.pixelWidth), static_cast<float>(rt.camera.pixelHeight)});
  if (Object* top = rt.Find("HiddenBtnTop")) {
    top->SetPosition({0, camRightUp.y, -1});
    ParentKeepingPlace(top, holder);
  }
  if (Object* bottom = rt.Find("HiddenBtnBottom")) {
    bottom->SetPosition({0, camLeftDown.y, -1});
    ParentKeepingPlace(bottom, holder);
  }

  spotDir = {offSpot, 0, 0};
  StartRoutine("SpotRoutine");
}

void MapManager::FitView() {
  if (!camObj.Get()) return;
  SyncCamera();
  // The bottom edge is measured once before the view is lowered to the top
  // of the column, as the layout expects; only a view taller than the whole
  // column comes back up.
  float bottom = ScreenBottomY();
  // With a view half-height of 5 the top edge starts at 5 and four steps bring it to 1, leaving
  // the holder at -4, which is topBound.
  for (int i = 0; i < kMaxFitSteps && ScreenTopY() > 1; ++i) SetCamY(CamY() - 1);
  for (int i = 0; i < kMaxFitSteps && bottom < btmBound + 4; ++i) {
    SetCamY(CamY() + 1);
    bottom = ScreenBottomY();
  }
}

Routine MapManager::SpotRoutine() {
  while (gameObject()->ActiveInHierarchy()) {
    if (Object* s = spot.Get()) {
      s->localPosition = s->localPosition + spotDir;
      // From 0 in steps of 0.23 the ninth reaches 2.07, past the edge, and turns; the next lands
      // on 1.84, inside again, so the direction does not flip twice.
      if (s->localPosition.x < -kSpotEdge || s->localPosition.x > kSpotEdge)
        spotDir = spotDir * -1.0f;
    }
    co_await Wait(kSpotTick);
  }
}

void MapManager::PlayTouch() {
  if (ConfManager::GetSound() > 0 && audTouch) audTouch->Play();
}

void MapManager::OnLevelBtn(int level) {
  // Only a level button sends this, and only for an open level; anything
  // else would start a level the player has not reached.
  if (level < 1 || level > maxLevel || level > openLevel) {
    Log::Error("<color=red>OnLevelBtn: level " + std::to_string(level) + " is not open</color>");
    return;
  }
  PlayTouch();
  LoadGameScreen(runtime(), GameChoice::Level(level));
}

void MapManager::OnLockedBtn(int) {
  if (ConfManager::GetSound() > 0 && audLocked) audLocked->Play();
}

void MapManager::OnBtnTop() {
  PlayTouch();
  ScrollTop();
}

void MapManager::OnBtnBottom() {
  PlayTouch();
  ScrollBottom();
}

void MapManager::OnExit() {
  PlayTouch();
  AdManager::BannerOff();
  AdManager::BannerReload();
  runtime().LoadScreen(kTitleScene);
}

void MapManager::ScrollTop() {
  GlideTo(topBound, kScrollTime);
}

void MapManager::ScrollBottom() {
  GlideTo(-(maxLevel - 4), kScrollTime, "OnEndTween");
}

// A step past a bound is dropped whole, not shortened: from -146.5, y = 1 proposes -147.5 and the
// view stays.
void MapManager::MoveCam(float y) {
  const float c = CamY();
  const float proposed = c - y;
  if (proposed > btmBound && proposed < topBound) SetCamY(proposed);
}

void MapManager::AddForceToCam(float speed, bool mouse) {
  Log::Debug("<color=red>AddForceToCam: </color>" + std::to_string(speed));
  if (std::fabs(speed) < kMinFlingSpeed) return;
  float dt = runtime().clock.deltaTime;
  if (dt <= 0) dt = Clock::kStep;  // a stopped clock must not fling to infinity
  // At 1/30 s a frame, 300 pixels give 300 * 0.002 * 30 = 18 units; from a mouse a third of that,
  // 6, while 600 mouse pixels would give 12 and are cut to the 10-unit view.
  float glide = speed * kFlingGain / dt;
  if (mouse) {
    const float view = 2 * runtime().camera.orthographicSize;
    glide = std::clamp(glide * kMouseFlingShare, -view, view);
  }
  const float target = std::clamp(CamY() - glide, btmBound, topBound);
  GlideTo(target, kScrollTime);
}

void MapManager::BringIntoView(float y) {
  if (!tweenCam) return;
  // Counted from where a glide under way is going.
  float from = CamY();
  if (tweenCam->IsPlaying(TweenChannel::Position))
    from = tweenCam->Target(TweenChannel::Position, 1).value_or(from);
  const Camera& cam = runtime().camera;
  // The camera may sit off its holder, so its offset is added to find the middle of the view. With
  // a half-height of 5, reach is 3: from -20, a y of -25 lies 2 below the limit of -23, so the
  // glide goes to -22.
  const float centre = from + (cam.position.y - CamY());
  const float reach = std::max(cam.orthographicSize - kFocusMargin, 0.0f);
  float to = from;
  if (y > centre + reach)
    to = from + (y - (centre + reach));
  else if (y < centre - reach)
    to = from - ((centre - reach) - y);
  to = std::clamp(to, btmBound, topBound);
  if (to != from) GlideTo(to, kWheelTime);
}

// A view 10 units tall holds ten levels and gives 8; the floor of 1 keeps the result usable in a
// tiny view.
int MapManager::LevelsPerPage() const {
  return std::max(1, static_cast<int>(2 * runtime().camera.orthographicSize) - 2);
}

void MapManager::WheelScroll(float notches) {
  if (notches == 0 || !tweenCam) return;
  // Notches in quick succession add up: count from where the glide is going.
  float from = CamY();
  if (tweenCam->IsPlaying(TweenChannel::Position))
    from = tweenCam->Target(TweenChannel::Position, 1).value_or(from);
  // Two quick notches from -20 aim at -18.5 and then -17, however far the first glide has come.
  GlideTo(std::clamp(from + notches * kWheelStep, btmBound, topBound), kWheelTime);
}

void MapManager::StopCam() {
  if (tweenCam) tweenCam->Stop(TweenChannel::Position);
}

void MapManager::GlideTo(float y, float seconds, const char* completion) {
  if (!tweenCam) return;
  TweenTrack& track = tweenCam->Move({.y = y}, seconds, Ease::ExpoOut);
  if (completion) track.OnComplete(completion);
}

float MapManager::CamY() const {
  const Object* holder = camObj.Get();
  return holder ? holder->position().y : 0;
}

// SyncCamera must follow the move: FitView reads the edges through the runtime's camera after each
// step, and a stale position would keep its loops from seeing the change.
void MapManager::SetCamY(float y) {
  Object* holder = camObj.Get();
  if (!holder) return;
  Vec3 at = holder->position();
  at.y = y;
  holder->SetPosition(at);
  SyncCamera();
}

void MapManager::SyncCamera() {
  if (Object* cam = mainCam.Get()) runtime().camera.position = cam->position();
}

float MapManager::ScreenTopY() const {
  const Camera& cam = runtime().camera;
  return cam.ScreenToWorldPoint({0, static_cast<float>(cam.pixelHeight)}).y;
}

float MapManager::ScreenBottomY() const {
  return runtime().camera.ScreenToWorldPoint({0, 0}).y;
}

void MapManager::DumpState(nlohmann::json& out) const {
  out["openLevel"] = openLevel;
  out["lastLevel"] = lastLevel;
  out["camY"] = CamY();
  // These corners date from Start and do not follow later scrolling, unlike camY.
  out["camLeftDown"] = {camLeftDown.x, camLeftDown.y};
  out["camRightUp"] = {camRightUp.x, camRightUp.y};
}

}  // namespace gf
