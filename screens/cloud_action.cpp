#include "screens/cloud_action.h"

#include <algorithm>

#include "board/ut.h"
#include "platform/renderer.h"
#include "platform/tween.h"

namespace gf {
namespace {
// The green step takes what is left of the combo time after the yellow
// (1.5 s) and red (1 s) steps.
constexpr float kLaterSteps = 2.5f;
}  // namespace

void CloudAction::Awake() {
  tween = Tween::Of(gameObject());
}

// The scene places the cloud after adding its components, so the waiting
// place is read once it stands, before the first frame.
void CloudAction::Start() {
  TakeInitPos();
}

void CloudAction::TakeInitPos() {
  if (initTaken_) return;
  initTaken_ = true;
  initPos = gameObject()->position();
}

void CloudAction::MoveViewPos(float aTime) {
  TakeInitPos();
  gameObject()->SetPosition(viewPos);
  for (auto& c : gameObject()->components())
    if (Renderer* r = AsRenderer(c.get())) r->color = UT::clWhite;
  // A combo time shorter than the later steps (the default 1.7 s is) skips
  // the green step rather than running it backwards.
  const float green = std::max(0.0f, aTime - kLaterSteps);
  tween->ColorTo(UT::clGreen, green, Ease::Linear).OnComplete("OnStep2");
}

void CloudAction::OnStep2() {
  tween->ColorTo(UT::clYellow, 1.5f, Ease::Linear).OnComplete("OnStep3");
}

void CloudAction::OnStep3() {
  tween->ColorTo(UT::clRed, 1.0f, Ease::Linear);
}

void CloudAction::RestorePos() {
  TakeInitPos();
  // Out of view the colours would run on for nothing.
  tween->Stop(TweenChannel::Color);
  gameObject()->SetPosition(initPos);
}

}  // namespace gf
