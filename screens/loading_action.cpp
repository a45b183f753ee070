/*
 * Spins a child until a slide ends, then tells the director to begin and destroys its own object.
 * SwipeLeft starts the slide, whose completion clears the flag that SpinRoutine polls.
 */
#include "screens/loading_action.h"

#include "platform/runtime.h"
#include "platform/tween.h"

namespace gf {
namespace {
constexpr const char* kDirector = "GameDirector";
constexpr float kSwipeBy = 12;
constexpr double kSpinStep = 0.07;
}  // namespace

void LoadingAction::Awake() {
  tweenMain = Tween::Of(gameObject());
}

void LoadingAction::Start() {
  gd = runtime().Find(kDirector);
  // The window's own spinner first, so that another screen object of that
  // name cannot take its place.
  Object* own = gameObject()->FindDescendant("Spinner");
  spinner = own ? own : runtime().Find("Spinner");
  StartRoutine("SpinRoutine");
}

void LoadingAction::SwipeLeft() {
  // Relative to the current place: from x = 0 the window slides to -12.
  const float x = gameObject()->localPosition.x - kSwipeBy;
  tweenMain->Move({.x = x}, 1, Ease::QuartIn).SetLocal(true).OnComplete("OnEndSwipe");
}

void LoadingAction::OnEndSwipe() {
  bSpin = false;
}

Routine LoadingAction::SpinRoutine() {
  co_await Wait(0);
  // The flag is read once per 0.07 s step, so the handover can trail the slide's end by about that
  // much.
  while (bSpin) {
    if (Object* s = spinner.Get()) s->localRotation += rtAngle.z;
    co_await Wait(kSpinStep);
  }
  Object* director = gd.Get();
  if (!director) director = runtime().Find(kDirector);
  SendMessage(director, "PlayScenario");
  runtime().Destroy(gameObject());
}

}  // namespace gf
