/*
 * Slides its object 17 units to the left, unless a LoadingAction on the same object does so.
 */
#include "screens/layer_action.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "screens/loading_action.h"

namespace gf {
namespace {
constexpr float kSwipeBy = 17;
}  // namespace

void LayerAction::SwipeLeft() {
  if (gameObject()->GetComponent<LoadingAction>()) {
    Log::Debug("LayerAction: \"" + gameObject()->name() + "\" slides with its LoadingAction");
    return;
  }
  if (!tweenMain) tweenMain = Tween::Of(gameObject());
  // Measured from the current place, so a call during a slide aims further left.
  const float x = gameObject()->localPosition.x - kSwipeBy;
  tweenMain->Move({.x = x}, 1, Ease::BackIn).SetLocal(true);
}

}  // namespace gf
