#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "store/map_records.h"

namespace gf {

class AudioSource;
class Tweener;

// The director of the level map ("GameDirector" of "MapScene"). The level
// column runs down from y = -1 (level 1) to y = -150; the view scrolls by
// moving the camera holder "CamObj" in y between topBound and btmBound.
// The stored results and the open and last level are the class-wide
// MapRecords, read as MapManager::openLevel and so on.
class MapManager : public ComponentT<MapManager>, public MapRecords {
 public:
  static void DeclareMessages(MessageTable<MapManager>& t) {
    t.On("OnLevelBtn", &MapManager::OnLevelBtn);
    t.On("OnLockedBtn", &MapManager::OnLockedBtn);
    t.On("OnBtnTop", &MapManager::OnBtnTop);
    t.On("OnBtnBottom", &MapManager::OnBtnBottom);
    t.On("OnExit", &MapManager::OnExit);
    t.On("OnHwEscape", &MapManager::OnHwEscape);
    t.On("OnHwMenu", &MapManager::OnHwMenu);
    t.On("OnEndTween", &MapManager::OnEndTween);
    t.Routine("SpotRoutine", &MapManager::SpotRoutine);
  }

  static constexpr float topBound = -4;
  static constexpr float btmBound = -maxLevel + 3;
  static constexpr float offSpot = 0.23f;
  static constexpr float kSpotEdge = 1.95f;
  static constexpr float kSpotTick = 0.05f;
  static constexpr float kScrollTime = 0.4f;
  // A fling's glide per pixel of the last sample and second of frame time.
  static constexpr float kFlingGain = 0.002f;
  static constexpr float kMinFlingSpeed = 100;
  // A mouse fling glides this share of a finger's, and never more than a
  // view: the finger's gain is made for a phone's small screen, where 600
  // pixels is most of it; on a desktop window the same stroke of the mouse
  // threw the column some 45 levels.
  static constexpr float kMouseFlingShare = 1.0f / 3;
  // Kept between the focus ring and the view's edges.
  static constexpr float kFocusMargin = 2.0f;
  // Levels scrolled per notch of the mouse wheel, and how fast.
  static constexpr float kWheelStep = 1.5f;
  static constexpr float kWheelTime = 0.2f;

  MapManager* mpm = this;
  ObjectRef camObj;   // "CamObj"
  ObjectRef mainCam;  // the camera object under the holder
  ObjectRef btnExit;  // "uiBtnExit"
  ObjectRef spot;     // "CircuitSpot"
  Tweener* tweenCam = nullptr;
  Vec3 camLeftDown;
  Vec3 camRightUp;
  Vec3 spotDir{offSpot, 0, 0};
  AudioSource* audTouch = nullptr;   // "AudioPlay"
  AudioSource* audLocked = nullptr;  // "AudioLocked"

  void Awake() override;
  void Start() override;
  void DumpState(nlohmann::json& out) const override;

  void OnLevelBtn(int level);
  // A locked level was tapped: its sound (the button shows it).
  void OnLockedBtn(int level);
  void OnBtnTop();
  void OnBtnBottom();
  void OnExit();
  void OnHwEscape() { OnExit(); }
  void OnHwMenu() {}
  void OnEndTween() {}

  void ScrollTop();
  void ScrollBottom();
  // Drag step: y is how far (world units) the point under the finger is
  // from the point first touched. Outside the bounds the view stays put.
  void MoveCam(float y);
  // Fling by the pixels covered since the last sample; a mouse's glides
  // less (kMouseFlingShare).
  void AddForceToCam(float speed, bool mouse = false);
  // Mouse wheel, in notches (positive scrolls towards level 1).
  void WheelScroll(float notches);
  // A touch catches a gliding view.
  void StopCam();
  // Glides the view just far enough that world height y is in it, clear of
  // its edges.
  void BringIntoView(float y);
  // Levels a page key skips: a view's worth, less one kept in sight.
  int LevelsPerPage() const;

  float CamY() const;
  Routine SpotRoutine();

  const char* TypeName() const override { return "MapManager"; }

 private:
  void PlayTouch();
  void FitView();
  void SyncCamera();
  void SetCamY(float y);
  void GlideTo(float y, float seconds, const char* completion = nullptr);
  float ScreenTopY() const;
  float ScreenBottomY() const;
};

}  // namespace gf
