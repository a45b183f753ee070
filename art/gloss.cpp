/*
 * Shades a shape from its sampled distance field in two passes over the same rectangle. The body
 * pass works out shadow and halo, lights the surface as if its rim were rounded, and blends the
 * two at edge pixels. The shine pass lays a white highlight and sparkle on top, so it has to run
 * second. Negative distance means inside.
 */
#include "art/gloss.h"

namespace gf::art {
namespace {

// Light from the upper left, in front.
constexpr float kLx = -0.45f, kLy = 0.62f, kLz = 0.64f;

float Highlight(const Gloss& g, Vec2 p) {
  // Dividing by the size turns the tilted ellipse into a unit circle, so neither size may be zero.
  const Vec2 q = Rotate(p - g.highlightAt, g.highlightTilt);
  const float r = Len({q.x / g.highlightSize.x, q.y / g.highlightSize.y});
  return 1 - Smoothstep(0.35f, 1.0f, r);
}

}  // namespace

void DrawGlossyBody(Canvas& c, const Field& f, const Gloss& g) {
  const float px = c.Pixel();
  // Pixel rows run downwards while shape space has y up, hence the minus for y.
  const int sx = static_cast<int>(std::lround(g.shadowOffset.x * c.Scale()));
  const int sy = static_cast<int>(std::lround(-g.shadowOffset.y * c.Scale()));
  const Rgba glowColour = g.glowColour.a > 0 ? g.glowColour : Tone(g.body, 1.35f);
  // Brightness of a normal facing the viewer, 0.35 + 0.64 = 0.99; dividing by it brings flat areas
  // out at exactly 1.
  const float flat = 0.35f + kLz;
  c.PaintRect(f.x0, f.y0, f.x0 + f.width, f.y0 + f.height, [&](int x, int y, Vec2 p) {
    const float d = f.At(x, y);
    // Behind the body: drop shadow, then the coloured halo.
    Rgba under{};
    // Deeper than one pixel the body covers fully, so nothing behind it needs computing.
    if (d > -px) {
      const float ds = f.At(x - sx, y - sy);
      const float sa = g.shadow * (1 - Smoothstep(-0.03f, 0.1f, ds));
      const float ga = d < g.glowRadius ? g.glow * (1 - std::max(d, 0.0f) / g.glowRadius) : 0.0f;
      // Squares the falloff but keeps the peak at glow: halfway out with glow 0.35, ga is 0.175
      // and gsq 0.0875.
      const float gsq = ga * ga / std::max(g.glow, 1e-6f);
      const float a = sa + gsq * (1 - sa);
      if (a > 0) {
        const Rgba dark{0.01f, 0.01f, 0.04f, 1};
        under = WithAlpha(Mix(dark, glowColour, a > 0 ? gsq * (1 - sa) / a : 0), a);
      }
    }
    const float cover = Clamp01(0.5f - d / px);
    if (cover <= 0) return under;

    const float t = Clamp01(-d / g.bevel);
    const Vec2 grad = f.Gradient(x, y);
    const float tilt = (1 - t) * g.rimTilt;
    float nx = grad.x * tilt, ny = grad.y * tilt, nz = 1;
    const float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
    nx *= inv;
    ny *= inv;
    nz *= inv;
    float k = (0.35f + nx * kLx + ny * kLy + nz * kLz) / flat;
    // Light thrown back into the lower rim, the mark of a glossy glass body.
    const float band = Smoothstep(0.0f, 0.3f, t) * (1 - Smoothstep(0.45f, 0.95f, t));
    k += g.rimLight * band * std::max(0.0f, 0.3f * grad.x - 0.95f * grad.y);
    k *= 1 + g.topLight * Smoothstep(g.lightFrom, g.lightTo, p.y);
    k *= 1 + g.inner * (1 - Smoothstep(0.1f, g.innerRadius, Len(p - g.centre)));
    // A thin dark line at the very edge keeps the silhouette crisp on any backdrop.
    k *= 1 - g.outline * (1 - Smoothstep(0.0f, 2.2f * px, -d));
    Rgba body = Tone(g.body, k);
    body.a = 1;
    if (under.a <= 0 || cover >= 1) return WithAlpha(body, cover >= 1 ? 1.0f : cover);
    // Edge pixel: body over what lies behind it.
    const float a = cover + under.a * (1 - cover);
    // Weight of the body in unpremultiplied colour: cover 0.5 over alpha 0.5 gives a = 0.75 and wb
    // = 2/3.
    const float wb = cover / a;
    return WithAlpha(Mix(under, body, wb), a);
  });
}

void DrawGlossyShine(Canvas& c, const Field& f, const Gloss& g) {
  c.PaintRect(f.x0, f.y0, f.x0 + f.width, f.y0 + f.height, [&](int x, int y, Vec2 p) {
    const float d = f.At(x, y);
    if (d > 0) return Rgba{};
    const float inside = Smoothstep(0.0f, 0.07f, -d);
    float a = g.highlight * Highlight(g, p) * inside;
    if (g.sparkle > 0) {
      const Vec2 q = p - g.sparkleAt;
      const float r = Len(q) / g.sparkleSize;
      float s = r < 1 ? (1 - r) * (1 - r) : 0.0f;
      // The product of both offsets is zero along the axes, which leaves four thin arms reaching
      // 2.2 sparkle sizes.
      const float cross = std::max(0.0f, 1 - std::fabs(q.x) * std::fabs(q.y) * 900.0f) *
                          std::max(0.0f, 1 - Len(q) / (g.sparkleSize * 2.2f));
      s = std::max(s, cross * 0.8f);
      a = a + g.sparkle * s * inside * (1 - a);
    }
    return WithAlpha(kWhite, a);
  });
}

}  // namespace gf::art
