#pragma once

#include <cstdint>
#include <string_view>

#include "art/image.h"

namespace gf::art {

// Writes text in a tiny 5 × 7 bitmap face, each dot `scale` texels square,
// with its top-left corner at (x, y) (rows from the top).
void DrawText(Image& image, int x, int y, std::string_view text, uint32_t colour, int scale = 1);
int TextWidth(std::string_view text, int scale = 1);

}  // namespace gf::art
