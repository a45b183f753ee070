/*
 * Draws the frames of two looping figures as glowing strokes. Each maker turns the frame number
 * into a phase, places joints from sines and cosines of it, and joins them with Bone segments. The
 * distance to the nearest part then decides a texel's colour and opacity, as a hot core inside a
 * fading halo. LightMan leaves that shading to LightStroke; LittleLight does its own and paints
 * eyes on top.
 */
#include "art/canvas.h"
#include "art/makers.h"
#include "art/shapes.h"

namespace gf::art::make {
namespace {

struct Bone {
  Vec2 a, b;
};

Vec2 Limb(Vec2 from, float length, float angle) {
  // angle 0 points straight down, positive swings forward (+x).
  return from + Vec2{length * std::sin(angle), -length * std::cos(angle)};
}

// A figure drawn in light: white-hot strokes with a coloured halo.
template <class Shape>
Image LightStroke(int w, int h, float texels, Shape distance, Rgba halo, float core, float reach) {
  Canvas c(w, h, texels);
  c.Paint(c.Whole(), [&](Vec2 p) {
    const float d = distance(p);
    // The halo's t falls to 0 exactly at reach, so this early exit leaves no visible edge.
    if (d > reach) return Rgba{};
    const float hot = Clamp01((core - d) * texels + 0.5f);
    const float t = 1 - std::max(d - core, 0.0f) / (reach - core);
    const float glow = t * t * halo.a;
    const float a = hot + glow * (1 - hot);
    // The core's share of the total opacity picks the colour; the floor avoids dividing by zero
    // where both parts are 0.
    return WithAlpha(Mix(halo, Rgb8(240, 252, 255), hot / std::max(a, 1e-4f)), a);
  });
  return c.ToImage(texels);
}

}  // namespace

// Frame `frame` (0..18) of the running light man: one stride per 19 frames.
Image LightMan(int frame) {
  const float phase = 2 * kPi * frame / 19.0f;
  const float bob = 0.035f * std::cos(2 * phase);
  const Vec2 hip{-0.02f, -0.12f + bob};
  const Vec2 neck = hip + Vec2{0.1f, 0.46f};
  const Vec2 shoulder = neck - Vec2{0.02f, 0.05f};
  const Vec2 head = neck + Vec2{0.06f, 0.17f};
  Bone bones[9];
  int n = 0;
  bones[n++] = {hip, neck};
  for (int side = 0; side < 2; ++side) {
    const float psi = phase + side * kPi;
    const float thigh = -0.05f + 0.75f * std::sin(psi);
    const Vec2 knee = Limb(hip, 0.34f, thigh);
    // Stays between 0.25 and 1.35, so the shin folds backwards from the thigh and the knee does
    // not bend the wrong way.
    const float bend = 0.25f + 1.1f * (0.5f + 0.5f * std::cos(psi + 0.6f));
    const Vec2 foot = Limb(knee, 0.34f, thigh - bend);
    bones[n++] = {hip, knee};
    bones[n++] = {knee, foot};
    // Opposite in sign to the thigh's swing, so each arm moves against the leg of its own side.
    const float upper = -0.8f * std::sin(psi);
    const Vec2 elbow = Limb(shoulder, 0.24f, upper);
    const Vec2 hand = Limb(elbow, 0.22f, upper + 1.4f);
    bones[n++] = {shoulder, elbow};
    bones[n++] = {elbow, hand};
  }
  auto figure = [&](Vec2 p) {
    float d = Circle(p - head, 0.1f);
    for (int i = 0; i < n; ++i) d = std::min(d, Segment(p, bones[i].a, bones[i].b) - 0.012f);
    return d;
  };
  return LightStroke(96, 128, 80.0f, figure, WithAlpha(Rgb8(80, 200, 255), 0.85f), 0.035f, 0.2f);
}

// Frame `frame` (0..7) of the dancing little light: a hop with waving arms.
Image LittleLight(int frame) {
  const float phase = 2 * kPi * frame / 8.0f;
  // The absolute value gives two hops a loop: down at frames 0 and 4, highest at 2 and 6. The
  // squash below follows it, 1.1 (wide and flat) when down and 0.9 at the peaks.
  const float hop = 0.07f * std::fabs(std::sin(phase));
  const float squash = 1 + 0.1f * std::cos(2 * phase);
  const Vec2 body{0.0f, -0.05f + hop};
  const float wave = 0.9f * std::sin(phase);
  Bone bones[4];
  bones[0] = {
      body + Vec2{-0.14f, 0.02f},
      body + Vec2{-0.14f, 0.02f} + Vec2{-0.2f * std::cos(wave), 0.2f * std::sin(wave) + 0.08f}};
  bones[1] = {
      body + Vec2{0.14f, 0.02f},
      body + Vec2{0.14f, 0.02f} + Vec2{0.2f * std::cos(wave), -0.2f * std::sin(wave) + 0.08f}};
  const float step = 0.06f * std::sin(phase);
  // The feet stay at y = -0.36 whatever the hop, so the legs stretch as the body rises.
  bones[2] = {body + Vec2{-0.07f, -0.14f}, Vec2{-0.1f + step, -0.36f}};
  bones[3] = {body + Vec2{0.07f, -0.14f}, Vec2{0.1f + step, -0.36f}};
  Canvas c(80, 80, 100.0f);
  const Rgba halo = WithAlpha(Rgb8(255, 200, 80), 0.85f);
  auto limbs = [&](Vec2 p) {
    float d = 1e9f;
    for (const Bone& b : bones) d = std::min(d, Segment(p, b.a, b.b) - 0.012f);
    return d;
  };
  auto orb = [&](Vec2 p) {
    const Vec2 q = p - body;
    return Len({q.x / squash, q.y * squash}) - 0.15f;
  };
  c.Paint(c.Whole(), [&](Vec2 p) {
    const float d = std::min(limbs(p), orb(p));
    // Same shading as LightStroke with core 0.025 and reach 0.18; the 0.155 below is their
    // difference, so the three must change together.
    if (d > 0.18f) return Rgba{};
    const float hot = Clamp01((0.025f - d) * 100 + 0.5f);
    const float t = 1 - std::max(d - 0.025f, 0.0f) / 0.155f;
    const float a = hot + t * t * halo.a * (1 - hot);
    return WithAlpha(Mix(halo, Rgb8(255, 250, 230), hot / std::max(a, 1e-4f)), a);
  });
  // Eyes, closing on the beat.
  const float blink = frame % 4 == 0 ? 0.3f : 1.0f;
  for (float ex : {-0.05f, 0.05f}) {
    c.FillSolid(
        c.Whole(),
        [&](Vec2 p) {
          const Vec2 q = p - body - Vec2{ex, 0.03f};
          // An ellipse, scaled back to units by its half-width. On frames 0 and 4 its half-height
          // shrinks from 0.04 to 0.012.
          return (Len({q.x / 0.025f, q.y / (0.04f * blink)}) - 1.0f) * 0.025f;
        },
        Rgb8(90, 50, 10));
  }
  return c.ToImage(100.0f);
}

}  // namespace gf::art::make
