#pragma once

#include <cstdint>

namespace gf {

// The one random generator of the game. Its integer mapping is our own
// (no <random> distributions), so a seed replays the same game with any
// compiler or standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }

  // Uniform integer with a <= r < b; returns a when b <= a.
  int Range(int a, int b);
  // Uniform float with a <= r < b.
  float Range(float a, float b);
  // Uniform float in [0, 1).
  float Value();

  uint32_t NextU32();

 private:
  uint64_t seed_ = 0;
  uint64_t state_ = 0;
};

// The shared generator every game rule draws from.
Random& Rng();

}  // namespace gf
