#include "art/image.h"

namespace gf::art {

Color Image::TexelFromBottomLeft(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint32_t p = At(x, height - 1 - y);
  return {RedOf(p) / 255.0f, GreenOf(p) / 255.0f, BlueOf(p) / 255.0f, AlphaOf(p) / 255.0f};
}

Image Greyscale(const Image& image) {
  Image grey = image;
  for (uint32_t& p : grey.pixels) {
    const uint32_t y = (299u * RedOf(p) + 587u * GreenOf(p) + 114u * BlueOf(p) + 500u) / 1000u;
    p = PackRgba(y, y, y, static_cast<uint32_t>(AlphaOf(p)));
  }
  return grey;
}

}  // namespace gf::art
