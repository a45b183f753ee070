/*
 * Simulates and draws particles, with ageing kept apart from motion. Play seeds the generator,
 * emits the burst and asks for LateUpdate, which ages the broods, removes the dead, records the
 * frame's step and emits by rate, then switches itself off once nothing is left. Render applies
 * the recorded steps before it draws. Two rules hold this together: a brood stays listed as long
 * as it has particles, and step numbers keep counting up when steps are discarded.
 */
#include "platform/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "platform/draw_list.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gf {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t HashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

void ParticleEmitter::Play() {
  const Object& o = *gameObject();
  const Vec3 at = o.position();
  // Hundredths of a unit: the seed must not hang on float noise.
  const auto quantise = [](float v) { return static_cast<uint64_t>(std::llround(v * 100.0f)); };
  uint64_t s = Mix(HashName(o.name()), seed);
  // The play count makes a second Play on the same spot seed differently.
  s = Mix(s, ++plays_);
  s = Mix(Mix(s, quantise(at.x)), quantise(at.y));
  random_.Seed(s);

  if (particles_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  // Without a rate or a duration, the play is the burst alone.
  emitting_ = emissionRate > 0 && duration > 0;
  emitTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
  WantLateUpdate(true);
}

void ParticleEmitter::Stop() {
  emitting_ = false;
}

void ParticleEmitter::Clear() {
  particles_.clear();
  broods_.clear();
  DropSteps();
}

bool ParticleEmitter::AnyAlive(const Object* obj) {
  if (!obj) return false;
  // The class is final: a look at the type is the cast without its search.
  for (const auto& c : obj->components())
    if (typeid(*c) == typeid(ParticleEmitter) && static_cast<const ParticleEmitter&>(*c).IsAlive())
      return true;
  for (const auto& ch : obj->children())
    if (AnyAlive(ch.get())) return true;
  return false;
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
  const Object& o = *gameObject();
  const Vec3 at = o.position();
  const uint64_t frame = o.runtime().clock.frame;
  const float toRad = std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < count && particles_.size() < static_cast<size_t>(maxParticles); ++i) {
    // A burst and rate births in the same frame share a brood unless startLifetime changed in
    // between.
    if (broods_.empty() || broods_.back().bornFrame != frame ||
        broods_.back().lifetime != startLifetime) {
      Brood& b = broods_.emplace_back();
      b.bornFrame = frame;
      b.lifetime = startLifetime;
      // Rising serials keep broods_ sorted, as the binary search in BroodOf needs.
      b.serial = nextBrood_++;
    }
    // With direction 90 and spread 60, a Value of 0 gives 60 degrees and 0.5 gives 90.
    const float angle = (direction + spread * (random_.Value() - 0.5f)) * toRad;
    const float speed = startSpeed * random_.Range(0.5f, 1.0f);
    Particle p;
    p.position = at.xy();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.z = at.z;
    p.brood = broods_.back().serial;
    particles_.push_back(p);
  }
}

// The brood must still be listed, so broods may be erased only after their particles.
const ParticleEmitter::Brood& ParticleEmitter::BroodOf(const Particle& p) const {
  return *std::lower_bound(broods_.begin(), broods_.end(), p.brood,
                           [](const Brood& b, uint32_t serial) { return b.serial < serial; });
}

void ParticleEmitter::CatchUp() const {
  // Steps are numbered across the whole run. With firstStep_ 10 and three steps kept, `end` is 13,
  // and a particle whose brood first aged in step 12 takes only steps_[2].
  const uint32_t end = firstStep_ + static_cast<uint32_t>(steps_.size());
  for (Particle& p : particles_) {
    const uint32_t from = p.nextStep != kNotMoving ? p.nextStep : BroodOf(p).firstStep;
    // Its brood has not aged yet, so no motion is owed.
    if (from == kNotMoving) continue;
    for (uint32_t i = from; i < end; ++i) {
      const Step& s = steps_[i - firstStep_];
      // Velocity changes before position, which then uses the new velocity; the other order would
      // give different paths.
      p.velocity.y -= s.gravity * s.dt;
      p.position = p.position + p.velocity * s.dt;
    }
    p.nextStep = end;
  }
  firstStep_ = end;
  steps_.clear();
}

// Only for when no particle is left to owe these steps.
void ParticleEmitter::DropSteps() {
  firstStep_ += static_cast<uint32_t>(steps_.size());
  steps_.clear();
}

void ParticleEmitter::LateUpdate() {
  // Only Play brings particles or emission back.
  if (particles_.empty() && !emitting_) {
    DropSteps();
    broods_.clear();
    WantLateUpdate(false);
    return;
  }
  // Keeps the list bounded for an emitter that is not being drawn.
  if (steps_.size() >= kStepsKept) CatchUp();
  const Clock& clock = runtime().clock;
  const float dt = clock.deltaTime;
  const uint32_t step = firstStep_ + static_cast<uint32_t>(steps_.size());
  steps_.push_back({dt, gravity});
  // Like a tween, a particle takes its first step in the frame after its
  // birth, so a lifetime of t seconds ends where a Wait(t) from Play would.
  bool anyDead = false;
  for (Brood& b : broods_) {
    if (b.bornFrame != clock.frame) {
      if (b.firstStep == kNotMoving) b.firstStep = step;
      b.age += dt;
    }
    // The small allowance lets a sum of frame times that rounding left just short of the lifetime
    // still count as reached.
    b.dead = b.age + 1e-6f >= b.lifetime;
    anyDead = anyDead || b.dead;
  }
  if (anyDead) {
    for (size_t i = 0; i < particles_.size();) {
      Particle& p = particles_[i];
      if (BroodOf(p).dead) {
        // The last particle fills the gap, so `i` stays put and the newcomer is tested next.
        p = particles_.back();
        particles_.pop_back();
      } else {
        ++i;
      }
    }
    std::erase_if(broods_, [](const Brood& b) { return b.dead; });
  }
  if (particles_.empty()) DropSteps();
  if (!emitting_) return;
  emitTime_ += dt;
  emitDebt_ += emissionRate * dt;
  // Whole particles are born and the fraction is carried over: 1.5 owed per frame gives 1, then 2.
  const int now = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(now);
  Emit(now);
  if (emitTime_ >= duration) {
    if (loop)
      emitTime_ -= duration;
    else
      emitting_ = false;
  }
}

void ParticleEmitter::Render(DrawList& out) const {
  if (!steps_.empty()) CatchUp();
  for (const Particle& p : particles_) {
    const Brood& b = BroodOf(p);
    const float life = b.lifetime > 0 ? std::clamp(b.age / b.lifetime, 0.0f, 1.0f) : 1.0f;
    // Halfway through a life, an endSize of 0.2 gives 0.6 of startSize.
    const float size = startSize * (1.0f + (endSize - 1.0f) * life);
    DrawItem& item = out.Add();
    item.kind = DrawItem::Kind::Particle;
    item.picture.assign(picture);
    item.position = {p.position.x, p.position.y, p.z};
    item.size = {size, size};
    item.color = startColor;
    if (fadeOut) item.color.a *= 1.0f - life;
  }
}

}  // namespace gf
