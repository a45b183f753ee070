#pragma once

#include <string_view>

namespace gf {

class ParticleEmitter;

// Gives an emitter one of the ready-made looks of art/ ("BurstBallEffect",
// "Smoke", the fireworks, …). False, and the emitter unchanged, for a name
// art does not know.
bool ApplyParticleLook(ParticleEmitter& emitter, std::string_view lookName);

}  // namespace gf
