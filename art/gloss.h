#pragma once

#include <vector>

#include "art/canvas.h"
#include "art/shapes.h"

namespace gf::art {

// A shape's signed distance sampled once per pixel, so the shading can take
// its gradient (the surface normal of the rounded rim) without evaluating the
// shape again.
struct Field {
  int x0 = 0, y0 = 0;  // pixel rectangle of the canvas it covers
  int width = 0, height = 0;
  float scale = 1;
  std::vector<float> d;
  // Distance at canvas pixel (x, y); far outside beyond the rectangle.
  float At(int x, int y) const {
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= width || y >= height) return 1e3f;
    return d[static_cast<size_t>(y) * width + x];
  }
  // Outward gradient in shape space (y up).
  Vec2 Gradient(int x, int y) const {
    auto at = [&](int xx, int yy) {
      return d[static_cast<size_t>(std::clamp(yy - y0, 0, height - 1)) * width +
               static_cast<size_t>(std::clamp(xx - x0, 0, width - 1))];
    };
    return {(at(x + 1, y) - at(x - 1, y)) * 0.5f * scale,
            (at(x, y - 1) - at(x, y + 1)) * 0.5f * scale};
  }
};

// Samples `sdf` over the pixels of `box` (the whole canvas by default); the
// body, halo and shadow drawn from it stay inside that box.
template <class Sdf>
Field SampleField(const Canvas& c, Sdf sdf, Box box) {
  Field f;
  int x1, y1;
  c.Span(box, f.x0, x1, f.y0, y1);
  f.width = std::max(0, x1 - f.x0);
  f.height = std::max(0, y1 - f.y0);
  f.scale = c.Scale();
  f.d.resize(static_cast<size_t>(f.width) * f.height);
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      f.d[static_cast<size_t>(y) * f.width + x] = sdf(c.PointAt(x + f.x0, y + f.y0));
    }
  }
  return f;
}
template <class Sdf>
Field SampleField(const Canvas& c, Sdf sdf) {
  return SampleField(c, sdf, c.Whole());
}

// The look of a glossy glass body lit from the upper left. The shading is
// flat (exactly `body`) wherever the point lies deeper than `bevel` inside the
// shape, below `lightFrom` and outside `innerRadius` of the centre: the gem
// actor samples its colour from such a spot.
struct Gloss {
  Rgba body;
  float bevel = 0.12f;
  float rimTilt = 1.6f;
  float rimLight = 0.45f;
  float topLight = 0.4f;
  float lightFrom = -0.45f, lightTo = 0.9f;
  float inner = 0.3f, innerRadius = 0.7f;
  Vec2 centre{};
  float outline = 0.5f;
  float glow = 0.35f, glowRadius = 0.07f;
  Rgba glowColour{};  // alpha 0: a lighter body colour
  float shadow = 0.5f;
  Vec2 shadowOffset{0.015f, -0.05f};
  float highlight = 0.75f;
  Vec2 highlightAt{-0.3f, 0.45f}, highlightSize{0.36f, 0.16f};
  float highlightTilt = 0.5f;
  float sparkle = 0.9f;
  Vec2 sparkleAt{0.36f, 0.52f};
  float sparkleSize = 0.07f;
};

// Shadow, halo and the shaded body.
void DrawGlossyBody(Canvas& c, const Field& f, const Gloss& g);
// The glass shine laid over everything drawn inside the body.
void DrawGlossyShine(Canvas& c, const Field& f, const Gloss& g);
// A symbol set into the glass: light fill, dark outline and a soft glow.
template <class Sdf>
void DrawNeonMark(Canvas& c, Box box, Sdf mark, Rgba body, float fillTone = 2.0f) {
  const Rgba fill = Tone(body, fillTone);
  const Rgba edge = Tone(body, 0.38f);
  const Rgba glow = Tone(body, 1.6f);
  const float px = c.Pixel();
  c.Paint(box, [&](Vec2 p) {
    const float d = mark(p);
    if (d > 0.16f) return Rgba{};
    if (d > 0.045f + px * 0.5f) {
      const float t = 1 - (d - 0.045f) / 0.115f;
      return WithAlpha(glow, 0.6f * t * t);
    }
    const Rgba ring = WithAlpha(edge, Clamp01((0.045f - d) / px + 0.5f));
    const float cover = Clamp01(0.5f - d / px);
    if (cover <= 0) return ring;
    const Rgba lit = Mix(Tone(body, 1.3f), fill, 0.4f + 0.6f * Smoothstep(0.0f, -0.12f, d));
    return Mix(ring, WithAlpha(lit, 1), cover);
  });
}

}  // namespace gf::art
