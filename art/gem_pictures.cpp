#include <charconv>

#include "art/gloss.h"
#include "art/makers.h"
#include "art/picture.h"

namespace gf::art {
namespace {

// Gem shapes are drawn in units of 60 texels around the picture's centre, so
// the sampled texel (30, 30 from the lower-left) sits at about (-0.56, -0.56),
// 0.79 from the centre: every silhouette below reaches well past that on the
// lower-left diagonal, and no mark, highlight or rim comes near it.
constexpr float kGemScale = 60.0f;

struct GemLook {
  Rgba body;
  const char* name;
};

// Hues spread round the wheel (red, orange, yellow, green, blue, violet, then
// cyan, pink, silver and lime) so neighbours on the board never blend.
constexpr GemLook kLooks[11] = {
    {Rgb8(96, 108, 140), "slate"},   {Rgb8(234, 44, 60), "red"},   {Rgb8(255, 136, 18), "orange"},
    {Rgb8(255, 212, 24), "yellow"},  {Rgb8(34, 196, 84), "green"}, {Rgb8(36, 104, 236), "blue"},
    {Rgb8(156, 64, 226), "violet"},  {Rgb8(24, 212, 228), "cyan"}, {Rgb8(255, 84, 178), "pink"},
    {Rgb8(200, 208, 224), "silver"}, {Rgb8(150, 226, 30), "lime"},
};

Poly BoltPoly(float s, Vec2 at) {
  Poly p;
  const Vec2 v[] = {{0.10f, 0.52f},   {-0.24f, -0.04f}, {-0.02f, -0.04f},
                    {-0.12f, -0.52f}, {0.26f, 0.08f},   {0.04f, 0.08f}};
  for (Vec2 q : v) p.Add(at + q * s);
  return p;
}

}  // namespace

// A cog: `teeth` trapezoid teeth from radius `root` to `tip`, one centred on
// every multiple of 2π/teeth (so one points at the lower-left diagonal). The
// point is folded into the sector of its nearest tooth, so the cost does not
// grow with the number of teeth.
Cog::Cog(int teeth, float root, float tip, float halfAngle)
    : sector_(2 * kPi / teeth), root_(root) {
  // The tooth reaches deep into the disc: where two distances are united by
  // their minimum, both must be honest inside, or a seam shows in the shading.
  const float base = halfAngle * 1.25f, top = halfAngle * 0.7f, inner = root * 0.4f;
  tooth_.Add({inner * std::cos(-base), inner * std::sin(-base)});
  tooth_.Add({root * std::cos(-base), root * std::sin(-base)});
  tooth_.Add({tip * std::cos(-top), tip * std::sin(-top)});
  tooth_.Add({tip * std::cos(top), tip * std::sin(top)});
  tooth_.Add({root * std::cos(base), root * std::sin(base)});
  tooth_.Add({inner * std::cos(base), inner * std::sin(base)});
}

float Cog::operator()(Vec2 p) const {
  const float r = Len(p);
  float a = std::atan2(p.y, p.x);
  a -= sector_ * std::round(a / sector_);
  const Vec2 q{r * std::cos(a), r * std::sin(a)};
  return std::min(r - root_, tooth_(q));
}

namespace {

// Outer silhouette of each kind.
float Silhouette(int kind, Vec2 p) {
  switch (kind) {
    case 1:
      return Circle(p, 0.97f);
    case 2:
      return RoundBox(p, {0.84f, 0.84f}, 0.28f);
    case 3: {
      static const Poly tri = [] {
        Poly t;
        t.Add({0, 0.9f});
        t.Add({-0.9f, -0.76f});
        t.Add({0.9f, -0.76f});
        return t;
      }();
      return tri(p) - 0.09f;
    }
    case 4: {
      // A little wider than regular, so the lower-left flank clears the sampled texel.
      static const Poly hex = RegularPoly(6, 0.98f, kPi / 2);
      return hex({p.x / 1.1f, p.y}) - 0.05f;
    }
    case 5: {
      static const Poly oct = RegularPoly(8, 1.0f, kPi / 8);
      return oct(p) - 0.04f;
    }
    case 6: {
      static const Poly pent = RegularPoly(5, 0.98f, kPi / 2, {0, -0.06f});
      return pent(p) - 0.06f;
    }
    case 7: {
      const Vec2 q = Abs(p);
      const float lobe = Circle(q - Vec2{0.354f, 0.354f}, 0.47f);
      return SmoothUnion(lobe, Circle(p, 0.56f), 0.12f);
    }
    case 8: {
      const Vec2 h = AngleHarmonic(p, 8);
      const float r = Len(p);
      const float f = r - (0.87f + 0.11f * h.x);
      // Divide by the gradient so the edge stays one texel wide on the lobes.
      const float dr = r > 1e-4f ? 0.88f * h.y / r : 0.0f;
      return f / std::sqrt(1 + dr * dr);
    }
    case 9: {
      static const Cog gear(8, 0.8f, 0.99f, 0.2f);
      return gear(p) - 0.02f;
    }
    case 10: {
      const float body = RoundBox(p - Vec2{0, -0.1f}, {0.72f, 0.84f}, 0.2f);
      const float nub = RoundBox(p - Vec2{0, 0.8f}, {0.28f, 0.16f}, 0.07f);
      return SmoothUnion(body, nub, 0.04f);
    }
    default:
      return Circle(p, 0.97f);
  }
}

// Where each kind's symbol sits (the optical centre of its silhouette).
Vec2 MarkCentre(int kind) {
  switch (kind) {
    case 3:
      return {0, -0.14f};
    case 6:
      return {0, -0.06f};
    case 10:
      return {0, -0.1f};
    default:
      return {};
  }
}

float Mark(int kind, Vec2 p) {
  p = p - MarkCentre(kind);
  switch (kind) {
    case 0:
      return Ring(Circle(p, 0.26f), 0.05f);
    case 1:
      return Circle(p, 0.2f);
    case 2:
      return RoundBox(p, {0.25f, 0.25f}, 0.04f);
    case 3: {
      static const Poly bolt = BoltPoly(0.78f, {});
      return bolt(p);
    }
    case 4: {
      static const Poly hex = RegularPoly(6, 0.32f, kPi / 2);
      return Subtract(hex(p), Circle(p, 0.11f));
    }
    case 5: {
      static const Poly dia = [] {
        Poly d;
        d.Add({0, 0.38f});
        d.Add({-0.27f, 0});
        d.Add({0, -0.38f});
        d.Add({0.27f, 0});
        return d;
      }();
      return dia(p);
    }
    case 6: {
      static const Poly star = StarPoly(5, 0.38f, 0.16f, kPi / 2);
      return star(p) - 0.01f;
    }
    case 7: {
      static const Poly spark = StarPoly(4, 0.4f, 0.1f, kPi / 2);
      return spark(p) - 0.01f;
    }
    case 8:
      return Heart(p * (1 / 0.46f)) * 0.46f;
    case 9:
      return Ring(Circle(p, 0.27f), 0.075f);
    case 10: {
      float d = 1e9f;
      for (int i = -1; i <= 1; ++i) {
        d = std::min(d, RoundBox(p - Vec2{0, 0.27f * i}, {0.34f, 0.075f}, 0.04f));
      }
      return d;
    }
    default:
      return 1e9f;
  }
}

Gloss GemGloss(int kind) {
  Gloss g;
  g.body = kLooks[kind].body;
  g.bevel = 0.11f;
  if (kind == 0) {
    g.glow = 0.15f;
    g.highlight = 0.45f;
    g.sparkle = 0.4f;
  }
  if (kind == 3) {
    g.highlightAt = {-0.22f, 0.3f};
    g.highlightSize = {0.26f, 0.12f};
    g.highlightTilt = 1.0f;
    g.sparkleAt = {0.1f, 0.55f};
  }
  if (kind == 9) g.topLight = 0.25f;
  return g;
}

}  // namespace

std::optional<uint32_t> GemSampledTexel(std::string_view picture) {
  // RGBA as the picture holds it (red in the low byte).
  static constexpr uint32_t kTexels[11] = {
      0xff8c6c60, 0xff3c2cea, 0xff1288ff, 0xff18d4ff, 0xff54c422, 0xffec6824,
      0xffe2409c, 0xffe4d418, 0xffb254ff, 0xffe0d0c8, 0xff1ee296,
  };
  constexpr std::string_view kPrefix = "orbs_";
  if (!picture.starts_with(kPrefix)) return std::nullopt;
  const std::string_view number = picture.substr(kPrefix.size());
  int kind = -1;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), kind);
  if (ec != std::errc() || end != number.data() + number.size() || kind < 0 || kind > 10 ||
      (number.size() > 1 && number[0] == '0'))
    return std::nullopt;
  return kTexels[kind];
}

Color GemBodyColor(int kind) {
  if (kind < 0 || kind > 10) return {1, 1, 1, 1};
  const Rgba c = kLooks[kind].body;
  return {c.r, c.g, c.b, 1};
}

namespace make {

Image Gem(int kind) {
  Canvas c(kGemTexels, kGemTexels, kGemScale);
  const Field f = SampleField(c, [&](Vec2 p) { return Silhouette(kind, p); });
  const Gloss g = GemGloss(kind);
  DrawGlossyBody(c, f, g);
  const Vec2 m = MarkCentre(kind);
  DrawNeonMark(
      c, {m.x - 0.62f, m.y - 0.62f, m.x + 0.62f, m.y + 0.62f},
      [&](Vec2 p) { return Mark(kind, p); }, g.body, kind == 9 ? 1.2f : 1.75f);
  DrawGlossyShine(c, f, g);
  return c.ToImage(kGemTexels);
}

}  // namespace make
}  // namespace gf::art
