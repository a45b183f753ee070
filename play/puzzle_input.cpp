/*
 * Reads one source of input per frame in a fixed order: keys, then the mouse, then a single
 * finger, and a source that handles the frame ends it. A press or drag is first turned into board
 * points, because the turn cycle reads posBegin3D and posCurr3D from here when BeginTouch or
 * MoveTouch is called. A non-zero posBeginScr marks an open touch, which ResetTouchinfo closes.
 */
#include "play/puzzle_input.h"

#include "board/board.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "play/game_manager.h"

namespace gf {
namespace {

float SquaredDistance(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

bool IsBoard(const RaycastHit& hit) {
  return hit.object && hit.object->name() == "HitObject";
}

}  // namespace

void PuzzleInput::Awake() {
  gd = runtime().Find("GameDirector");
  gm = gameObject()->GetComponent<GameManager>();
  // Squared once so that drags compare without a root: a tolerance of 10 gives 100, and a move of
  // (6, 8) just counts as a drag.
  sQrtMgtStatTolerance = stationaryTolerance * stationaryTolerance;
}

void PuzzleInput::Start() {
  if (!gm) gm = gameObject()->GetComponent<GameManager>();
  if (!gd) gd = runtime().Find("GameDirector");
  startTime = runtime().clock.time;
}

void PuzzleInput::Update() {
  auto& rt = runtime();
  if (!waiting) {
    // Nothing is read for half a second, and the frame that arms the reader
    // reads nothing either.
    if (rt.clock.time - startTime >= 0.5) waiting = true;
    return;
  }
  // A gamepad's Start opens and closes the pause menu like the menu key.
  if (rt.input.menuKey || rt.input.padStart) SendMessage(gd, "OnHwMenu");
  if (rt.input.backKey) SendMessage(gd, "OnHwMenu");
  // Behind the pause menu and the help pages the board stands still: only
  // the panels' buttons answer.
  const bool standing = gm && (gm->uxMenu || gm->helpShown);
  if (gm && keys.Update(*this, *gm, standing)) return;
  // Runs even while the board stands still, since the panels' buttons are clicked through it.
  if (ProcessMouse()) return;
  if (standing) return;
  const int fingers = rt.input.touchCount();
  if (fingers == 1)
    ProcessGesture();
  else if (fingers > 1)
    ResetTouchinfo();
}

// Snaps the press to a whole cell, with y raised by touchOffset first: a hit at (2.3, 3.4) gives
// (2, 4). The unrounded hit is kept as the origin for measuring the drag.
void PuzzleInput::SetBoardPoint(Vec3 hit) {
  posBegin3D = {static_cast<float>(Board::RoundHalfEven(hit.x)),
                static_cast<float>(Board::RoundHalfEven(hit.y + touchOffset)), 0};
  posCurr3D = posBegin3D;
  posRealBegin3D = hit;
}

// Adds the pointer's travel, stretched by accelVal, to the snapped cell: 0.5 to the right of the
// press moves the point 0.6 from the cell's centre.
void PuzzleInput::SetDragPoint(Vec3 hit) {
  posCurr3D = posBegin3D + (hit - posRealBegin3D) * accelVal;
}

// True means the mouse has used this frame, so Update skips the touch path.
bool PuzzleInput::ProcessMouse() {
  if (!gm) return false;
  auto& rt = runtime();
  const Input& in = rt.input;
  if (in.mouseDown) {
    posCurrScr = in.mousePosition;
    const RaycastHit hit = Physics::Raycast(rt, posCurrScr);
    if (!hit) return true;
    if (!IsBoard(hit)) return gm->AbleUxInput();  // a button acts on release
    if (gm->uxMenu || gm->helpShown) return true;
    gm->CheckLevelStatus();
    posBeginScr = posCurrScr;
    SetBoardPoint(hit.point);
    gm->BeginTouch();
    mouseInput = true;
    return true;
  }
  if (in.mouseUp) {
    posCurrScr = in.mousePosition;
    const RaycastHit hit = Physics::Raycast(rt, posCurrScr);
    if (hit && !IsBoard(hit)) {
      if (!gm->AbleUxInput()) return false;
      SendMessage(hit.object, "OnClicked", hit.object->name());
    }
    ResetTouchinfo();
    mouseInput = false;
    return true;
  }
  // Only a press on the board sets mouseInput, so a drag begun on a button moves no gem.
  if (!mouseInput) return false;
  posCurrScr = in.mousePosition;
  if (SquaredDistance(posCurrScr, posBeginScr) < sQrtMgtStatTolerance) return true;
  const RaycastHit hit = Physics::Raycast(rt, posCurrScr);
  if (hit) {
    SetDragPoint(hit.point);
    gm->MoveTouch();
  } else {
    ResetTouchinfo();
  }
  return true;
}

void PuzzleInput::ProcessGesture() {
  if (!gm) return;
  auto& rt = runtime();
  const Touch& touch = rt.input.touches.front();
  switch (touch.phase) {
    case TouchPhase::Began: {
      posCurrScr = touch.position;
      const RaycastHit hit = Physics::Raycast(rt, posCurrScr);
      if (!hit) return;
      posBeginScr = posCurrScr;
      SetBoardPoint(hit.point);
      gm->BeginTouch();
      return;
    }
    case TouchPhase::Moved: {
      posCurrScr = touch.position;
      if (SquaredDistance(posCurrScr, posBeginScr) < sQrtMgtStatTolerance) return;
      const RaycastHit hit = Physics::Raycast(rt, posCurrScr);
      if (hit) {
        SetDragPoint(hit.point);
        gm->MoveTouch();
      } else {
        ResetTouchinfo();
      }
      return;
    }
    case TouchPhase::Stationary:
      return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      posCurrScr = touch.position;
      ResetTouchinfo();
      return;
  }
}

// EndTouch goes out only while a start point is stored; clearing it afterwards keeps a repeated
// call from ending the same touch twice.
void PuzzleInput::ResetTouchinfo() {
  if (gm && !(posBeginScr == Vec2{0, 0})) gm->EndTouch();
  posBeginScr = {0, 0};
  posBegin3D = {};
  posRealBegin3D = {};
}

}  // namespace gf
