#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/random.h"

namespace gf {

// A small particle system. Particles are born at the object's world position
// and then live in world space, so moving the emitter leaves them behind.
// Its randomness comes from a generator of its own, seeded from the object's
// name, the emitter's seed, its play count and where it plays: the same game
// draws the same sparks, and sparks never draw from the game's generator.
class ParticleEmitter final : public ComponentT<ParticleEmitter> {
 public:
  std::string picture = "ParticleGlow";
  float startSize = 0.3f;  // world units
  Color startColor;
  float startLifetime = 1.0f;  // seconds; a change reaches particles born after it
  float startSpeed = 2.0f;     // world units per second; each particle gets 50–100 % of it
  float gravity = 0;           // world units per second², downwards
  float direction = 90;        // degrees, centre of the emission arc (90 = up)
  float spread = 360;          // degrees, width of the arc
  int burstCount = 12;         // born at once by Play
  float emissionRate = 0;      // born per second while emitting
  float duration = 0.5f;       // seconds of emission per play
  bool loop = false;           // emission starts over after each duration
  float endSize = 0.2f;        // size at the end of a life, as a fraction of startSize
  bool fadeOut = true;         // opacity runs down to 0 over a life
  int maxParticles = 64;
  uint64_t seed = 0;

  // Starts emitting: the burst now, the rate over `duration`.
  void Play();
  // Stops emitting; particles alive live out their lives.
  void Stop();
  // Removes every particle at once.
  void Clear();
  // Particles alive, or more still to come.
  bool IsAlive() const { return !particles_.empty() || emitting_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // IsAlive of any emitter on obj or below it.
  static bool AnyAlive(const Object* obj);

  void LateUpdate() override;
  void Render(DrawList& out) const override;
  const char* TypeName() const override { return "ParticleEmitter"; }

 private:
  // A particle's picture is the only thing its place and age make: what the
  // game sees is how many are alive. So the particles born in one frame with
  // one lifetime, which age alike, are aged once as a brood, and only a brood
  // that dies walks the particles (taking its own out as one at a time
  // always did, so the rest keep their order). Each frame's step (its
  // deltaTime and gravity) is kept in steps_, and the motion is caught up,
  // the same float steps in the same order, when something draws (Render)
  // or the kept steps grow long: a run without a picture never moves them.
  struct Brood {
    uint64_t bornFrame = 0;
    float lifetime = 1;
    float age = 0;
    uint32_t firstStep = kNotMoving;  // the step it was first aged in
    uint32_t serial = 0;
    bool dead = false;
  };
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float z = 0;
    uint32_t brood = 0;              // its Brood's serial
    uint32_t nextStep = kNotMoving;  // the first step whose motion is still owed
  };
  struct Step {
    float dt;
    float gravity;
  };
  static constexpr uint32_t kNotMoving = UINT32_MAX;
  static constexpr size_t kStepsKept = 64;
  void Emit(int count);
  const Brood& BroodOf(const Particle& p) const;
  // Applies every owed step to every particle.
  void CatchUp() const;
  void DropSteps();

  mutable std::vector<Particle> particles_;
  std::vector<Brood> broods_;  // by serial
  uint32_t nextBrood_ = 0;
  mutable std::vector<Step> steps_;  // steps firstStep_, firstStep_ + 1, ...
  mutable uint32_t firstStep_ = 0;
  Random random_;
  uint32_t plays_ = 0;
  bool emitting_ = false;
  float emitTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the rate
};

}  // namespace gf
