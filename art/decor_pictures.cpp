#include "art/gloss.h"
#include "art/makers.h"
#include "art/picture.h"

namespace gf::art::make {
namespace {

const Rgba kCyan = Rgb8(90, 220, 255);

}  // namespace

// Frame round the chip of the level played last.
Image Circuit(int) {
  constexpr float kTexels = 64.0f;
  Canvas c(256, 80, kTexels);  // 4 × 1.25 units
  auto frame = [](Vec2 p) { return Ring(RoundBox(p, {1.68f, 0.5f}, 0.16f), 0.025f); };
  c.Halo(c.Whole(), frame, WithAlpha(Rgb8(255, 220, 90), 0.8f), 0.14f, true);
  c.FillSolid(c.Whole(), frame, Rgb8(255, 244, 200));
  for (float sx : {-1.0f, 1.0f}) {
    auto arrow = [sx](Vec2 p) {
      Poly t;
      t.Add({sx * 1.95f, 0.16f});
      t.Add({sx * 1.95f, -0.16f});
      t.Add({sx * 1.78f, 0});
      return t(p);
    };
    c.Halo(c.Whole(), arrow, WithAlpha(Rgb8(255, 220, 90), 0.8f), 0.08f, true);
    c.FillSolid(c.Whole(), arrow, Rgb8(255, 244, 200));
  }
  return c.ToImage(kTexels);
}

// The map's focus from the keys: a white frame with a cyan glow, a little
// outside the chip so that it reads beside the gold frame of the level
// played last.
Image FocusFrame(int) {
  constexpr float kTexels = 64.0f;
  Canvas c(288, 96, kTexels);  // 4.5 × 1.5 units
  auto frame = [](Vec2 p) { return Ring(RoundBox(p, {2.02f, 0.6f}, 0.22f), 0.05f); };
  c.Halo(c.Whole(), frame, WithAlpha(kCyan, 0.9f), 0.16f, true);
  c.FillSolid(c.Whole(), frame, Rgb8(245, 255, 255));
  return c.ToImage(kTexels);
}

// The light spot sweeping over the map.
Image CircuitSpot(int) {
  constexpr float kTexels = 64.0f;
  Canvas c(96, 96, kTexels);
  c.Glow(c.Whole(), [](Vec2 p) {
    const float r = Len(p) / 0.75f;
    const float a = r < 1 ? (1 - r) * (1 - r) : 0.0f;
    return WithAlpha(Rgb8(255, 250, 220), a * 0.9f);
  });
  return c.ToImage(kTexels);
}

// One unit of glowing wire between two chips of the map.
Image MapWire(int) {
  constexpr float kTexels = 64.0f;
  Canvas c(24, 64, kTexels);
  c.Paint(c.Whole(), [](Vec2 p) {
    const float d = std::fabs(p.x);
    const float core = Smoothstep(0.04f, 0.02f, d), glow = Smoothstep(0.18f, 0.0f, d);
    return WithAlpha(Mix(kCyan, Rgb8(220, 250, 255), core), Clamp01(core + 0.45f * glow * glow));
  });
  return c.ToImage(kTexels);
}

// A steel cog with a glowing hub (the turning gears of the game screen).
Image Gear(int) {
  constexpr float kTexels = 96.0f;
  Canvas c(192, 192, kTexels);  // 2 units
  static const Cog cog(12, 0.78f, 0.97f, 0.13f);
  const Field f = SampleField(c, [](Vec2 p) {
    float d = cog(p) - 0.015f;
    d = Subtract(d, Circle(p, 0.22f));
    for (int i = 0; i < 6; ++i) {
      const float a = kPi / 6 + i * kPi / 3;
      d = Subtract(d, Circle(p - Vec2{0.5f * std::cos(a), 0.5f * std::sin(a)}, 0.12f));
    }
    return d;
  });
  Gloss g;
  g.body = Rgb8(70, 84, 120);
  g.bevel = 0.06f;
  g.glow = 0.45f;
  g.glowColour = kCyan;
  g.glowRadius = 0.06f;
  g.highlight = 0.25f;
  g.sparkle = 0;
  g.inner = 0;
  DrawGlossyBody(c, f, g);
  c.Halo(
      c.Whole(), [](Vec2 p) { return Circle(p, 0.22f); }, WithAlpha(kCyan, 0.0f), 0.1f, true);
  c.FillSolid(
      c.Whole(), [](Vec2 p) { return Ring(Circle(p, 0.3f), 0.02f); }, WithAlpha(kCyan, 0.9f));
  DrawGlossyShine(c, f, g);
  return c.ToImage(kTexels);
}

// A twinkling star for the title's drifting field.
Image Star(int) {
  constexpr float kTexels = 128.0f;
  Canvas c(64, 64, kTexels);
  c.Glow(c.Whole(), [](Vec2 p) {
    const float r = Len(p);
    const float core = Smoothstep(0.06f, 0.0f, r);
    const float halo = r < 0.24f ? (1 - r / 0.24f) * (1 - r / 0.24f) : 0.0f;
    const float rays =
        std::max(0.0f, 1 - std::fabs(p.x) * 40) * std::max(0.0f, 1 - std::fabs(p.y) * 4.2f) +
        std::max(0.0f, 1 - std::fabs(p.y) * 40) * std::max(0.0f, 1 - std::fabs(p.x) * 4.2f);
    return WithAlpha(Mix(Rgb8(160, 200, 255), kWhite, core),
                     Clamp01(core + 0.5f * halo + 0.8f * rays));
  });
  return c.ToImage(kTexels);
}

// Twelve dots fading round a circle; the loading window turns it in 30° steps.
Image Spinner(int) {
  constexpr float kTexels = 128.0f;
  Canvas c(128, 128, kTexels);
  for (int i = 0; i < 12; ++i) {
    const float a = kPi / 2 - i * kPi / 6;
    const Vec2 at{0.36f * std::cos(a), 0.36f * std::sin(a)};
    const float k = 1 - i / 12.0f;
    auto dot = [at](Vec2 p) { return Circle(p - at, 0.065f); };
    c.Halo(c.Whole(), dot, WithAlpha(kCyan, 0.5f * k), 0.06f, true);
    c.FillSolid(c.Whole(), dot, WithAlpha(Mix(kCyan, kWhite, k), 0.25f + 0.75f * k));
  }
  return c.ToImage(kTexels);
}

// The edge cloud that shows the combo timer: a soft white bank (the gauge
// tints it white → green → yellow → red). Lies along the bottom edge of its
// picture; the layout turns it for the other edges.
Image Cloud(int) {
  constexpr float kTexels = 32.0f;
  Canvas c(224, 48, kTexels);  // 7 × 1.5 units
  c.Paint(c.Whole(), [](Vec2 p) {
    const float n = Fbm(p.x * 0.7f + 2, 0.3f, 3, 31);
    const float fine = Fbm(p.x * 2.1f + 5, p.y * 2.1f + 1, 2, 37);
    const float top = -0.75f + 0.55f + 0.6f * n + 0.15f * fine;  // wavy upper edge of the bank
    const float body = 1 - Smoothstep(top - 0.55f, top + 0.1f, p.y);
    const float ends = 1 - Smoothstep(2.6f, 3.5f, std::fabs(p.x));
    return WithAlpha(Mix(Rgb8(214, 222, 240), kWhite, fine), 0.85f * body * body * ends);
  });
  return c.ToImage(kTexels);
}

// The tutorial's pointing hand, a glowing white glove; its pivot is the
// fingertip.
Image Finger(int) {
  constexpr float kTexels = 128.0f;
  Canvas c(160, 192, kTexels);  // 1.25 × 1.5 units
  auto hand = [](Vec2 p) {
    const float finger = Segment(p, {-0.16f, 0.58f}, {-0.12f, 0.0f}) - 0.1f;
    const float palm = RoundBox(p - Vec2{0.05f, -0.28f}, {0.28f, 0.3f}, 0.16f);
    float knuckles = 1e9f;
    for (int i = 0; i < 3; ++i)
      knuckles = std::min(knuckles, Circle(p - Vec2{0.0f + 0.13f * i, -0.02f}, 0.1f));
    const float thumb = Segment(p, {-0.2f, -0.3f}, {-0.36f, -0.08f}) - 0.085f;
    const float cuff = RoundBox(p - Vec2{0.07f, -0.66f}, {0.3f, 0.1f}, 0.05f);
    return SmoothUnion(SmoothUnion(SmoothUnion(finger, palm, 0.05f), knuckles, 0.04f),
                       Union(thumb, cuff), 0.04f);
  };
  c.Halo(c.Whole(), hand, WithAlpha(kCyan, 0.6f), 0.1f);
  const Field f = SampleField(c, hand);
  Gloss g;
  g.body = Rgb8(236, 240, 250);
  g.bevel = 0.1f;
  g.glow = 0;
  g.shadow = 0.3f;
  g.highlightAt = {-0.2f, 0.35f};
  g.highlightSize = {0.05f, 0.18f};
  g.highlightTilt = 0;
  g.sparkle = 0;
  g.inner = 0;
  g.lightFrom = -0.6f;
  g.lightTo = 0.6f;
  g.outline = 0.8f;
  DrawGlossyBody(c, f, g);
  DrawGlossyShine(c, f, g);
  Image img = c.ToImage(kTexels);
  img.pivotX = (0.625f - 0.16f) / 1.25f;
  img.pivotY = (0.75f + 0.68f) / 1.5f;
  return img;
}

// Title emblem: a ring of light round a bolt, with gems in orbit.
Image TitleEmblem(int) {
  constexpr float kTexels = 80.0f;
  Canvas c(320, 320, kTexels);  // 4 units
  auto ring = [](Vec2 p) { return Ring(Circle(p, 1.5f), 0.06f); };
  // The ring's halo and line only matter near radius 1.5: skip the middle.
  auto ringNear = [&](Vec2 p) {
    const float r2 = p.x * p.x + p.y * p.y;
    return r2 < 0.8f ? 1e3f : ring(p);
  };
  c.Halo(c.Whole(), ringNear, WithAlpha(kCyan, 0.7f), 0.4f, true);
  c.FillSolid(c.Whole(), ringNear, Rgb8(200, 245, 255));
  static const Poly bolt = [] {
    Poly p;
    const Vec2 v[] = {{0.25f, 1.2f},  {-0.6f, -0.1f}, {-0.05f, -0.1f},
                      {-0.3f, -1.2f}, {0.62f, 0.18f}, {0.08f, 0.18f}};
    for (Vec2 q : v) p.Add(q);
    return p;
  }();
  const Box boltBox{-1.05f, -1.6f, 1.05f, 1.6f};
  c.Halo(boltBox, bolt, WithAlpha(Rgb8(255, 210, 60), 0.8f), 0.35f, true);
  const Field f =
      SampleField(c, [](Vec2 p) { return bolt(p) - 0.04f; }, {-0.75f, -1.35f, 0.8f, 1.35f});
  Gloss g;
  g.body = Rgb8(255, 212, 40);
  g.bevel = 0.12f;
  g.glow = 0;
  g.highlightAt = {-0.1f, 0.5f};
  g.highlightSize = {0.2f, 0.4f};
  g.highlightTilt = 0.6f;
  g.sparkleAt = {0.2f, 0.9f};
  DrawGlossyBody(c, f, g);
  DrawGlossyShine(c, f, g);
  const Rgba orbit[5] = {Rgb8(234, 44, 60), Rgb8(36, 104, 236), Rgb8(34, 196, 84),
                         Rgb8(156, 64, 226), Rgb8(255, 136, 18)};
  for (int i = 0; i < 5; ++i) {
    const float a = kPi / 2 + i * 2 * kPi / 5 + 0.3f;
    const Vec2 at{1.5f * std::cos(a), 1.5f * std::sin(a)};
    const Field gf = SampleField(c, [at](Vec2 p) { return Circle(p - at, 0.2f); },
                                 {at.x - 0.4f, at.y - 0.4f, at.x + 0.4f, at.y + 0.4f});
    Gloss o;
    o.body = orbit[i];
    o.centre = at;
    o.bevel = 0.05f;
    o.innerRadius = 0.2f;
    o.glowRadius = 0.08f;
    o.highlightAt = at + Vec2{-0.06f, 0.08f};
    o.highlightSize = {0.09f, 0.045f};
    o.sparkle = 0;
    o.lightFrom = at.y - 0.2f;
    o.lightTo = at.y + 0.2f;
    DrawGlossyBody(c, gf, o);
    DrawGlossyShine(c, gf, o);
  }
  return c.ToImage(kTexels);
}

}  // namespace gf::art::make
