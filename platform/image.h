#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace gf {

// A picture in memory. Pixels run row by row from the top row down; each
// uint32_t holds the bytes R, G, B, A in memory order (0xAABBGGRR read as a
// little-endian integer, SDL's SDL_PIXELFORMAT_RGBA32), straight (not
// premultiplied) alpha. Fully transparent pixels carry the colour of their
// visible neighbours so that bilinear filtering leaves no dark fringe.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Drawn size in world units is width / pixelsPerUnit by height / pixelsPerUnit.
  float pixelsPerUnit = 100;
  // The picture's anchor as a fraction of its size from the lower-left corner:
  // the point that sits on the object's position (the fingertip of "Finger").
  float pivotX = 0.5f, pivotY = 0.5f;

  bool Empty() const { return width <= 0 || height <= 0; }
  float WorldWidth() const { return width / pixelsPerUnit; }
  float WorldHeight() const { return height / pixelsPerUnit; }
  // x from the left, y from the top.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The colour of the texel x right of and y above the lower-left corner, the
  // way the gem actor samples its colour table.
  Color TexelFromBottomLeft(int x, int y) const;
};

constexpr uint32_t PackRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
constexpr int RedOf(uint32_t p) {
  return static_cast<int>(p & 0xFF);
}
constexpr int GreenOf(uint32_t p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int BlueOf(uint32_t p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int AlphaOf(uint32_t p) {
  return static_cast<int>(p >> 24);
}

}  // namespace gf
