#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace gf::sdl {

// A rectangle of target pixels, rows from the top.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

inline bool Intersect(const PixelRect& a, const PixelRect& b, PixelRect* out) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  if (out) *out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

inline PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

inline bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

inline int64_t Area(const PixelRect& r) {
  return static_cast<int64_t>(r.w) * r.h;
}

// Where SDL's software renderer puts a w by h copy turned by `angle` degrees
// (clockwise) about (cx, cy), relative to the unturned copy's corner. The
// same sums as SDL's, in the same precision, so the box lands on the same
// pixels as SDL's own turned copy did.
PixelRect TurnedBox(int w, int h, double angle, float cx, float cy);

}  // namespace gf::sdl
