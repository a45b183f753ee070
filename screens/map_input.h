#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "screens/map_focus.h"

namespace gf {

class MapManager;

// Reads the map's pointer: taps on its buttons, drags that scroll the level
// column with the finger, flings that glide it on, the mouse wheel, and the
// menu and back keys for the director; the other keys steer the focus ring
// (MapFocus).
//
// Idle → pressed (the touched object and start points are held) → dragging
// (beyond stationaryTolerance) → released: a tap when it ends within
// swipeTolerance on the object it began on, else a fling. Only one finger
// is followed; the mouse comes first when both are busy.
class MapInput : public ComponentT<MapInput> {
 public:
  static constexpr float kOpenDelay = 0.5f;  // seconds before input opens

  Vec2 posBeginScr, posCurrScr, posPrevScr;  // pixels
  Vec3 posBegin3D, posCurr3D, posPrev3D;     // world, depth 0
  float stationaryTolerance = 15;
  float sQrtMgtStatTolerance = 0;
  float swipeTolerance = 25;
  float sQrtMgtSwipeTolerance = 0;
  int touchRatio = 8;
  int touchHit = 0;
  bool mouseInput = false;
  ObjectRef currentObj;
  ObjectRef hitObj;  // "HitObject", the background
  ObjectRef gd;      // "GameDirector"
  MapManager* mpm = nullptr;
  bool waiting = false;  // true once input is open
  MapFocus focus;        // the keyboard's ring over the open levels
  double startTime = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  const char* TypeName() const override { return "MapInput"; }

 private:
  bool MousePath();
  void TouchPath();
  RaycastHit Ray(Vec2 screen) const;
  void Begin(const RaycastHit& hit);
  void Drag(Vec2 screen);
  // mouse: the mouse's release (a finger's otherwise).
  void Release(bool mouse);
  void Reset();

  bool touching_ = false;  // a finger's touch is being followed
};

}  // namespace gf
