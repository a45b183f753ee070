/*
 * Draws the pictures of the board, from stones and gem overlays to touch rings and the cell
 * backing, each on a fresh Canvas that ends in ToImage. Shapes are signed distances, negative
 * inside, and layers go down back to front, so the order of the calls decides what covers what. A
 * glossy part samples its shape into a Field and lays it down with DrawGlossyBody; where
 * DrawGlossyShine follows, it takes the same Field and Gloss once the details on top are drawn.
 * The makers share no mutable state, as the static shapes are constant.
 */
#include "art/gloss.h"
#include "art/makers.h"
#include "art/picture.h"

namespace gf::art::make {
namespace {

constexpr float kUnit = 60.0f;  // shape unit of the board pictures, as for gems

// The 0.18 blend rounds the join of globe and neck, where a plain union would leave a crease.
float BulbGlass(Vec2 p) {
  const float globe = Circle(p - Vec2{0, 0.2f}, 0.64f);
  const float neck = RoundBox(p - Vec2{0, -0.42f}, {0.26f, 0.2f}, 0.06f);
  return SmoothUnion(globe, neck, 0.18f);
}

}  // namespace

// The pearl is a light bulb: the heads-up display counts pearls as bulbs.
Image Pearl(int) {
  Canvas c(kGemTexels, kGemTexels, kUnit);
  const Rgba warm = Rgb8(255, 236, 170);
  // Halo also fills the inside of its shape at full strength, so it must come before the glass.
  // Outside it fades with the square: 0.21 out, half the radius, the alpha is 0.7 * 0.25 = 0.175.
  c.Halo(
      c.Whole(),
      [](Vec2 p) {
        return Circle(p - Vec2{0, 0.2f}, 0.6f);
      },
      WithAlpha(Rgb8(255, 210, 90), 0.7f), 0.42f);
  // Sampled once, then used by both the body and the closing shine, so the two keep the same
  // outline.
  const Field f = SampleField(c, BulbGlass);
  Gloss g;
  g.body = warm;
  g.inner = 0.5f;
  g.innerRadius = 0.75f;
  g.centre = {0, 0.2f};
  g.glow = 0;
  g.shadow = 0.3f;
  DrawGlossyBody(c, f, g);
  // Filament: a hot zigzag on two posts.
  const Rgba hot = Rgb8(255, 250, 230);
  // Five points make four segments, so the loop stops one short of the array's end. Subtracting
  // 0.035 turns the distance to a line into a stroke 0.07 wide.
  auto filament = [](Vec2 p) {
    float d = 1e9f;
    const Vec2 pts[] = {{-0.2f, 0.2f}, {-0.1f, 0.34f}, {0, 0.2f}, {0.1f, 0.34f}, {0.2f, 0.2f}};
    for (int i = 0; i < 4; ++i) d = std::min(d, Segment(p, pts[i], pts[i + 1]));
    d = std::min(d, Segment(p, {-0.2f, 0.2f}, {-0.12f, -0.22f}));
    d = std::min(d, Segment(p, {0.2f, 0.2f}, {0.12f, -0.22f}));
    return d - 0.035f;
  };
  // Additive, so the wire lights up the glass around it instead of covering it; the solid wire
  // then goes on top.
  c.Halo(c.Whole(), filament, WithAlpha(Rgb8(255, 190, 60), 0.9f), 0.2f, true);
  c.FillSolid(c.Whole(), filament, hot);
  // Screw base with threads.
  c.Fill(
      {-0.4f, -1.0f, 0.4f, -0.5f},
      [](Vec2 p) {
        return RoundBox(p - Vec2{0, -0.72f}, {0.27f, 0.2f}, 0.05f);
      },
      [](Vec2 p, float) {
        // The sine repeats every 2 pi / 48, about 0.13 units of height, and the share of p.x
        // slants the threads. Brightness falls from the middle to the sides: on a thread's crest
        // the tone is 1.15 at x = 0 but 0.61 at x = 0.27.
        const float thread = 0.5f + 0.5f * std::sin((p.y + p.x * 0.3f) * 48.0f);
        const float side = 1 - std::fabs(p.x) / 0.3f;
        return Tone(Rgb8(170, 176, 190), 0.55f + 0.6f * side * (0.6f + 0.4f * thread));
      });
  // The circle reaches up to -0.8, but the box stops near -0.85 and so trims its top.
  c.FillSolid(
      {-0.2f, -1.0f, 0.2f, -0.85f},
      [](Vec2 p) {
        return Circle(p - Vec2{0, -0.9f}, 0.1f);
      },
      Rgb8(60, 60, 70));
  // Comes last so that the reflection lies over the filament, which then seems to sit inside the
  // glass.
  DrawGlossyShine(c, f, g);
  return c.ToImage(kGemTexels);
}

// A block of dark rock that never moves, with cracks and a cold rim light.
Image Stone(int) {
  Canvas c(kGemTexels, kGemTexels, kUnit);
  // Built on the first call and kept. The corners stand 36 degrees apart at uneven radii, the
  // first at (-0.09, 0.95); the loop count must match the length of r.
  static const Poly rock = [] {
    Poly p;
    const float r[] = {0.95f, 0.9f, 0.97f, 0.88f, 0.96f, 0.92f, 0.97f, 0.9f, 0.94f, 0.89f};
    for (int i = 0; i < 10; ++i) {
      const float a = kPi / 2 + 2 * kPi * i / 10 + 0.1f;
      p.Add({r[i] * std::cos(a), r[i] * std::sin(a)});
    }
    return p;
  }();
  // Taking off 0.04 grows the outline by that much and softens its corners. The grain below tests
  // the bare polygon at -0.02, which leaves a strip about 0.06 wide along the edge free of grain.
  const Field f = SampleField(c, [](Vec2 p) { return rock(p) - 0.04f; });
  Gloss g;
  g.body = Rgb8(92, 92, 104);
  g.bevel = 0.2f;
  g.highlight = 0.12f;
  g.sparkle = 0;
  g.glow = 0;
  g.inner = 0;
  g.topLight = 0.25f;
  DrawGlossyBody(c, f, g);
  // Grain, then cracks.
  c.Paint(c.Whole(), [&](Vec2 p) {
    if (rock(p) > -0.02f) return Rgba{};
    // Noise above 0.5 lightens and noise below it darkens, by more the further it strays: 0.7
    // gives light grain at alpha 0.14, 0.3 gives dark grain at 0.16. At 0.5 both fade to nothing,
    // so the two tones meet without a seam.
    const float n = Fbm(p.x * 5 + 3, p.y * 5 + 1, 3, 7);
    return n > 0.5f ? WithAlpha(Rgb8(150, 150, 165), (n - 0.5f) * 0.7f)
                    : WithAlpha(Rgb8(20, 20, 28), (0.5f - n) * 0.8f);
  });
  auto cracks = [](Vec2 p) {
    float d = Segment(p, {-0.5f, 0.55f}, {-0.1f, 0.12f});
    d = std::min(d, Segment(p, {-0.1f, 0.12f}, {0.05f, -0.3f}));
    d = std::min(d, Segment(p, {-0.1f, 0.12f}, {0.45f, 0.2f}));
    d = std::min(d, Segment(p, {0.05f, -0.3f}, {0.35f, -0.55f}));
    return d - 0.018f;
  };
  // A pale copy of the cracks, moved 0.012 right and down. The dark cracks cover most of it, and
  // the sliver left over reads as a lit lower edge.
  c.FillSolid(
      c.Whole(),
      [&](Vec2 p) {
        return cracks(p - Vec2{0.012f, -0.012f});
      },
      WithAlpha(Rgb8(170, 170, 190), 0.5f));
  c.FillSolid(c.Whole(), cracks, Rgb8(16, 16, 22));
  return c.ToImage(kGemTexels);
}

// Ice laid over a frozen gem: clear in the middle so the gem shows through,
// frosted towards the edges.
Image Frozen(int) {
  Canvas c(kGemTexels, kGemTexels, kUnit);
  auto block = [](Vec2 p) { return RoundBox(p, {0.98f, 0.98f}, 0.22f); };
  const Rgba ice = Rgb8(200, 240, 255);
  // Depth below the surface is -d. The edge term drops from 1 at the outline to 0 at 0.32 deep,
  // taking the base alpha from 0.78 down to 0.28; the noise is multiplied by it too, so the middle
  // stays even and clear.
  c.Fill(c.Whole(), block, [&](Vec2 p, float d) {
    const float frost = Fbm(p.x * 6, p.y * 6, 3, 11);
    const float edge = 1 - Smoothstep(0.0f, 0.32f, -d);
    return WithAlpha(Mix(ice, kWhite, edge * 0.5f), 0.28f + 0.5f * edge + 0.2f * frost * edge);
  });
  // Facet streaks and cracks.
  c.Paint(c.Whole(), [&](Vec2 p) {
    if (block(p) > -0.04f) return Rgba{};
    // The sum is constant along lines falling from upper left to lower right, so each streak is a
    // diagonal band across the upper right. They cover sums of 0.58 to 0.82 and 0.9 to 1.0 and
    // never overlap, which keeps the alpha at 0.5 or less.
    const float s = p.x + p.y;
    const float streak = Smoothstep(0.12f, 0.0f, std::fabs(s - 0.7f)) * 0.5f +
                         Smoothstep(0.05f, 0.0f, std::fabs(s - 0.95f)) * 0.4f;
    return WithAlpha(kWhite, streak);
  });
  // Three of the cracks meet at (0.45, -0.42); the fourth stands alone on the left.
  auto cracks = [](Vec2 p) {
    float d = Segment(p, {0.95f, -0.3f}, {0.45f, -0.42f});
    d = std::min(d, Segment(p, {0.45f, -0.42f}, {0.2f, -0.85f}));
    d = std::min(d, Segment(p, {0.45f, -0.42f}, {0.3f, -0.1f}));
    d = std::min(d, Segment(p, {-0.95f, 0.4f}, {-0.6f, 0.5f}));
    return d - 0.014f;
  };
  c.FillSolid(c.Whole(), cracks, WithAlpha(kWhite, 0.85f));
  // Drawn last to give the block a crisp border, whiter in the upper half as if lit from above.
  c.Fill(
      c.Whole(), [&](Vec2 p) { return Ring(block(p), 0.025f); },
      [&](Vec2 p, float) { return WithAlpha(Mix(ice, kWhite, p.y > 0 ? 0.8f : 0.2f), 0.9f); });
  return c.ToImage(kGemTexels);
}

// A bound gem is strapped by two insulated cables held by a padlock.
Image Bound(int) {
  Canvas c(kGemTexels, kGemTexels, kUnit);
  // Paints one cable from a to b, which must differ because the direction is divided by its
  // length. The normal n is the direction turned a quarter left. Both calls run left to right, so
  // n points upwards; swapping the ends would move the bright strip to the underside.
  auto cable = [&](Vec2 a, Vec2 b) {
    const Vec2 dir = b - a;
    const float len = Len(dir);
    const Vec2 n{-dir.y / len, dir.x / len};
    c.Fill(
        c.Whole(), [&](Vec2 p) { return Segment(p, a, b) - 0.13f; },
        [&](Vec2 p, float) {
          const float across = Dot(p - a, n) / 0.13f;  // -1..1 over the cable
          // Stripes follow the length, one every 2 pi / 30 or about 0.21 units, and the across
          // term slants them like twisted strands.
          const float twist = 0.5f + 0.5f * std::sin(Dot(p - a, dir * (1 / len)) * 30 + across * 2);
          // The parabola makes the cable look round: the tone is 0.45 at its edges and up to 1.35
          // on the axis. The strip between 0.2 and 0.55 adds a fixed highlight.
          const float k = 0.45f + 0.9f * (1 - across * across) * (0.7f + 0.3f * twist) +
                          (across > 0.2f && across < 0.55f ? 0.5f : 0.0f);
          return Tone(Rgb8(52, 56, 70), k);
        });
    // A second coat over the same shape tints only the outer 40 percent on each side, reaching
    // alpha 0.35 at the very edge.
    c.Fill(
        c.Whole(), [&](Vec2 p) { return Segment(p, a, b) - 0.13f; },
        [&](Vec2 p, float) {
          const float across = Dot(p - a, n) / 0.13f;
          return WithAlpha(Rgb8(255, 160, 60), 0.35f * Smoothstep(0.6f, 1.0f, std::fabs(across)));
        });
  };
  cable({-1.1f, -0.75f}, {1.1f, 0.75f});
  cable({-1.1f, 0.75f}, {1.1f, -0.75f});
  // Padlock at the crossing.
  const Field shackle = SampleField(c, [](Vec2 p) {
    // The second term keeps only what lies above y = 0.05, which cuts the ring to an arch. It is
    // drawn before the lock body, so the body lies over its feet.
    return Intersect(Ring(Circle(p - Vec2{0, 0.08f}, 0.17f), 0.05f), -p.y + 0.05f);
  });
  Gloss steel;
  steel.body = Rgb8(190, 196, 210);
  steel.bevel = 0.05f;
  steel.glow = 0;
  steel.shadow = 0.3f;
  steel.highlight = 0;
  steel.sparkle = 0;
  DrawGlossyBody(c, shackle, steel);
  const Field lock = SampleField(c, [](Vec2 p) {
    return RoundBox(p - Vec2{0, -0.14f}, {0.26f, 0.2f}, 0.06f);
  });
  Gloss gold;
  gold.body = Rgb8(246, 190, 40);
  gold.bevel = 0.08f;
  gold.glow = 0.2f;
  gold.shadow = 0.5f;
  gold.highlightAt = {-0.1f, -0.04f};
  gold.highlightSize = {0.14f, 0.05f};
  gold.highlightTilt = 0;
  gold.sparkleAt = {0.15f, -0.02f};
  gold.sparkleSize = 0.04f;
  gold.centre = {0, -0.14f};
  DrawGlossyBody(c, lock, gold);
  // The keyhole goes between the lock's body and its shine, so the reflection passes over it.
  c.FillSolid(
      c.Whole(),
      [](Vec2 p) {
        return Union(Circle(p - Vec2{0, -0.1f}, 0.05f),
                     RoundBox(p - Vec2{0, -0.2f}, {0.02f, 0.07f}, 0.01f));
      },
      Rgb8(70, 40, 10));
  DrawGlossyShine(c, lock, gold);
  return c.ToImage(kGemTexels);
}

// Essence badges: a coloured frame round the whole gem (readable at a glance)
// and an emblem on a dark disc over the gem's own mark.
Image Badge(int which) {
  Canvas c(kGemTexels, kGemTexels, kUnit);
  const Rgba colours[3] = {Rgb8(255, 120, 30), Rgb8(60, 220, 255), Rgb8(255, 230, 60)};
  // The index is used directly, so which must be 0, 1 or 2. The colour chosen here also drives the
  // frame, the disc's glow and the emblem.
  const Rgba col = colours[which];
  if (which == 0) {
    auto frame = [](Vec2 p) { return Ring(RoundBox(p, {0.93f, 0.93f}, 0.26f), 0.035f); };
    c.Halo(c.Whole(), frame, WithAlpha(col, 0.8f), 0.14f, true);
    // A tone of 1.4 mixes in 32 percent white, so the line is paler than its halo: (255, 120, 30)
    // becomes about (255, 163, 102).
    c.FillSolid(c.Whole(), frame, Tone(col, 1.4f));
  } else if (which == 1) {
    auto ring = [](Vec2 p) { return Ring(Circle(p, 0.93f), 0.035f); };
    c.Halo(c.Whole(), ring, WithAlpha(col, 0.8f), 0.14f, true);
    c.FillSolid(c.Whole(), ring, Tone(col, 1.4f));
  } else {
    // A crackling arc: a ring wobbling by a sum of sines.
    auto arc = [](Vec2 p) {
      // The second wave is turned by 0.3 and has twice the rate, so the wobble looks irregular.
      // With both terms within -1..1 the radius stays between 0.815 and 0.985.
      const Vec2 h = AngleHarmonic(p, 8);
      const Vec2 h2 = AngleHarmonic(Rotate(p, 0.3f), 16);
      const float r = 0.9f + 0.05f * h.y + 0.035f * h2.x;
      return std::fabs(Len(p) - r) - 0.028f;
    };
    c.Halo(c.Whole(), arc, WithAlpha(col, 0.9f), 0.16f, true);
    c.FillSolid(c.Whole(), arc, Tone(col, 1.6f));
  }
  // Emblem disc.
  const Field disc = SampleField(c, [](Vec2 p) { return Circle(p, 0.36f); });
  Gloss g;
  g.body = Rgb8(28, 24, 44);
  g.bevel = 0.08f;
  g.glow = 0.6f;
  g.glowColour = WithAlpha(col, 1);
  g.glowRadius = 0.1f;
  g.shadow = 0.4f;
  g.highlightAt = {-0.1f, 0.18f};
  g.highlightSize = {0.16f, 0.07f};
  g.highlight = 0.35f;
  g.sparkle = 0;
  g.inner = 0;
  DrawGlossyBody(c, disc, g);
  const Rgba ink = Tone(col, 1.3f);
  if (which == 0) {
    // A round bomb with a lit fuse.
    auto icon = [](Vec2 p) {
      float d = Circle(p - Vec2{-0.03f, -0.05f}, 0.16f);
      d = std::min(d, RoundBox(p - Vec2{0.07f, 0.09f}, {0.05f, 0.04f}, 0.01f));
      d = std::min(d, Segment(p, {0.09f, 0.13f}, {0.16f, 0.2f}) - 0.018f);
      return d;
    };
    // The spark is laid down before the bomb, so the fuse is drawn over it where they meet.
    static const Poly spark = StarPoly(4, 0.085f, 0.025f, 0.3f, {0.19f, 0.23f});
    c.Halo(c.Whole(), spark, WithAlpha(Rgb8(255, 230, 120), 0.9f), 0.07f, true);
    c.FillSolid(c.Whole(), spark, Rgb8(255, 250, 210));
    c.Halo(c.Whole(), icon, WithAlpha(col, 0.7f), 0.08f, true);
    c.FillSolid(c.Whole(), icon, ink);
  } else if (which == 1) {
    auto icon = [](Vec2 p) {
      return Union(RoundBox(p, {0.22f, 0.06f}, 0.03f), RoundBox(p, {0.06f, 0.22f}, 0.03f));
    };
    c.Halo(c.Whole(), icon, WithAlpha(col, 0.7f), 0.08f, true);
    c.FillSolid(c.Whole(), icon, ink);
  } else {
    // The corners all lie within 0.29 of the centre, inside the disc of radius 0.36.
    static const Poly bolt = [] {
      Poly p;
      const Vec2 v[] = {{0.06f, 0.28f},   {-0.14f, -0.02f}, {-0.01f, -0.02f},
                        {-0.07f, -0.28f}, {0.15f, 0.05f},   {0.02f, 0.05f}};
      for (Vec2 q : v) p.Add(q);
      return p;
    }();
    c.Halo(c.Whole(), bolt, WithAlpha(col, 0.7f), 0.08f, true);
    c.FillSolid(c.Whole(), bolt, ink);
  }
  DrawGlossyShine(c, disc, g);
  return c.ToImage(kGemTexels);
}

// Touch rings, white so the touch handler can tint them with the gem colour;
// the hazard ring is jagged like a spark.
Image TouchRing(int hazard) {
  Canvas c(kGemTexels, kGemTexels, kUnit);
  // Any value other than 0 gives the jagged ring.
  if (hazard == 0) {
    auto ring = [](Vec2 p) { return Ring(Circle(p, 0.8f), 0.045f); };
    c.Halo(c.Whole(), ring, WithAlpha(kWhite, 0.6f), 0.22f);
    c.FillSolid(c.Whole(), ring, kWhite);
    c.FillSolid(
        c.Whole(), [](Vec2 p) { return Ring(Circle(p, 0.66f), 0.012f); }, WithAlpha(kWhite, 0.5f));
  } else {
    auto spikes = [](Vec2 p) {
      const Vec2 h = AngleHarmonic(p, 16);
      // The arcsine straightens the wave into even, pointed teeth: h.y = 0.5 gives a saw of 1/3
      // and a radius of 0.76. The clamp matters because rounding just past 1 would make asin
      // return NaN.
      const float saw = std::fabs(std::asin(std::clamp(h.y, -1.0f, 1.0f))) / (kPi / 2);
      return std::fabs(Len(p) - (0.72f + 0.12f * saw)) - 0.035f;
    };
    c.Halo(c.Whole(), spikes, WithAlpha(kWhite, 0.6f), 0.2f);
    c.FillSolid(c.Whole(), spikes, kWhite);
  }
  return c.ToImage(kGemTexels);
}

// The smoke cover: a thick billow of puffs that hides the gem beneath, lit
// from above like the rest of the board.
Image Blind(int) {
  Canvas c(160, 160, 128.0f);  // 1.25 units across: it overlaps the cell edges
  struct Puff {
    Vec2 at;
    float r;
  };
  static const Puff puffs[] = {{{-0.3f, -0.22f}, 0.34f}, {{0.28f, -0.24f}, 0.36f},
                               {{0.0f, 0.05f}, 0.42f},   {{-0.38f, 0.16f}, 0.28f},
                               {{0.36f, 0.18f}, 0.3f},   {{0.02f, 0.4f}, 0.3f}};
  constexpr float kSize = 0.8f;  // puffs are laid out for a 1.4-unit billow
  // The point is divided by kSize and the distance multiplied by it again, so the result is back
  // in canvas units and Fill's edge stays one pixel wide. The noise roughens the outline: a value
  // of 0.7 pulls it in by 0.2 * 0.12 * 0.8, about 0.019.
  auto billow = [](Vec2 p) {
    p = p * (1 / kSize);
    float d = 1e3f;
    for (const Puff& f : puffs) d = SmoothUnion(d, Circle(p - f.at, f.r), 0.08f);
    return (d + (Fbm(p.x * 4 + 2, p.y * 4 + 7, 2, 23) - 0.5f) * 0.12f) * kSize;
  };
  c.Halo(c.Whole(), billow, WithAlpha(Rgb8(40, 30, 60), 0.5f), 0.08f);
  c.Fill(c.Whole(), billow, [&](Vec2 p, float d) {
    // Each puff is lit on its top: shade by the height inside the nearest puff.
    float lit = 0;
    // Point and depth go back to layout units to match the puffs' centres and radii.
    p = p * (1 / kSize);
    d /= kSize;
    for (const Puff& f : puffs) {
      const Vec2 q = p - f.at;
      const float inside = 1 - Len(q) / f.r;
      // The brightest puff wins. Straight above a centre by half a radius this gives 0.68, and as
      // far below it 0.32. A point outside all the circles, in the blended seams, keeps 0 and is
      // shaded by noise alone.
      if (inside > 0) lit = std::max(lit, inside * 0.4f + 0.6f * Clamp01(0.5f + q.y / f.r * 0.6f));
    }
    const float n = Fbm(p.x * 6, p.y * 6, 2, 29);
    const float rim = 1 - Smoothstep(0.0f, 0.08f, -d);
    Rgba col = Mix(Rgb8(62, 52, 88), Rgb8(178, 168, 206), Clamp01(lit * 0.85f + n * 0.25f));
    col = Mix(col, Rgb8(40, 32, 62), rim * 0.5f);
    return col;
  });
  return c.ToImage(128.0f);
}

// One cell of the board's backing: dark glass with a faint circuit trace.
Image BoardCell(int) {
  Canvas c(kGemTexels, kGemTexels, 64.0f);
  c.Fill(
      c.Whole(),
      [](Vec2 p) {
        return RoundBox(p, {0.97f, 0.97f}, 0.16f);
      },
      [](Vec2 p, float d) {
        const float rim = 1 - Smoothstep(0.0f, 0.12f, -d);
        Rgba base = Mix(Rgb8(22, 26, 58), Rgb8(70, 90, 170), rim * 0.8f);
        // The trace runs level at y = -0.5 from the left edge to x = 0.2, then climbs at 45
        // degrees towards (1.0, 0.3), past the right edge of the cell. The comparisons cut each
        // line off where the other takes over.
        const float trace =
            Smoothstep(0.03f, 0.0f, std::fabs(p.y + 0.5f)) * (p.x < 0.2f ? 1.0f : 0.0f) +
            Smoothstep(0.03f, 0.0f, std::fabs(p.x - 0.2f - (p.y + 0.5f))) *
                (p.y > -0.5f && p.y < 0.3f ? 1.0f : 0.0f);
        base = Mix(base, Rgb8(80, 120, 220), Clamp01(trace) * 0.35f);
        // The glass is thinnest in the middle, at alpha 0.55, and rises to 0.9 at the rim.
        return WithAlpha(base, 0.55f + 0.35f * rim);
      });
  return c.ToImage(kGemTexels);
}

}  // namespace gf::art::make
