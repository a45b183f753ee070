/*
 * Draws the interface pictures in code, from signed distance functions that are negative inside a
 * shape. A typical maker opens a Canvas, samples its outline into a Field, sets up a Gloss, calls
 * DrawGlossyBody, lays details on top and finishes with DrawGlossyShine and ToImage. Later calls
 * paint over earlier ones, so halos come before the shapes they surround and the shine comes last.
 * Coordinates are in drawing units with the origin at the centre and y pointing up. The int
 * parameter picks a variant where a maker has several, and is ignored elsewhere.
 */
#include "art/gloss.h"
#include "art/makers.h"
#include "art/picture.h"

namespace gf::art::make {
namespace {

constexpr float kUiTexels = 128.0f;  // texels per world unit of the interface pictures
const Rgba kCyan = Rgb8(90, 220, 255);
const Rgba kPlate = Rgb8(36, 62, 150);

Poly Arrow() {
  Poly p;
  const Vec2 v[] = {{-0.3f, 0.09f},  {0.02f, 0.09f},  {0.02f, 0.24f}, {0.32f, 0},
                    {0.02f, -0.24f}, {0.02f, -0.09f}, {-0.3f, -0.09f}};
  for (Vec2 q : v) p.Add(q);
  return p;
}

float Speaker(Vec2 p) {
  static const Poly cone = [] {
    Poly c;
    const Vec2 v[] = {{-0.3f, 0.08f}, {-0.16f, 0.08f},  {0.0f, 0.22f},
                      {0.0f, -0.22f}, {-0.16f, -0.08f}, {-0.3f, -0.08f}};
    for (Vec2 q : v) c.Add(q);
    return c;
  }();
  // Subtracting a constant from the distance grows the shape by that much and rounds its corners.
  return cone(p) - 0.02f;
}

float Arc(Vec2 p, float r, float halfAngle, float thickness) {
  // Right-facing arc of a circle (sound waves).
  const float a = std::atan2(p.y, p.x);
  if (std::fabs(a) > halfAngle) {
    // Past either end the nearest point is the tip of the arc, which gives round caps. With r 0.25
    // and halfAngle 0.8 the tips lie at (0.17, ±0.18).
    const Vec2 e{r * std::cos(halfAngle), r * std::sin(halfAngle) * (p.y < 0 ? -1.0f : 1.0f)};
    return Len(p - e) - thickness;
  }
  return std::fabs(Len(p) - r) - thickness;
}

// Icons drawn in light on the round buttons; each an SDF in button units (radius 0.5).
enum ButtonIcon {
  kNext,
  kHeart,
  kSound,
  kFx,
  kMute,
  kMenu,
  kExit,
  kHelp,
  kRetry,
  kPlay,
  kInfo,
  kStore,
  kSocial,
  kSettings,
  // Has no case in Icon, so the default's huge distance leaves the button face empty.
  kBlank
};

// Returns the distance from p to the icon's edge. Polygon icons keep their Poly in a function
// static, so the points aren't rebuilt for every call.
float Icon(int icon, Vec2 p) {
  switch (icon) {
    case kNext: {
      static const Poly a = Arrow();
      return a(p) - 0.02f;
    }
    case kHeart:
      // Dividing the point by 0.5 halves the heart; multiplying the result by 0.5 turns it back
      // into true units.
      return Heart(p * (1 / 0.5f)) * 0.5f;
    case kSound: {
      const float note = Union(Circle(p - Vec2{0.16f, -0.14f}, 0.07f),
                               RoundBox(p - Vec2{0.215f, 0.04f}, {0.018f, 0.18f}, 0.01f));
      const float flag = Segment(p, {0.215f, 0.2f}, {0.3f, 0.12f}) - 0.025f;
      return Union(Speaker(p - Vec2{-0.04f, 0}), Union(note, flag));
    }
    case kFx:
      return Union(Speaker(p - Vec2{-0.06f, 0}),
                   Union(Arc(p - Vec2{-0.02f, 0}, 0.13f, 0.8f, 0.025f),
                         Arc(p - Vec2{-0.02f, 0}, 0.25f, 0.8f, 0.025f)));
    case kMute: {
      const Vec2 q = p - Vec2{0.2f, 0};
      const float x = Union(Segment(q, {-0.08f, -0.08f}, {0.08f, 0.08f}),
                            Segment(q, {-0.08f, 0.08f}, {0.08f, -0.08f}));
      return Union(Speaker(p - Vec2{-0.06f, 0}), x - 0.03f);
    }
    case kMenu:
      return Union(RoundBox(p - Vec2{-0.1f, 0}, {0.05f, 0.2f}, 0.02f),
                   RoundBox(p - Vec2{0.1f, 0}, {0.05f, 0.2f}, 0.02f));
    case kExit: {
      static const Poly a = [] {
        Poly q = Arrow();
        for (int i = 0; i < q.n; ++i)
          q.v[static_cast<size_t>(i)].x = -q.v[static_cast<size_t>(i)].x;
        return q;
      }();
      return a(p) - 0.02f;
    }
    case kHelp: {
      // max(p.x, p.y - 0.1) is negative only left of and below the circle's centre, so the cut
      // removes that quarter and leaves a hook. Its lower end, at y = 0.1 - 0.12 = -0.02, is where
      // the stem starts.
      const float hook =
          Subtract(Ring(Circle(p - Vec2{0, 0.1f}, 0.12f), 0.04f), std::max(p.x, p.y - 0.1f));
      const float stem = Segment(p, {0.0f, -0.02f}, {0.0f, -0.08f}) - 0.04f;
      return Union(Union(hook, stem), Circle(p - Vec2{0, -0.22f}, 0.045f));
    }
    case kRetry: {
      // The cut removes the upper left quarter. The ring then ends at (-0.2, 0), the middle of the
      // arrowhead's base, and the head points up into the gap.
      const float ring = Subtract(Ring(Circle(p, 0.2f), 0.04f), std::max(p.x, -p.y));
      static const Poly head = [] {
        Poly h;
        h.Add({-0.32f, 0.0f});
        h.Add({-0.08f, 0.0f});
        h.Add({-0.2f, 0.15f});
        return h;
      }();
      return Union(ring, head(p));
    }
    case kPlay: {
      static const Poly t = RegularPoly(3, 0.26f, 0, {0.04f, 0});
      return t(p) - 0.02f;
    }
    case kInfo:
      return Union(Circle(p - Vec2{0, 0.18f}, 0.05f),
                   RoundBox(p - Vec2{0, -0.07f}, {0.045f, 0.16f}, 0.02f));
    case kStore: {
      float d = 1e9f;
      for (int i = 0; i < 4; ++i) {
        const Vec2 c{(i % 2 == 0) ? -0.1f : 0.1f, (i / 2 == 0) ? -0.1f : 0.1f};
        d = std::min(d, RoundBox(p - c, {0.075f, 0.075f}, 0.025f));
      }
      return d;
    }
    case kSocial: {
      const float bubble = RoundBox(p - Vec2{0, 0.04f}, {0.25f, 0.16f}, 0.1f);
      // The tail's base at y = -0.08 lies inside the bubble, so the union shows no seam.
      static const Poly tail = [] {
        Poly t;
        t.Add({-0.12f, -0.08f});
        t.Add({0.0f, -0.08f});
        t.Add({-0.16f, -0.24f});
        return t;
      }();
      return Union(bubble, tail(p));
    }
    case kSettings: {
      // A cog: eight square-ish teeth round a ring.
      const float a = std::atan2(p.y, p.x);
      // cos(8a) peaks eight times per turn. Scaling by 2.5 and clamping flattens the peaks into
      // teeth, so the radius swings between 0.175 and 0.265.
      const float tooth = std::clamp(std::cos(8 * a) * 2.5f, -1.0f, 1.0f);
      const float outer = Len(p) - (0.22f + 0.045f * tooth);
      return Subtract(outer, Circle(p, 0.09f));
    }
    default:
      return 1e9f;
  }
}

}  // namespace

// Battery rating: a cell outline with 0 to 5 charge bars lit.
Image Battery(int charge) {
  Canvas c(160, 80, kUiTexels);
  const Field shell = SampleField(c, [](Vec2 p) {
    return Union(RoundBox(p - Vec2{-0.03f, 0}, {0.52f, 0.24f}, 0.08f),
                 RoundBox(p - Vec2{0.53f, 0}, {0.06f, 0.1f}, 0.03f));
  });
  Gloss g;
  g.body = Rgb8(30, 34, 56);
  g.bevel = 0.05f;
  g.rimTilt = 2.0f;
  g.glow = 0.5f;
  g.glowColour = charge > 0 ? Rgb8(120, 255, 160) : Rgb8(120, 130, 160);
  g.glowRadius = 0.05f;
  g.shadow = 0.4f;
  g.shadowOffset = {0.01f, -0.025f};
  g.highlight = 0;
  g.sparkle = 0;
  g.inner = 0;
  g.topLight = 0.3f;
  DrawGlossyBody(c, shell, g);
  c.FillSolid(
      c.Whole(),
      [](Vec2 p) {
        return Ring(RoundBox(p - Vec2{-0.03f, 0}, {0.5f, 0.22f}, 0.07f), 0.012f);
      },
      Rgb8(170, 190, 220));
  // Bars sit 0.19 apart and are 0.15 wide, leaving gaps of 0.04. A charge below 0 lights none and
  // one above 5 lights all five.
  for (int i = 0; i < 5; ++i) {
    const Vec2 at{-0.43f + 0.19f * i, 0};
    auto bar = [&](Vec2 p) { return RoundBox(p - at, {0.075f, 0.16f}, 0.03f); };
    if (i < charge) {
      // All lit bars share one colour set by the total: 1 orange, 2 and 3 yellow-green, 4 and more
      // green.
      const Rgba lit = charge >= 4 ? Rgb8(80, 255, 140)
                                   : (charge >= 2 ? Rgb8(200, 255, 80) : Rgb8(255, 170, 60));
      c.Halo(c.Whole(), bar, WithAlpha(lit, 0.6f), 0.06f, true);
      c.Fill(c.Whole(), bar, [&](Vec2 p, float) {
        return Tone(lit, 1.0f + 0.5f * Clamp01((p.y + 0.16f) / 0.32f));
      });
    } else {
      c.FillSolid(c.Whole(), bar, Rgb8(52, 58, 84));
    }
  }
  return c.ToImage(kUiTexels);
}

// A light bulb face: lit (a top rating) or dark glass (light grey, so the map
// can tint it).
Image Bulb(int lit) {
  // 128 pixels at 60 per unit give 2.13 drawing units across, so shape sizes here aren't
  // comparable with those of makers that draw at kUiTexels.
  Canvas c(128, 128, 60.0f);
  auto glass = [](Vec2 p) {
    return SmoothUnion(Circle(p - Vec2{0, 0.2f}, 0.62f),
                       RoundBox(p - Vec2{0, -0.42f}, {0.25f, 0.2f}, 0.06f), 0.18f);
  };
  if (lit) {
    c.Halo(
        c.Whole(),
        [](Vec2 p) {
          return Circle(p - Vec2{0, 0.2f}, 0.55f);
        },
        WithAlpha(Rgb8(255, 220, 100), 0.85f), 0.45f);
  }
  const Field f = SampleField(c, glass);
  Gloss g;
  g.body = lit ? Rgb8(255, 232, 140) : Rgb8(200, 204, 214);
  g.inner = lit ? 0.6f : 0.1f;
  g.centre = {0, 0.2f};
  g.glow = lit ? 0 : 0.2f;
  g.shadow = 0.35f;
  DrawGlossyBody(c, f, g);
  auto filament = [](Vec2 p) {
    float d = 1e9f;
    const Vec2 pts[] = {{-0.2f, 0.2f}, {-0.1f, 0.34f}, {0, 0.2f}, {0.1f, 0.34f}, {0.2f, 0.2f}};
    // Four segments join the five points into a zigzag; the two lines after it add the support
    // wires, and the subtraction gives them all thickness.
    for (int i = 0; i < 4; ++i) d = std::min(d, Segment(p, pts[i], pts[i + 1]));
    d = std::min(d, Segment(p, {-0.2f, 0.2f}, {-0.12f, -0.22f}));
    d = std::min(d, Segment(p, {0.2f, 0.2f}, {0.12f, -0.22f}));
    return d - 0.03f;
  };
  if (lit) c.Halo(c.Whole(), filament, WithAlpha(Rgb8(255, 170, 40), 0.9f), 0.2f, true);
  c.FillSolid(c.Whole(), filament, lit ? Rgb8(255, 252, 235) : Rgb8(110, 112, 124));
  // The rectangle bounds the work and must enclose the shape: the base spans x ±0.26 and y -0.92
  // to -0.52.
  c.Fill(
      {-0.4f, -1.0f, 0.4f, -0.5f},
      [](Vec2 p) {
        return RoundBox(p - Vec2{0, -0.72f}, {0.26f, 0.2f}, 0.05f);
      },
      [](Vec2 p, float) {
        // The x term slants the ridges like a screw; they repeat every 2π / 48 = 0.13 units, about
        // three over the base.
        const float thread = 0.5f + 0.5f * std::sin((p.y + p.x * 0.3f) * 48.0f);
        return Tone(Rgb8(176, 180, 192),
                    0.6f + 0.5f * (1 - std::fabs(p.x) / 0.3f) * (0.6f + 0.4f * thread));
      });
  DrawGlossyShine(c, f, g);
  return c.ToImage(kUiTexels);
}

// A round glossy button with a light icon (the result, sound and menu buttons).
Image RoundButton(int icon) {
  Canvas c(128, 128, 120.0f);  // radius 0.5 units in a one-unit picture
  // Radius 0.47 in a half-width of 64 / 120 = 0.53 leaves about 0.06 for the glow and shadow.
  const Field f = SampleField(c, [](Vec2 p) { return Circle(p, 0.47f); });
  Gloss g;
  g.body = icon == kHeart ? Rgb8(200, 40, 90) : kPlate;
  g.bevel = 0.07f;
  g.glow = 0.6f;
  g.glowColour = icon == kHeart ? Rgb8(255, 120, 170) : kCyan;
  g.glowRadius = 0.035f;
  g.shadowOffset = {0.006f, -0.02f};
  g.highlightAt = {-0.14f, 0.22f};
  g.highlightSize = {0.2f, 0.09f};
  g.sparkleAt = {0.2f, 0.26f};
  g.sparkleSize = 0.035f;
  g.lightFrom = -0.25f;
  g.lightTo = 0.5f;
  DrawGlossyBody(c, f, g);
  c.FillSolid(
      c.Whole(), [](Vec2 p) { return Ring(Circle(p, 0.43f), 0.008f); }, WithAlpha(kCyan, 0.8f));
  auto sdf = [&](Vec2 p) { return Icon(icon, p); };
  c.Halo(c.Whole(), sdf, WithAlpha(icon == kHeart ? Rgb8(255, 160, 200) : kCyan, 0.7f), 0.06f,
         true);
  c.Fill(c.Whole(), sdf,
         [](Vec2 p, float) { return Mix(Rgb8(200, 235, 255), kWhite, Clamp01(p.y * 3 + 0.5f)); });
  DrawGlossyShine(c, f, g);
  return c.ToImage(kUiTexels);
}

// A wide pill for the text buttons of the title, menu and result panels.
Image ButtonWide(int) {
  Canvas c(384, 112, 120.0f);  // 3.2 × 0.93 units
  // A corner radius equal to the half-height makes the ends semicircles.
  const Field f = SampleField(c, [](Vec2 p) { return RoundBox(p, {1.54f, 0.4f}, 0.4f); });
  Gloss g;
  g.body = kPlate;
  g.bevel = 0.08f;
  g.glow = 0.6f;
  g.glowColour = kCyan;
  g.glowRadius = 0.04f;
  g.shadowOffset = {0.006f, -0.025f};
  g.highlightAt = {-0.6f, 0.2f};
  g.highlightSize = {0.8f, 0.08f};
  g.highlightTilt = 0.05f;
  g.sparkleAt = {1.15f, 0.22f};
  g.sparkleSize = 0.04f;
  g.lightFrom = -0.3f;
  g.lightTo = 0.4f;
  g.innerRadius = 1.4f;
  DrawGlossyBody(c, f, g);
  c.FillSolid(
      c.Whole(),
      [](Vec2 p) {
        // Half-size and radius both shrink by 0.04, so the rim runs parallel to the edge.
        return Ring(RoundBox(p, {1.5f, 0.36f}, 0.36f), 0.008f);
      },
      WithAlpha(kCyan, 0.8f));
  DrawGlossyShine(c, f, g);
  return c.ToImage(kUiTexels);
}

// The sliding panels: dark glass with a glowing rim and circuit corners.
Image Panel(int) {
  constexpr float kTexels = 48.0f;
  Canvas c(270, 346, kTexels);  // 5.6 × 7.2 units
  const Vec2 half{2.7f, 3.5f};
  auto body = [&](Vec2 p) { return RoundBox(p, half, 0.3f); };
  c.Halo(c.Whole(), body, WithAlpha(kCyan, 0.45f), 0.12f);
  c.Fill(c.Whole(), body, [&](Vec2 p, float d) {
    const float v = Clamp01(0.5f + p.y / 7.0f);
    Rgba col = Mix(Rgb8(10, 14, 44), Rgb8(28, 36, 96), v);
    // d is negative inside, so -d is the depth below the edge; the blue tint is half strength at
    // the rim and gone 0.25 units in.
    col = Mix(col, Rgb8(60, 110, 200), (1 - Smoothstep(0.0f, 0.25f, -d)) * 0.5f);
    return WithAlpha(col, 0.92f);
  });
  c.FillSolid(
      c.Whole(),
      [&](Vec2 p) {
        return Ring(RoundBox(p, half - Vec2{0.08f, 0.08f}, 0.24f), 0.018f);
      },
      kCyan);
  // Corner traces with pads.
  auto traces = [&](Vec2 p) {
    // Folding into one quadrant draws the same trace in the four corners.
    const Vec2 q = Abs(p);
    // Skips the segment tests away from the corners. The nearest pad edges, x = 1.14 and y = 2.24,
    // are 0.14 inside these limits, more than the 0.1 halo needs.
    if (q.x < 1.0f || q.y < 2.1f) return 1e3f;  // the traces live in the corners
    float d = Segment(q, {2.1f, 3.3f}, {2.5f, 2.9f});
    d = std::min(d, Segment(q, {2.5f, 2.9f}, {2.5f, 2.3f}));
    d = std::min(d, Segment(q, {1.2f, 3.3f}, {2.1f, 3.3f}));
    // Thickness is taken off the lines before the pads join, so the pads keep their radius of
    // 0.06.
    d = std::min(d - 0.018f, Circle(q - Vec2{2.5f, 2.3f}, 0.06f));
    return std::min(d, Circle(q - Vec2{1.2f, 3.3f}, 0.06f));
  };
  c.Halo(c.Whole(), traces, WithAlpha(kCyan, 0.5f), 0.1f, true);
  c.FillSolid(c.Whole(), traces, Rgb8(170, 235, 255));
  return c.ToImage(kTexels);
}

// The banner behind the level-ready and message texts: a band of light.
Image Banner(int) {
  constexpr float kTexels = 64.0f;
  Canvas c(448, 112, kTexels);  // 7 × 1.75 units
  c.Paint(c.Whole(), [](Vec2 p) {
    // Reaches zero at 3.5, the canvas edge, so the banner ends without a visible cut.
    const float fade = 1 - Smoothstep(1.8f, 3.5f, std::fabs(p.x));
    const float band = 1 - Smoothstep(0.5f, 0.62f, std::fabs(p.y));
    // Taking the absolute value twice gives two thin lines, at y = 0.58 and -0.58.
    const float line = Smoothstep(0.03f, 0.0f, std::fabs(std::fabs(p.y) - 0.58f));
    Rgba col = Mix(Rgb8(12, 16, 52), Rgb8(34, 50, 130), 1 - std::fabs(p.y) / 0.6f);
    col = Mix(col, Rgb8(140, 230, 255), line);
    return WithAlpha(col, fade * Clamp01(band * 0.85f + line));
  });
  return c.ToImage(kTexels);
}

// Light plate behind the HUD texts; the game tints it.
Image HudPlate(int) {
  Canvas c(320, 96, 128.0f);  // 2.5 × 0.75 units
  const Field f = SampleField(c, [](Vec2 p) { return RoundBox(p, {1.2f, 0.33f}, 0.33f); });
  Gloss g;
  g.body = Rgb8(214, 222, 232);
  g.bevel = 0.07f;
  g.glow = 0.3f;
  g.glowRadius = 0.04f;
  g.glowColour = kWhite;
  g.shadowOffset = {0.005f, -0.02f};
  g.highlightAt = {-0.4f, 0.16f};
  g.highlightSize = {0.7f, 0.07f};
  g.highlightTilt = 0;
  g.highlight = 0.5f;
  g.sparkle = 0;
  g.lightFrom = -0.3f;
  g.lightTo = 0.35f;
  g.topLight = 0.25f;
  g.innerRadius = 1.2f;
  DrawGlossyBody(c, f, g);
  DrawGlossyShine(c, f, g);
  return c.ToImage(128.0f);
}

// The vital bar (scaled in x by the game), its rounded right end, and the
// combo gauge.
Image GaugeBar(int part) {
  if (part == 1) {
    Canvas c(32, 40, 128.0f);
    c.Fill(
        c.Whole(),
        [](Vec2 p) {
          // The centre lies on the canvas's left edge (32 / 128 / 2 = 0.125), so just the right
          // half of the disc shows and can butt against the bar.
          return Circle(p - Vec2{-0.125f, 0}, 0.12f);
        },
        [](Vec2 p, float) { return Tone(Rgb8(120, 240, 255), 1 + p.y * 3); });
    return c.ToImage(128.0f);
  }
  // Any part other than 1 or 2 gives the vital bar.
  const bool combo = part == 2;
  Canvas c(256, 40, 128.0f);  // 2 × 0.31 units
  c.Paint(c.Whole(), [&](Vec2 p) {
    const float core = 1 - Smoothstep(0.06f, 0.12f, std::fabs(p.y));
    const float glow = 1 - Smoothstep(0.0f, 0.155f, std::fabs(p.y));
    // Runs from 0 at the left end to 1 at the right; besides this colour blend the picture depends
    // on y alone, so stretching in x doesn't distort the shape.
    const float u = Clamp01(p.x / 2.0f + 0.5f);
    const Rgba hot = combo ? Mix(Rgb8(255, 220, 60), Rgb8(255, 70, 60), u)
                           : Mix(Rgb8(60, 170, 255), Rgb8(130, 255, 230), u);
    Rgba col = Mix(hot, Tone(hot, 1.6f), Smoothstep(0.06f, 0.0f, std::fabs(p.y - 0.025f)));
    return WithAlpha(col, Clamp01(core + glow * 0.35f));
  });
  return c.ToImage(128.0f);
}

// Icons beside the HUD counters: heart, bulb, bolt.
Image HudIcon(int which) {
  Canvas c(96, 96, 90.0f);
  Gloss g;
  g.bevel = 0.08f;
  g.glow = 0.5f;
  g.glowRadius = 0.06f;
  g.shadowOffset = {0.01f, -0.03f};
  g.highlightAt = {-0.15f, 0.2f};
  g.highlightSize = {0.18f, 0.08f};
  g.sparkle = 0;
  if (which == 0) {
    const Field f = SampleField(c, [](Vec2 p) { return Heart(p * (1 / 0.85f)) * 0.85f; });
    g.body = Rgb8(240, 50, 90);
    DrawGlossyBody(c, f, g);
    DrawGlossyShine(c, f, g);
  } else if (which == 1) {
    Image bulb = Bulb(1);
    // 128 pixels / (128 * 1.33) is about 0.75 units, the same size as the other icons' 96 / 128.
    bulb.pixelsPerUnit = kUiTexels * 1.33f;
    return bulb;
  } else {
    static const Poly bolt = [] {
      Poly p;
      const Vec2 v[] = {{0.1f, 0.5f},    {-0.26f, -0.04f}, {-0.03f, -0.04f},
                        {-0.12f, -0.5f}, {0.26f, 0.08f},   {0.04f, 0.08f}};
      for (Vec2 q : v) p.Add(q);
      return p;
    }();
    const Field f = SampleField(c, [](Vec2 p) { return bolt(p) - 0.02f; });
    g.body = Rgb8(255, 214, 40);
    g.bevel = 0.05f;
    g.highlight = 0;
    DrawGlossyBody(c, f, g);
  }
  return c.ToImage(kUiTexels);
}

// A level button is a chip on the map's circuit board: a dark package with
// gold pins; the cover of a locked level is a dark veil of the same shape.
Image LevelBtn(int dim) {
  constexpr float kTexels = 96.0f;
  Canvas c(336, 96, kTexels);  // 3.5 × 1 units
  const Vec2 half{1.5f, 0.36f};
  if (dim) {
    c.FillSolid(
        c.Whole(),
        [&](Vec2 p) {
          // 0.02 larger than the chip on each side, so no lit edge shows round the veil.
          return RoundBox(p, half + Vec2{0.02f, 0.02f}, 0.1f);
        },
        WithAlpha(Rgb8(6, 8, 20), 0.72f));
    return c.ToImage(kTexels);
  }
  // Pins along the top and bottom edges.
  c.Fill(
      c.Whole(),
      [&](Vec2 p) {
        // Offset from the nearest multiple of 0.25, which repeats one pin along x: 0.6 rounds to
        // 0.5 and leaves 0.1.
        const float px = p.x - std::round(p.x / 0.25f) * 0.25f;
        const float pin = RoundBox({px, std::fabs(p.y) - 0.4f}, {0.05f, 0.08f}, 0.02f);
        // The outermost pins, centred at ±1.25, end exactly at the 1.3 limit, so none is cut; that
        // makes 11 per edge.
        return Intersect(pin, std::fabs(p.x) - 1.3f);
      },
      [](Vec2 p, float) {
        return Tone(Rgb8(230, 180, 70), 0.8f + 0.5f * Clamp01(p.y > 0 ? 1.0f : 0.4f));
      });
  // Drawn after the pins, so the body hides their inner ends between 0.32 and 0.36.
  const Field f = SampleField(c, [&](Vec2 p) { return RoundBox(p, half, 0.1f); });
  Gloss g;
  g.body = Rgb8(200, 210, 228);  // light, so the map's blink and tints show
  g.bevel = 0.08f;
  g.glow = 0.45f;
  g.glowColour = kCyan;
  g.glowRadius = 0.05f;
  g.shadowOffset = {0.01f, -0.03f};
  g.highlightAt = {-0.6f, 0.18f};
  g.highlightSize = {0.9f, 0.07f};
  g.highlightTilt = 0;
  g.highlight = 0.4f;
  g.sparkle = 0;
  g.lightFrom = -0.3f;
  g.lightTo = 0.36f;
  g.topLight = 0.2f;
  g.innerRadius = 1.6f;
  g.inner = 0.1f;
  DrawGlossyBody(c, f, g);
  // Etched trace and the chip's notch.
  c.FillSolid(
      c.Whole(),
      [](Vec2 p) {
        return std::min(Ring(RoundBox(p, {1.38f, 0.26f}, 0.06f), 0.008f),
                        Circle(p - Vec2{-1.28f, 0.14f}, 0.04f));
      },
      Rgb8(120, 140, 170));
  DrawGlossyShine(c, f, g);
  return c.ToImage(kTexels);
}

}  // namespace gf::art::make
