#pragma once

#include <functional>

#include "platform/math.h"

namespace gf {

// A board index (column x, row y) in whole numbers, as the burst lists hold
// them. Also used for unit steps between cells.
struct CellPos {
  int x = 0, y = 0;
  constexpr CellPos() = default;
  constexpr CellPos(int x_, int y_) : x(x_), y(y_) {}
  constexpr CellPos operator+(CellPos o) const { return {x + o.x, y + o.y}; }
  constexpr CellPos operator-(CellPos o) const { return {x - o.x, y - o.y}; }
  constexpr CellPos operator*(int s) const { return {x * s, y * s}; }
  constexpr bool operator==(const CellPos&) const = default;
  constexpr Vec2 ToVec2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// Quarter turns of a step: counter-clockwise (left of right is up) and
// clockwise (right of right is down).
constexpr CellPos TurnLeft(CellPos v) {
  return {-v.y, v.x};
}
constexpr CellPos TurnRight(CellPos v) {
  return {v.y, -v.x};
}

struct CellPosHash {
  size_t operator()(CellPos p) const noexcept { return std::hash<int>()(p.x * 64 + p.y); }
};

}  // namespace gf
