/*
 * Plays the puff over a gem, polls until no particle is alive, then returns the object to its pool
 * by message and parks it. The emitter list is rebuilt before each burst and each change of play
 * time.
 */
#include "effects/smoke_action.h"

#include "effects/effect_pools.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// Takes an object's own emitters before those of its children, so the first entry belongs to the
// root if it has one.
void CollectEmitters(const Object& o, std::vector<ParticleEmitter*>& out) {
  for (const auto& c : o.components())
    if (auto* e = dynamic_cast<ParticleEmitter*>(c.get())) out.push_back(e);
  for (const auto& ch : o.children()) CollectEmitters(*ch, out);
}

}  // namespace

void SmokeAction::Awake() {
  gm = runtime().Find("GameDirector");
  FindSystems();
}

// Looked up again each time: a layout may give the puff more emitters after
// adding this actor.
void SmokeAction::FindSystems() {
  // Without this, each lookup would append the same emitters again.
  pss.clear();
  CollectEmitters(*gameObject(), pss);
  ps = pss.empty() ? nullptr : pss.front();
}

void SmokeAction::Burst() {
  FindSystems();
  if (ps) ps->Play();
  // Drops the watcher of an earlier burst, leaving one routine to return the puff.
  StopRoutine("CheckIfAlive");
  StartRoutine("CheckIfAlive", kCheckPeriod);
}

void SmokeAction::SetPlayTime(float tm) {
  FindSystems();
  // Reaches every emitter found, nested ones included, while Burst starts the first.
  for (ParticleEmitter* e : pss) e->startLifetime = tm;
}

Routine SmokeAction::CheckIfAlive(float period) {
  do {
    co_await Wait(period);
  } while (ParticleEmitter::AnyAlive(gameObject()));
  if (ps) ps->Stop();
  if (!gm) gm = runtime().Find("GameDirector");
  SendMessage(gm.Get(), kPushSmokeAnim, gameObject());
  gameObject()->SetPosition(BoardConst::readyPosBurst);
}

}  // namespace gf
