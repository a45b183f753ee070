/*
 * Turns key focus, mouse presses and first touches into one "OnClicked" per frame, sent to the
 * object chosen. While blocking is set, Update reads no input, not even in the frame that clears
 * it.
 */
#include "screens/title_input.h"

#include "platform/physics.h"
#include "platform/runtime.h"

namespace gf {

void TitleInput::Start() {
  Runtime& rt = runtime();
  gd = rt.Find("GameDirector");
  btnScenario = rt.Find("BtnScenario");
  btnInfinite = rt.Find("BtnInfinite");
  btnTutorial = rt.Find("BtnTutorial");
  startTime = rt.clock.time;
  keys.startPresses = true;
}

void TitleInput::Update() {
  Runtime& rt = runtime();
  if (blocking) {
    // A hair under the delay so that accumulated frame steps still open
    // input in the frame 0.5 s after the first one.
    if (rt.clock.time - startTime >= kOpenDelay - 1e-6) blocking = false;
    return;
  }
  const Input& in = rt.input;
  if (in.menuKey) SendMessage(gd.Get(), "OnHwMenu");
  if (in.backKey) SendMessage(gd.Get(), "OnHwEscape");

  // An object chosen by key wins over a press in the same frame, and no raycast is made.
  Object* obj = keys.Update(rt);
  if (!obj) {
    if (in.mouseDown) {
      posCurrScr = in.mousePosition;
    } else if (in.touchCount() > 0 && in.touches.front().phase == TouchPhase::Began) {
      posCurrScr = in.touches.front().position;
    } else {
      return;
    }
    const RaycastHit hit = Physics::Raycast(rt, posCurrScr);
    if (!hit) return;
    obj = hit.object;
  }
  // startTime is not reset, so the delay has already passed and just the next Update is skipped.
  if (obj == btnScenario.Get() || obj == btnInfinite.Get() || obj == btnTutorial.Get())
    blocking = true;
  SendMessage(obj, "OnClicked", obj->name());
}

}  // namespace gf
