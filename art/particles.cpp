/*
 * Keeps a fixed table of named particle settings and paints the small textures for them. The table
 * is built on first use and only read afterwards; the lookup and the name list both draw on it, so
 * a look added there shows up in both. Entries refer to their texture by name, while
 * ParticleTexture selects a shape by number.
 */
#include <array>

#include "art/canvas.h"
#include "art/makers.h"
#include "art/particle_look.h"
#include "art/shapes.h"

namespace gf::art {
namespace {

// Particle pictures are white (the emitters tint them) and half a unit wide.
enum ParticleTextureKind { kGlow, kSpark, kSmoke, kHeart, kShard, kRing };

// Takes colour channels as 0 to 255 but alpha as 0 to 1.
constexpr Color Rgb(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// The function-local static is initialised once, even with several threads asking, and its entries
// never move, so pointers into it stay good. Fields an entry doesn't set keep the ParticleLook
// defaults, such as a full-circle spread and additive blending.
const std::array<std::pair<std::string_view, ParticleLook>, 8>& Looks() {
  static const std::array<std::pair<std::string_view, ParticleLook>, 8> looks = [] {
    std::array<std::pair<std::string_view, ParticleLook>, 8> t{};
    ParticleLook burst;
    burst.picture = "ParticleGlow";
    // With rate and duration left at 0, this look is a single puff of 14 particles.
    burst.burst = 14;
    burst.lifeMin = 0.35f;
    burst.lifeMax = 0.7f;
    burst.speedMin = 1.2f;
    burst.speedMax = 3.2f;
    burst.sizeStart = 0.42f;
    burst.sizeEnd = 0.05f;
    burst.colourStart = Rgb(255, 255, 255);
    burst.colourEnd = Rgb(120, 200, 255, 0);
    burst.drag = 3.5f;
    burst.gravity = 1.5f;
    burst.emitRadius = 0.2f;
    t[0] = {"BurstBallEffect", burst};

    // A celebration, not a sparkle: each shell bursts in its own colour
    // (the emitter draws a whole life in the start colour), large, and as
    // many sparks as an emitter holds.
    auto fireworks = [](Color c) {
      ParticleLook f;
      f.picture = "ParticleSpark";
      f.burst = 64;
      f.lifeMin = 1.0f;
      f.lifeMax = 1.6f;
      f.speedMin = 3.0f;
      f.speedMax = 5.5f;
      f.sizeStart = 0.6f;
      f.sizeEnd = 0.18f;
      f.colourStart = c;
      // Same hue as the start, so only alpha changes over the fade.
      f.colourEnd = Color{c.r, c.g, c.b, 0};
      f.gravity = 2.0f;
      f.drag = 1.6f;
      f.spin = 180;
      return f;
    };
    t[1] = {"FireworksBlue", fireworks(Rgb(70, 150, 255))};
    t[2] = {"FireworksRed", fireworks(Rgb(255, 70, 90))};
    t[3] = {"FireworksGreen", fireworks(Rgb(80, 255, 120))};

    ParticleLook poof;
    poof.picture = "ParticleRing";
    poof.burst = 10;
    poof.lifeMin = 0.5f;
    poof.lifeMax = 0.9f;
    poof.speedMin = 0.4f;
    poof.speedMax = 1.4f;
    poof.sizeStart = 0.2f;
    poof.sizeEnd = 0.7f;
    poof.colourStart = Rgb(220, 160, 255);
    poof.colourEnd = Rgb(120, 220, 255, 0);
    poof.drag = 2.0f;
    poof.spin = 90;
    poof.emitRadius = 0.25f;
    t[4] = {"MagicPoof", poof};

    ParticleLook heart;
    heart.picture = "ParticleHeart";
    heart.burst = 8;
    heart.lifeMin = 0.8f;
    heart.lifeMax = 1.2f;
    heart.speedMin = 0.8f;
    heart.speedMax = 1.8f;
    heart.direction = 90;
    heart.spread = 70;
    heart.sizeStart = 0.35f;
    heart.sizeEnd = 0.15f;
    heart.colourStart = Rgb(255, 90, 140);
    heart.colourEnd = Rgb(255, 200, 220, 0);
    // Gravity counts downwards, so a negative value makes the hearts drift up.
    heart.gravity = -0.5f;
    heart.drag = 1.0f;
    heart.additive = false;
    t[5] = {"HeartPickUp", heart};

    ParticleLook ice;
    ice.picture = "ParticleShard";
    ice.burst = 12;
    ice.lifeMin = 0.4f;
    ice.lifeMax = 0.8f;
    ice.speedMin = 1.5f;
    ice.speedMax = 3.0f;
    ice.sizeStart = 0.25f;
    ice.sizeEnd = 0.1f;
    ice.colourStart = Rgb(220, 250, 255);
    ice.colourEnd = Rgb(120, 200, 255, 0);
    ice.gravity = 4.0f;
    ice.drag = 1.0f;
    ice.spin = 360;
    ice.additive = false;
    t[6] = {"IceHit", ice};

    ParticleLook smoke;
    smoke.picture = "ParticleSmoke";
    smoke.burst = 6;
    // Adds a trickle to the burst: 10 a second for 0.3 s is about 3 puffs after the first 6.
    smoke.rate = 10;
    smoke.duration = 0.3f;
    smoke.lifeMin = 0.6f;
    smoke.lifeMax = 1.0f;
    smoke.speedMin = 0.2f;
    smoke.speedMax = 0.6f;
    smoke.direction = 90;
    smoke.spread = 120;
    smoke.sizeStart = 0.5f;
    smoke.sizeEnd = 1.1f;
    smoke.colourStart = Rgb(150, 140, 170, 0.85f);
    smoke.colourEnd = Rgb(90, 80, 110, 0);
    smoke.drag = 0.8f;
    smoke.spin = 40;
    smoke.emitRadius = 0.3f;
    smoke.additive = false;
    t[7] = {"Smoke", smoke};
    return t;
  }();
  return looks;
}

}  // namespace

const ParticleLook* FindParticleLook(std::string_view name) {
  for (const auto& [n, look] : Looks()) {
    // The binding is a reference, so this address points into the static table; binding by value
    // would return a pointer to a dead local.
    if (n == name) return &look;
  }
  return nullptr;
}

const std::vector<std::string_view>& ParticleLookNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    // Names come out in table order, and the views point at string literals, so they don't dangle.
    for (const auto& entry : Looks()) v.push_back(entry.first);
    return v;
  }();
  return names;
}

namespace make {

Image ParticleTexture(int which) {
  constexpr float kTexels = 128.0f;
  // 64 pixels at 128 per unit span 0.5 units, which is why the shapes below work with a radius of
  // 0.25.
  Canvas c(64, 64, kTexels);  // half a unit; the emitters size them
  switch (which) {
    case kGlow:
      c.Paint(c.Whole(), [](Vec2 p) {
        const float r = Len(p) / 0.25f;
        const float a = r < 1 ? (1 - r) * (1 - r) : 0.0f;
        // The centre is clamped to full white; halfway out, at r = 0.5, the second term is gone
        // and alpha is 0.25 * 1.3 = 0.325.
        return WithAlpha(kWhite, Clamp01(a * 1.3f + Smoothstep(0.3f, 0.1f, r) * 0.5f));
      });
      break;
    case kSpark:
      c.Paint(c.Whole(), [](Vec2 p) {
        const float r = Len(p);
        const Vec2 q = Abs(p);
        // The product is zero on both axes and grows between them, leaving a four-pointed star; at
        // (0.05, 0.05) it is already cut to 0.
        const float rays = std::max(0.0f, 1 - q.x * q.y * 600.0f) * std::max(0.0f, 1 - r / 0.25f);
        const float core = r < 0.1f ? (1 - r / 0.1f) : 0.0f;
        return WithAlpha(kWhite, Clamp01(rays + core));
      });
      break;
    case kSmoke:
      c.Paint(c.Whole(), [](Vec2 p) {
        const float n = Fbm(p.x * 9 + 2, p.y * 9 + 5, 3, 41);
        // Noise shifts the radius by up to a quarter either way for n from 0 to 1, which makes the
        // outline ragged.
        const float r = Len(p) / 0.25f + (n - 0.5f) * 0.5f;
        return WithAlpha(Mix(Rgb8(200, 200, 210), kWhite, n), Clamp01(1 - r) * 0.9f);
      });
      break;
    case kHeart: {
      // Scaling the point up by 4 and the distance back down draws the heart at quarter size with
      // distances still in canvas units.
      auto heart = [](Vec2 p) { return Heart(p * 4.0f) * 0.25f; };
      c.Halo(c.Whole(), heart, WithAlpha(kWhite, 0.5f), 0.04f);
      c.Fill(c.Whole(), heart, [](Vec2 p, float) {
        return Mix(Rgb8(230, 230, 236), kWhite, Clamp01(p.y * 4 + 0.5f));
      });
      break;
    }
    case kShard: {
      Poly s;
      s.Add({0.0f, 0.23f});
      s.Add({-0.08f, 0.02f});
      s.Add({0.0f, -0.23f});
      s.Add({0.09f, -0.02f});
      c.Fill(c.Whole(), s, [](Vec2 p, float) {
        return Mix(Rgb8(210, 230, 240), kWhite, Clamp01(p.x * 8 + 0.5f));
      });
      break;
    }
    case kRing:
    default:
      c.Paint(c.Whole(), [](Vec2 p) {
        // Distance from a circle of radius 0.17; with the 0.07 fade the ring runs from 0.10 to
        // 0.24, just inside the border.
        const float d = std::fabs(Len(p) - 0.17f);
        return WithAlpha(kWhite, Clamp01(Smoothstep(0.07f, 0.0f, d) * 0.9f));
      });
      break;
  }
  return c.ToImage(kTexels);
}

}  // namespace make
}  // namespace gf::art
