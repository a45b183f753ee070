/*
 * Reads a texel as a float colour, giving transparent black outside the picture.
 */
#include "platform/image.h"

namespace gf {

Color Image::TexelFromBottomLeft(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Rows are stored top first: at height 4, y 0 reads row 3.
  const uint32_t p = At(x, height - 1 - y);
  return {RedOf(p) / 255.0f, GreenOf(p) / 255.0f, BlueOf(p) / 255.0f, AlphaOf(p) / 255.0f};
}

}  // namespace gf
