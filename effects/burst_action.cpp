/*
 * Plays the sparks of one burst, then polls until no particle is alive and hands the object back
 * to the pool by message, parking it off its cell.
 */
#include "effects/burst_action.h"

#include "board/board_types.h"
#include "effects/effect_pools.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"

namespace gf {

void BurstAction::Awake() {
  gm = runtime().Find("GameDirector");
}

void BurstAction::Burst(int) {
  if (!ps) ps = gameObject()->GetComponentInChildren<ParticleEmitter>();
  if (ps) ps->Play();
  // A second burst before the first has died must not return it twice.
  StopRoutine("CheckIfAlive");
  StartRoutine("CheckIfAlive", kCheckPeriod);
}

// Waits before the first check, so the end is noticed on a multiple of the period: with 0.5,
// sparks gone at 0.7 are returned at 1.0.
Routine BurstAction::CheckIfAlive(float period) {
  do {
    co_await Wait(period);
  } while (ParticleEmitter::AnyAlive(gameObject()));
  if (ps) ps->Stop();
  if (!gm) gm = runtime().Find("GameDirector");
  SendMessage(gm.Get(), kPushBurstAnim, gameObject());
  gameObject()->SetPosition(BoardConst::readyPosBurst);
}

}  // namespace gf
