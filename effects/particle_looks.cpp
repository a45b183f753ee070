#include "effects/particle_looks.h"

#include <string>

#include "art/particle_look.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"

namespace gf {

bool ApplyParticleLook(ParticleEmitter& emitter, std::string_view lookName) {
  const art::ParticleLook* look = art::FindParticleLook(lookName);
  if (!look) {
    Log::Error("<color=red>no particle look \"" + std::string(lookName) + "\"</color>");
    return false;
  }
  // The emitter gives every particle one lifetime and scales its speed
  // between half and all of startSpeed; the look's longest life and top
  // speed keep its reach.
  emitter.picture = std::string(look->picture);
  emitter.burstCount = look->burst;
  emitter.emissionRate = look->rate;
  emitter.duration = look->duration;
  emitter.startLifetime = look->lifeMax;
  emitter.startSpeed = look->speedMax;
  emitter.direction = look->direction;
  emitter.spread = look->spread;
  emitter.startSize = look->sizeStart;
  emitter.endSize = look->sizeStart > 0 ? look->sizeEnd / look->sizeStart : 1.0f;
  emitter.startColor = look->colourStart;
  emitter.fadeOut = look->colourEnd.a < look->colourStart.a;
  emitter.gravity = look->gravity;
  return true;
}

}  // namespace gf
