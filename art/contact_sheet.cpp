/*
 * Builds one large image showing the pictures listed by PictureNames() in a grid, then a second
 * grid of greyscale versions of a fixed list. Each cell is filled in order: a checker backdrop,
 * the picture blended over it, then a label below. The order matters, because Place blends with
 * what the sheet already holds and leaves opaque texels.
 */
#include <algorithm>
#include <string>

#include "platform/bitmap_font.h"
#include "art/picture.h"

namespace gf::art {
namespace {

constexpr int kCell = 168, kLabel = 14, kColumns = 10;

// Lays `src` over the sheet inside a box of `box` texels whose top-left is
// (x, y), shrunk by area averaging when it is larger; premultiplied so the
// transparent texels do not darken the edges.
void Place(Image& sheet, const Image& src, int x, int y, int box) {
  // k is at least 1, so small pictures keep their size and are just centred. A 320 by 160 source
  // in a box of 160 gives k = 2, a 160 by 80 result and oy = y + 40.
  const float k = std::max(1.0f, std::max(src.width, src.height) / static_cast<float>(box));
  const int w = static_cast<int>(src.width / k), h = static_cast<int>(src.height / k);
  const int ox = x + (box - w) / 2, oy = y + (box - h) / 2;
  for (int ty = 0; ty < h; ++ty) {
    for (int tx = 0; tx < w; ++tx) {
      // Neighbouring ranges meet without a gap: with k = 2.5, column 0 averages source columns 0
      // and 1, column 1 averages 2 to 4.
      const int sx0 = static_cast<int>(tx * k),
                sx1 = std::max(sx0 + 1, static_cast<int>((tx + 1) * k));
      const int sy0 = static_cast<int>(ty * k),
                sy1 = std::max(sy0 + 1, static_cast<int>((ty + 1) * k));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = sy0; sy < sy1 && sy < src.height; ++sy) {
        for (int sx = sx0; sx < sx1 && sx < src.width; ++sx) {
          const uint32_t p = src.At(sx, sy);
          const float pa = AlphaOf(p) / 255.0f;
          r += RedOf(p) * pa;
          g += GreenOf(p) * pa;
          b += BlueOf(p) * pa;
          a += pa;
          ++n;
        }
      }
      if (n == 0) continue;
      a /= n;
      uint32_t& d = sheet.pixels[static_cast<size_t>(oy + ty) * sheet.width + ox + tx];
      const float inv = 1.0f / n;
      // The sums already carry alpha, so s is divided by the count alone. Half the texels opaque
      // at 200 and half clear, over 34, give 100 + 17 = 117.
      auto over = [&](float s, int bg) {
        return static_cast<uint32_t>(std::min(255.0f, s * inv + bg * (1 - a)));
      };
      d = PackRgba(over(r, RedOf(d)), over(g, GreenOf(d)), over(b, BlueOf(d)), 255);
    }
  }
}

void Checker(Image& sheet, int x, int y, int w, int h) {
  for (int j = y; j < y + h && j < sheet.height; ++j) {
    for (int i = x; i < x + w && i < sheet.width; ++i) {
      const bool dark = ((i - x) / 12 + (j - y) / 12) % 2 == 0;
      sheet.pixels[static_cast<size_t>(j) * sheet.width + i] =
          dark ? PackRgba(22, 24, 34, 255) : PackRgba(34, 36, 50, 255);
    }
  }
}

}  // namespace

Image ContactSheet() {
  const std::vector<std::string_view>& names = PictureNames();
  std::vector<std::string> grey;
  for (int k = 0; k <= 10; ++k) grey.push_back("orbs_" + std::to_string(k));
  grey.push_back("orbs_s");
  grey.push_back("Stone");
  // Rounds up, so 23 names take 3 rows.
  const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
  const int greyRows = static_cast<int>((grey.size() + kColumns - 1) / kColumns);
  Image sheet;
  sheet.width = kColumns * kCell;
  sheet.height = (rows + greyRows) * (kCell + kLabel) + 24;
  sheet.pixelsPerUnit = 100;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, PackRgba(10, 10, 16, 255));
  const uint32_t ink = PackRgba(220, 226, 240, 255);
  // A rowOffset above 0 marks the second grid and moves it past the 24-texel heading band: i = 12
  // with offset 3 gives x = 336, y = 4 * 182 + 24 = 752.
  auto cell = [&](int i, int rowOffset, int& x, int& y) {
    x = (i % kColumns) * kCell;
    y = (i / kColumns + rowOffset) * (kCell + kLabel) + (rowOffset > 0 ? 24 : 0);
  };
  for (size_t i = 0; i < names.size(); ++i) {
    int x, y;
    cell(static_cast<int>(i), 0, x, y);
    Checker(sheet, x + 4, y + 4, kCell - 8, kCell - 8);
    Place(sheet, *Picture(names[i]), x + 4, y + 4, kCell - 8);
    const int tw = bitmap_font::Width(names[i]);
    // A label wider than the cell would get a negative offset; it starts 2 texels in instead.
    bitmap_font::Draw(sheet, x + std::max(2, (kCell - tw) / 2), y + kCell + 2, names[i], ink);
  }
  bitmap_font::Draw(sheet, 6, rows * (kCell + kLabel) + 6, "greyscale", ink, 2);
  for (size_t i = 0; i < grey.size(); ++i) {
    int x, y;
    cell(static_cast<int>(i), rows, x, y);
    Checker(sheet, x + 4, y + 4, kCell - 8, kCell - 8);
    Place(sheet, Greyscale(*Picture(grey[i])), x + 4, y + 4, kCell - 8);
    bitmap_font::Draw(sheet, x + std::max(2, (kCell - bitmap_font::Width(grey[i])) / 2), y + kCell + 2, grey[i], ink);
  }
  return sheet;
}

}  // namespace gf::art
