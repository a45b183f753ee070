/*
 * Keeps a fade loop running by messages: each fade's completion message starts the other, and
 * Start only triggers the first.
 */
#include "screens/blink_action.h"

namespace gf {
namespace {
constexpr float kFaint = 0.3f;
constexpr float kSolid = 0.9f;
}  // namespace

void BlinkAction::Start() {
  tween = Tween::Of(gameObject());
  FadeIn();
}

void BlinkAction::FadeIn() {
  tween->AlphaTo(kFaint, timeIn, esaeIn).OnComplete("FadeOut");
}

void BlinkAction::FadeOut() {
  tween->AlphaTo(kSolid, timeOut, esaeOut).OnComplete("FadeIn");
}

}  // namespace gf
