#include "screens/map_input.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/runtime.h"
#include "screens/map_manager.h"

namespace gf {
namespace {

float SqrDistance(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

std::string Describe(Vec2 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// "OnTouchBegin" and "OnTouchEnd" need no receiver: most objects ignore
// them, and that is no typo worth counting.
void SendIfAnswered(Object* obj, std::string_view msg) {
  if (!obj) return;
  const MsgId id = Intern(msg);
  for (const auto& c : obj->components())
    if (const auto* e = c->Handlers().Find(id); e && e->call) {
      obj->SendMessage(id);
      return;
    }
}

}  // namespace

void MapInput::Awake() {
  sQrtMgtStatTolerance = stationaryTolerance * stationaryTolerance;
  sQrtMgtSwipeTolerance = swipeTolerance * swipeTolerance;
}

void MapInput::Start() {
  Runtime& rt = runtime();
  // Layouts may have set other tolerances after the reader was made.
  sQrtMgtStatTolerance = stationaryTolerance * stationaryTolerance;
  sQrtMgtSwipeTolerance = swipeTolerance * swipeTolerance;
  gd = rt.Find("GameDirector");
  hitObj = rt.Find("HitObject");
  if (Object* director = gd.Get()) mpm = director->GetComponent<MapManager>();
  startTime = rt.clock.time;
}

void MapInput::Update() {
  Runtime& rt = runtime();
  if (!waiting) {
    // A hair under the delay so that accumulated frame steps still open
    // input in the frame 0.5 s after the first one.
    if (rt.clock.time - startTime >= kOpenDelay - 1e-6) waiting = true;
    return;
  }
  const Input& in = rt.input;
  if (in.menuKey) SendMessage(gd.Get(), "OnHwMenu");
  if (in.backKey) SendMessage(gd.Get(), "OnHwEscape");
  if (in.wheelDelta != 0 && !mouseInput && !touching_ && mpm) mpm->WheelScroll(in.wheelDelta);
  if (!mouseInput && !touching_ && focus.Update(rt, mpm, in)) return;

  if (MousePath()) return;
  if (in.touchCount() == 1) TouchPath();
}

RaycastHit MapInput::Ray(Vec2 screen) const {
  return Physics::Raycast(runtime(), screen);
}

void MapInput::Begin(const RaycastHit& hit) {
  touchHit = 0;
  posBeginScr = posPrevScr = posCurrScr;
  posBegin3D = posCurr3D = posPrev3D = {hit.point.x, hit.point.y, 0};
  currentObj = hit.object;
  // Catching the column stops a glide; the drag then starts from here.
  if (mpm) mpm->StopCam();
  focus.Hide();
  SendIfAnswered(hit.object, "OnTouchBegin");
}

bool MapInput::MousePath() {
  const Input& in = runtime().input;
  if (in.mouseDown) {
    posCurrScr = in.mousePosition;
    const RaycastHit hit = Ray(posCurrScr);
    if (!hit) {
      Reset();
      return true;
    }
    Log::Debug("hitInfo.collider.name " + hit.object->name());
    Begin(hit);
    mouseInput = true;
    return true;
  }
  if (in.mouseUp) {
    // A release with no press of ours (one made before input opened, or off
    // every collider) must not replay the last gesture's fling.
    if (!mouseInput) return false;
    Release(true);
    Reset();
    return true;
  }
  if (in.mouseHeld) {
    if (!mouseInput) return false;
    Log::Debug("Mouse Input " + Describe(in.mousePosition));
    Drag(in.mousePosition);
    return true;
  }
  return false;
}

void MapInput::TouchPath() {
  const Touch& t = runtime().input.touches.front();
  switch (t.phase) {
    case TouchPhase::Began: {
      posCurrScr = t.position;
      const RaycastHit hit = Ray(posCurrScr);
      if (!hit) return;
      Begin(hit);
      touching_ = true;
      return;
    }
    case TouchPhase::Moved:
      if (touching_) Drag(t.position);
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!touching_) return;
      posCurrScr = t.position;
      Release(false);
      Reset();
      return;
    case TouchPhase::Stationary:
      return;
  }
}

void MapInput::Drag(Vec2 screen) {
  ++touchHit;
  if (touchRatio > 0 && touchHit % touchRatio == 0) posPrevScr = posCurrScr;
  posCurrScr = screen;
  if (SqrDistance(posCurrScr, posBeginScr) < sQrtMgtStatTolerance) return;
  const RaycastHit hit = Ray(posCurrScr);
  if (!hit) {
    // The background covers the view, so this means a broken layout; the
    // column keeps still rather than jump to a made-up point.
    Log::Debug("<color=red>HitObject Missing.: </color>");
    return;
  }
  posPrev3D = posCurr3D;
  posCurr3D = {hit.point.x, hit.point.y, 0};
  if (mpm) mpm->MoveCam(posCurr3D.y - posBegin3D.y);
}

void MapInput::Release(bool mouse) {
  const bool logFling = mouse;
  const float sq = SqrDistance(posCurrScr, posBeginScr);
  if (sq < sQrtMgtSwipeTolerance) {
    Log::Debug("diffScr.sqrMagnitude  " + std::to_string(sq));
    const RaycastHit hit = Ray(posCurrScr);
    Object* began = currentObj.Get();
    // The background is never a button, for a finger as for the mouse.
    if (hit && began && hit.object == began && began != hitObj.Get()) {
      SendMessage(began, "OnClicked", began->name());
      return;
    }
  }
  if (logFling)
    Log::Debug("Curr " + std::to_string(posCurrScr.y) + " Prev " + std::to_string(posPrevScr.y));
  if (mpm) mpm->AddForceToCam(posCurrScr.y - posPrevScr.y, logFling);
}

void MapInput::Reset() {
  if (Object* held = currentObj.Get()) SendIfAnswered(held, "OnTouchEnd");
  currentObj = {};
  posBeginScr = {};
  posBegin3D = {};
  mouseInput = false;
  touching_ = false;
}

}  // namespace gf
