/*
 * Reads a canvas back, turning its premultiplied floats into straight colour, either for one pixel
 * or as a whole packed 8-bit image.
 */
#include "art/canvas.h"

namespace gf::art {

Rgba Canvas::Get(int x, int y) const {
  const float* d = &px_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Empty pixels return early, which avoids dividing by zero. The clamps below are needed because
  // Glow can add more colour than coverage.
  if (d[3] <= 0) return {};
  const float inv = 1.0f / d[3];
  return {Clamp01(d[0] * inv), Clamp01(d[1] * inv), Clamp01(d[2] * inv), Clamp01(d[3])};
}

Image Canvas::ToImage(float pixelsPerUnit) const {
  Image img;
  img.width = width_;
  img.height = height_;
  img.pixelsPerUnit = pixelsPerUnit;
  img.pixels.resize(static_cast<size_t>(width_) * height_);
  for (size_t i = 0, n = img.pixels.size(); i < n; ++i) {
    const float* d = &px_[i * 4];
    const float a = Clamp01(d[3]);
    // Alpha that would round to 0 is stored as 0, leaving the pixel to the pass below.
    if (a * 255.0f < 0.5f) {
      img.pixels[i] = 0;
      continue;
    }
    // Undoes the premultiplying and scales to bytes in one step: 0.3 at alpha 0.5 gives 153.
    const float inv = 255.0f / d[3];
    auto q = [&](float v) { return static_cast<uint32_t>(std::min(255.0f, v * inv) + 0.5f); };
    img.pixels[i] = PackRgba(q(d[0]), q(d[1]), q(d[2]), static_cast<uint32_t>(a * 255.0f + 0.5f));
  }
  // Give invisible pixels next to visible ones their neighbours' colour, so a
  // filtered edge fades to the edge colour instead of to black.
  std::vector<uint32_t> src = img.pixels;
  // Reads from the copy, so the colour spreads by one pixel only and not on from pixels just
  // filled.
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (AlphaOf(src[static_cast<size_t>(y) * width_ + x]) != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
          const uint32_t p = src[static_cast<size_t>(ny) * width_ + nx];
          if (AlphaOf(p) == 0) continue;
          r += RedOf(p);
          g += GreenOf(p);
          b += BlueOf(p);
          ++n;
        }
      }
      if (n > 0) {
        img.pixels[static_cast<size_t>(y) * width_ + x] =
            PackRgba(static_cast<uint32_t>(r / n), static_cast<uint32_t>(g / n),
                     static_cast<uint32_t>(b / n), 0);
      }
    }
  }
  return img;
}

}  // namespace gf::art
