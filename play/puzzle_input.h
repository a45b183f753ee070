#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "play/key_cursor.h"

namespace gf {

class GameManager;
struct RaycastHit;

// The game screen's pointer reader, on "GameDirector" beside the director.
// Each frame it reads the mouse button, or else the single finger, casts a
// ray through the pointer and turns what it hits into the turn cycle's
// touch calls: a press on "HitObject" starts a touch, a drag moves it, a
// release or a lost ray ends it. A release over anything else is a click on
// that screen button, while the director lets buttons answer.
class PuzzleInput : public ComponentT<PuzzleInput> {
 public:
  Vec2 posBeginScr{};
  Vec2 posCurrScr{};
  Vec3 posBegin3D{};
  Vec3 posRealBegin3D{};
  Vec3 posCurr3D{};
  static constexpr float touchOffset = 0.25f;
  static constexpr float accelVal = 1.2f;
  float stationaryTolerance = 10;
  float sQrtMgtStatTolerance = 100;
  bool waiting = false;
  double startTime = 0;
  bool mouseInput = false;
  Object* gd = nullptr;
  GameManager* gm = nullptr;
  KeyCursor keys;  // keyboard play, read before the pointer

  void Awake() override;
  void Start() override;
  void Update() override;

  void ResetTouchinfo();
  bool ProcessMouse();
  void ProcessGesture();

  const char* TypeName() const override { return "PuzzleInput"; }

 private:
  void SetBoardPoint(Vec3 hit);
  void SetDragPoint(Vec3 hit);
};

}  // namespace gf
