/*
 * Turns a copied picture grey pixel by pixel in integer arithmetic.
 */
#include "art/image.h"

namespace gf::art {

Image Greyscale(const Image& image) {
  Image grey = image;
  for (uint32_t& p : grey.pixels) {
    // The weights total 1000, so white stays 255; adding 500 rounds to nearest.
    const uint32_t y = (299u * RedOf(p) + 587u * GreenOf(p) + 114u * BlueOf(p) + 500u) / 1000u;
    p = PackRgba(y, y, y, static_cast<uint32_t>(AlphaOf(p)));
  }
  return grey;
}

}  // namespace gf::art
