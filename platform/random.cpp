#include "platform/random.h"

namespace gf {

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  state_ = seed;
}

// splitmix64: tiny, fast and well mixed even for neighbouring seeds.
uint32_t Random::NextU32() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<uint32_t>(z >> 32);
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Multiply-shift maps 32 random bits onto the span without a modulo bias
  // worth caring about for spans this small.
  const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r));
}

float Random::Value() {
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float a, float b) {
  return a + (b - a) * Value();
}

Random& Rng() {
  static Random shared;
  return shared;
}

}  // namespace gf
