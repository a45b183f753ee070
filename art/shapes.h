#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "art/canvas.h"
#include "platform/math.h"

// Signed distances (negative inside) and value noise for the generated art.
// All inline: the drawing loops call them per pixel.
namespace gf::art {

constexpr float kPi = 3.14159265358979f;

inline float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Len(Vec2 a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Vec2 Abs(Vec2 a) {
  return {std::fabs(a.x), std::fabs(a.y)};
}
inline Vec2 Rotate(Vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// A rotation with its sine and cosine taken once, for per-pixel use.
struct Rot {
  float c = 1, s = 0;
  explicit Rot(float radians) : c(std::cos(radians)), s(std::sin(radians)) {}
  Vec2 operator()(Vec2 p) const { return {c * p.x - s * p.y, s * p.x + c * p.y}; }
};

inline float Circle(Vec2 p, float r) {
  return Len(p) - r;
}
inline float Ellipse(Vec2 p, float rx, float ry) {
  // Scaled-circle approximation; exact enough for soft highlights.
  const float k = Len({p.x / rx, p.y / ry});
  return (k - 1) * std::min(rx, ry);
}
inline float RoundBox(Vec2 p, Vec2 half, float radius) {
  const Vec2 q = Abs(p) - half + Vec2{radius, radius};
  const Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Len(m) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
inline float Segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h);
}
inline float Ring(float d, float halfThickness) {
  return std::fabs(d) - halfThickness;
}
inline float Union(float a, float b) {
  return std::min(a, b);
}
inline float Subtract(float a, float b) {
  return std::max(a, -b);
}
inline float Intersect(float a, float b) {
  return std::max(a, b);
}
inline float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return Mix(b, a, h) - k * h * (1 - h);
}

// A polygon of up to 40 vertices, convex or not; exact distance.
struct Poly {
  std::array<Vec2, 40> v{};
  int n = 0;
  void Add(Vec2 p) {
    if (n < static_cast<int>(v.size())) v[static_cast<size_t>(n++)] = p;
  }
  float operator()(Vec2 p) const {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
      const Vec2 e = v[static_cast<size_t>(j)] - v[static_cast<size_t>(i)];
      const Vec2 w = p - v[static_cast<size_t>(i)];
      const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      const Vec2 b = w - e * h;
      d = std::min(d, Dot(b, b));
      const bool c1 = p.y >= v[static_cast<size_t>(i)].y,
                 c2 = p.y<v[static_cast<size_t>(j)].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  }
};

// Regular polygon: n corners on a circle of radius r, the first at `angle`.
inline Poly RegularPoly(int n, float r, float angle, Vec2 centre = {}) {
  Poly p;
  for (int i = 0; i < n; ++i) {
    const float a = angle + 2 * kPi * i / n;
    p.Add(centre + Vec2{r * std::cos(a), r * std::sin(a)});
  }
  return p;
}
// Star: n points of radius r, inner corners at radius inner, first point at `angle`.
inline Poly StarPoly(int n, float r, float inner, float angle, Vec2 centre = {}) {
  Poly p;
  for (int i = 0; i < 2 * n; ++i) {
    const float a = angle + kPi * i / n;
    const float rr = (i % 2 == 0) ? r : inner;
    p.Add(centre + Vec2{rr * std::cos(a), rr * std::sin(a)});
  }
  return p;
}

// Heart of about unit height, centred on the origin.
inline float Heart(Vec2 p) {
  p.x = std::fabs(p.x) * 1.05f;
  p.y = p.y * 0.95f + 0.55f;
  if (p.y + p.x > 1.0f) return Len(p - Vec2{0.25f, 0.75f}) - std::sqrt(2.0f) / 4.0f;
  const float a = Dot(p - Vec2{0, 1}, p - Vec2{0, 1});
  const float m = 0.5f * std::max(p.x + p.y, 0.0f);
  const float b = Dot(p - Vec2{m, m}, p - Vec2{m, m});
  return std::sqrt(std::min(a, b)) * (p.x - p.y < 0 ? -1.0f : 1.0f);
}

// cos(k·θ) and sin(k·θ) of a point's angle without atan2: the k-th power of
// the unit vector, by repeated squaring (k a power of two).
inline Vec2 AngleHarmonic(Vec2 p, int k) {
  const float l = Len(p);
  Vec2 z = l > 1e-6f ? Vec2{p.x / l, p.y / l} : Vec2{1, 0};
  for (int i = 1; i < k; i *= 2) z = {z.x * z.x - z.y * z.y, 2 * z.x * z.y};
  return z;
}

// Integer hash → [0, 1). Generated art never draws from the game's shared
// generator: pictures are made lazily, and drawing from it then would shift
// the sequence a seeded game replays.
inline float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}
inline float ValueNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}
// Fractal noise in about [0, 1].
inline float Fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u);
    norm += amp;
    x = x * 2.03f + 17.1f;
    y = y * 2.03f + 5.3f;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace gf::art
