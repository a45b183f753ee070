#include "screens/gear_action.h"

#include "platform/tween.h"

namespace gf {

// Started before the first frame rather than when added, so that the
// settings the scene gives the gear are the ones it turns with.
void GearAction::Start() {
  if (gameObject()->name() == "Gear1") maxPos = -maxPos;
  tween = Tween::Of(gameObject());
  tween->RotateTo(maxPos, roundTime, Ease::Linear).SetLoop(LoopType::Loop);
}

}  // namespace gf
