/*
 * Paints a square icon pixel by pixel: a rounded tile with a vertical gradient, then the title
 * emblem over it. Colours stay multiplied by their alpha through sampling and blending, and are
 * divided out only when packed. Without an emblem the bare tile remains.
 */
#include "art/app_icon.h"

#include <algorithm>
#include <cmath>

#include "art/picture.h"

namespace gf::art {
namespace {

// Weighted by alpha, so the hidden colour of transparent pixels does not bleed into averages.
struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Premul Texel(const Image& img, int x, int y) {
  // Positions outside the picture take its nearest edge pixel.
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const uint32_t p = img.At(x, y);
  const float a = static_cast<float>(AlphaOf(p)) / 255.0f;
  return {RedOf(p) / 255.0f * a, GreenOf(p) / 255.0f * a, BlueOf(p) / 255.0f * a, a};
}

// The picture's colour over the square [x0, x1) × [y0, y1) of its pixels:
// an average of what it covers when shrinking, a bilinear blend when growing.
Premul Sample(const Image& img, float x0, float y0, float x1, float y1) {
  if (x1 - x0 <= 1.0f) {
    // Pixel centres lie at halves, hence the shift: the square from 2 to 3 gives 2.0 and reads
    // pixel 2 alone.
    const float cx = (x0 + x1) / 2 - 0.5f, cy = (y0 + y1) / 2 - 0.5f;
    // floor, not a plain cast, keeps the weights within 0..1 for negative positions too.
    const int ix = static_cast<int>(std::floor(cx)), iy = static_cast<int>(std::floor(cy));
    const float fx = cx - static_cast<float>(ix), fy = cy - static_cast<float>(iy);
    Premul out;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
        const Premul t = Texel(img, ix + dx, iy + dy);
        out.r += t.r * w, out.g += t.g * w, out.b += t.b * w, out.a += t.a * w;
      }
    return out;
  }
  Premul sum;
  int n = 0;
  // Partly covered pixels count in full: 1.5 to 3.5 averages pixels 1, 2 and 3.
  for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x, ++n) {
      const Premul t = Texel(img, x, y);
      sum.r += t.r, sum.g += t.g, sum.b += t.b, sum.a += t.a;
    }
  const float k = n ? 1.0f / static_cast<float>(n) : 0;
  return {sum.r * k, sum.g * k, sum.b * k, sum.a * k};
}

// Coverage of the rounded tile at a pixel centre (units of the icon's size).
float TileCoverage(float u, float v, float pixel) {
  constexpr float kHalf = 0.47f, kRadius = 0.16f;
  const float qx = std::max(std::fabs(u - 0.5f) - (kHalf - kRadius), 0.0f);
  const float qy = std::max(std::fabs(v - 0.5f) - (kHalf - kRadius), 0.0f);
  const float d = std::sqrt(qx * qx + qy * qy) - kRadius;
  // Half covered right on the outline, fading over one pixel's width, which smooths the edge.
  return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

}  // namespace

Image AppIcon(int size) {
  Image icon;
  // Sizes below 1 become 1, which also keeps the divisions by size valid.
  size = std::max(size, 1);
  icon.width = icon.height = size;
  icon.pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
  const Image* emblem = Picture("TitleEmblem");
  const float pixel = 1.0f / static_cast<float>(size);
  // The emblem fills most of the tile; its halo may spill to the edge.
  constexpr float kEmblem = 0.98f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * pixel;
      const float v = (static_cast<float>(y) + 0.5f) * pixel;
      const float tile = TileCoverage(u, v, pixel);
      // Night blue, lighter towards the top.
      Premul out{(0.05f + 0.07f * (1 - v)) * tile, (0.06f + 0.10f * (1 - v)) * tile,
                 (0.18f + 0.16f * (1 - v)) * tile, tile};
      if (emblem && !emblem->Empty()) {
        // Emblem pixels per icon pixel, the width serving both axes: 512 on a 256 icon gives about
        // 2.04, so Sample averages.
        const float scale =
            static_cast<float>(emblem->width) / (kEmblem * static_cast<float>(size));
        const float off = (1 - kEmblem) / 2 * static_cast<float>(size);
        const float sx0 = (static_cast<float>(x) - off) * scale;
        const float sy0 = (static_cast<float>(y) - off) * scale;
        const Premul e = Sample(*emblem, sx0, sy0, sx0 + scale, sy0 + scale);
        const float k = 1 - e.a;
        // The emblem lies over the tile: where its alpha is 0.25, three quarters of the tile show
        // through.
        out = {e.r + out.r * k, e.g + out.g * k, e.b + out.b * k, e.a + out.a * k};
      }
      const auto byte = [](float c) {
        return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
      };
      // Undoes the alpha weighting; a fully clear pixel becomes zero instead of dividing by zero.
      const float inv = out.a > 0 ? 1.0f / out.a : 0;
      icon.pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
          PackRgba(byte(out.r * inv), byte(out.g * inv), byte(out.b * inv), byte(out.a));
    }
  return icon;
}

}  // namespace gf::art
