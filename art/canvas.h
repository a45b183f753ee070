#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/image.h"
#include "platform/math.h"

namespace gf::art {

// Straight (not premultiplied) colour, 0..1 per channel.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba Rgb8(int r, int g, int b, float a = 1) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kBlack{0, 0, 0, 1};

constexpr float Clamp01(float x) {
  return x < 0 ? 0 : (x > 1 ? 1 : x);
}
constexpr float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float Smoothstep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline Rgba Mix(Rgba x, Rgba y, float t) {
  return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
}
inline Rgba WithAlpha(Rgba c, float a) {
  return {c.r, c.g, c.b, a};
}
// k below 1 darkens towards black; above 1 lightens towards white, the way
// light washes out a glossy surface.
inline Rgba Tone(Rgba c, float k) {
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  const float w = std::min(1.0f, (k - 1) * 0.8f);
  return {Mix(c.r, 1, w), Mix(c.g, 1, w), Mix(c.b, 1, w), c.a};
}

// Area in shape units, y up.
struct Box {
  float x0, y0, x1, y1;
};

// A float RGBA drawing surface (premultiplied inside). Shape coordinates have
// their origin at the picture's centre, y up, `scale` pixels to the unit, so
// one drawing routine serves every picture size.
class Canvas {
 public:
  Canvas(int width, int height, float scale)
      : width_(width),
        height_(height),
        scale_(scale),
        px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  float Scale() const { return scale_; }
  // One pixel in shape units: the width of an anti-aliased edge.
  float Pixel() const { return 1.0f / scale_; }
  float HalfWidth() const { return width_ * 0.5f / scale_; }
  float HalfHeight() const { return height_ * 0.5f / scale_; }
  Box Whole() const { return {-HalfWidth(), -HalfHeight(), HalfWidth(), HalfHeight()}; }

  // Pixel rectangle covering a box: [x0, x1) × [y0, y1), rows from the top.
  void Span(Box b, int& x0, int& x1, int& y0, int& y1) const {
    x0 = std::max(0, static_cast<int>(std::floor(b.x0 * scale_ + width_ * 0.5f)));
    x1 = std::min(width_, static_cast<int>(std::ceil(b.x1 * scale_ + width_ * 0.5f)) + 1);
    y0 = std::max(0, static_cast<int>(std::floor(height_ * 0.5f - b.y1 * scale_)));
    y1 = std::min(height_, static_cast<int>(std::ceil(height_ * 0.5f - b.y0 * scale_)) + 1);
  }

  Vec2 PointAt(int x, int y) const {
    return {(x + 0.5f - width_ * 0.5f) / scale_, (height_ * 0.5f - y - 0.5f) / scale_};
  }

  // Calls f(p) -> Rgba for every pixel centre inside `box` and lays the
  // returned straight colour over what is there.
  template <class F>
  void Paint(Box box, F f) {
    int x0, x1, y0, y1;
    Span(box, x0, x1, y0, y1);
    for (int y = y0; y < y1; ++y) {
      float* row = &px_[(static_cast<size_t>(y) * width_) * 4];
      for (int x = x0; x < x1; ++x) {
        const Rgba c = f(PointAt(x, y));
        if (c.a <= 0) continue;
        float* d = row + x * 4;
        const float a = std::min(c.a, 1.0f), k = 1 - a;
        d[0] = c.r * a + d[0] * k;
        d[1] = c.g * a + d[1] * k;
        d[2] = c.b * a + d[2] * k;
        d[3] = a + d[3] * k;
      }
    }
  }

  // Like Paint, with the pixel's column and row as well: f(x, y, p), over
  // the pixel rectangle [x0, x1) × [y0, y1) (rows from the top).
  template <class F>
  void PaintXY(F f) {
    PaintRect(0, 0, width_, height_, f);
  }
  template <class F>
  void PaintRect(int x0, int y0, int x1, int y1, F f) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y) {
      float* row = &px_[(static_cast<size_t>(y) * width_) * 4];
      for (int x = x0; x < x1; ++x) {
        const Rgba c = f(x, y, PointAt(x, y));
        if (c.a <= 0) continue;
        float* d = row + x * 4;
        const float a = std::min(c.a, 1.0f), k = 1 - a;
        d[0] = c.r * a + d[0] * k;
        d[1] = c.g * a + d[1] * k;
        d[2] = c.b * a + d[2] * k;
        d[3] = a + d[3] * k;
      }
    }
  }

  // Adds light: colour is added, coverage grows as with Paint. Used for glows
  // that brighten what lies below instead of covering it.
  template <class F>
  void Glow(Box box, F f) {
    int x0, x1, y0, y1;
    Span(box, x0, x1, y0, y1);
    for (int y = y0; y < y1; ++y) {
      float* row = &px_[(static_cast<size_t>(y) * width_) * 4];
      for (int x = x0; x < x1; ++x) {
        const Rgba c = f(PointAt(x, y));
        if (c.a <= 0) continue;
        float* d = row + x * 4;
        const float a = std::min(c.a, 1.0f);
        d[0] += c.r * a;
        d[1] += c.g * a;
        d[2] += c.b * a;
        d[3] += a * (1 - d[3]);
      }
    }
  }

  // Fills the inside of a signed distance (negative inside, shape units) with
  // colour(p, d), one pixel of anti-aliased edge.
  template <class Sdf, class Colour>
  void Fill(Box box, Sdf sdf, Colour colour) {
    const float s = scale_;
    Paint(box, [&](Vec2 p) {
      const float d = sdf(p);
      const float cov = Clamp01(0.5f - d * s);
      if (cov <= 0) return Rgba{};
      Rgba c = colour(p, d);
      c.a *= cov;
      return c;
    });
  }
  template <class Sdf>
  void FillSolid(Box box, Sdf sdf, Rgba colour) {
    Fill(box, sdf, [&](Vec2, float) { return colour; });
  }
  // A soft halo outside a shape, fading over `radius` shape units.
  template <class Sdf>
  void Halo(Box box, Sdf sdf, Rgba colour, float radius, bool additive = false) {
    auto f = [&](Vec2 p) {
      const float d = sdf(p);
      if (d >= radius) return Rgba{};
      const float t = d <= 0 ? 1.0f : 1 - d / radius;
      return WithAlpha(colour, colour.a * t * t);
    };
    if (additive) {
      Glow(box, f);
    } else {
      Paint(box, f);
    }
  }

  // Multiplies the coverage by mask(p) in 0..1 (cuts holes, fades edges).
  template <class F>
  void MaskAlpha(Box box, F mask) {
    int x0, x1, y0, y1;
    Span(box, x0, x1, y0, y1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float m = mask(PointAt(x, y));
        float* d = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
        d[0] *= m;
        d[1] *= m;
        d[2] *= m;
        d[3] *= m;
      }
    }
  }

  // Straight colour at a pixel (for tests of the drawing kit and the sheet).
  Rgba Get(int x, int y) const;

  Image ToImage(float pixelsPerUnit) const;

 private:
  int width_, height_;
  float scale_;
  std::vector<float> px_;
};

}  // namespace gf::art
