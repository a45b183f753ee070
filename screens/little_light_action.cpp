/*
 * Loops a short run of shared frames at a fixed pace. Unlike the light man, it fills each slot as
 * that frame is first shown, so only the first pass loads anything.
 */
#include "screens/little_light_action.h"

#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {

LightFigureFrames<8>& LittleLightAction::Frames() {
  static LightFigureFrames<8> frames("little_light_");
  return frames;
}

void LittleLightAction::Start() {
  spriter = gameObject()->GetComponent<SpriteRenderer>();
  StartRoutine("DanceRoutine");
}

void LittleLightAction::SetSprite(int idx) {
  CheckSprite(idx);
  if (spriter) spriter->picture = Frames().Slot(idx);
}

Routine LittleLightAction::DanceRoutine() {
  // Without this the first hold would be measured from time 0, not from now.
  pacer_.Reset(runtime().clock.time);
  for (;;) {
    for (int i = 0; i < kFrames; ++i) {
      SetSprite(i);
      co_await Wait(pacer_.Hold(runtime().clock.time, kFrameTime));
    }
  }
}

}  // namespace gf
