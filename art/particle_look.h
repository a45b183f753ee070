#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gf::art {

// How one of the game's ready-made particle effects looks: the particle
// picture and the emitter settings a particle component needs. Plain data;
// the runtime's emitter reads it. Times in seconds, distances in world units,
// angles in degrees (0 = +x, counter-clockwise).
struct ParticleLook {
  std::string_view picture;  // a name known to Picture()
  int burst = 0;             // particles emitted at once when played
  float rate = 0;            // particles per second while playing (0: burst only)
  float duration = 0;        // how long it emits; 0 with a burst only
  float lifeMin = 0.5f, lifeMax = 1.0f;
  float speedMin = 0, speedMax = 1;
  float direction = 90, spread = 360;  // emission cone
  float sizeStart = 0.3f, sizeEnd = 0.1f;
  Color colourStart{1, 1, 1, 1}, colourEnd{1, 1, 1, 0};
  float gravity = 0;     // world units / s², downwards
  float drag = 0;        // fraction of speed lost per second
  float spin = 0;        // degrees per second, random sign
  float emitRadius = 0;  // particles start within this distance
  bool additive = true;  // light blending (glows) rather than ordinary alpha
};

// Looks by name: "BurstBallEffect" (the gem burst), "FireworksBlue",
// "FireworksRed", "FireworksGreen", "MagicPoof", "HeartPickUp", "IceHit",
// "Smoke". nullptr for an unknown name.
const ParticleLook* FindParticleLook(std::string_view name);
const std::vector<std::string_view>& ParticleLookNames();

}  // namespace gf::art
