#include "platform/bitmap_font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gf::bitmap_font {
namespace {

constexpr Glyph::Rows kBoxRows{0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// The game's own texts in English, German and French have a glyph for every
// character (marks above small letters, plain capitals, typographic quotes
// and spaces as their plain forms); what the face lacks, and broken UTF-8,
// is a box a character, never a box a byte.
TEST(BitmapFont, SetsTheGamesLanguagesAndBoxesTheRest) {
  struct Case {
    const char* text;
    size_t cells, boxes;
  };
  const Case cases[] = {
      {"Play levels", 11, 0},
      {"R\u00e9glages", 8, 0},                       // Réglages
      {"Gr\u00f6\u00dfe \u00c4rger", 11, 0},           // Größe Ärger
      {"\u0152uvre d\u2019art\u202f!", 14, 0},         // Œuvre d’art !
      {"Weiter\u2026", 9, 0},                          // Weiter…
      {"\u6f22\u5b57", 2, 2},                          // two characters the face lacks
      {"a\xff" "b", 3, 1},                             // a stray byte
      {"ab\xc3", 3, 1},                                // a sequence cut short
  };
  for (const Case& c : cases) {
    const std::vector<Glyph> glyphs = Glyphs(c.text);
    EXPECT_EQ(glyphs.size(), c.cells) << c.text;
    EXPECT_EQ(std::count_if(glyphs.begin(), glyphs.end(),
                            [](const Glyph& g) { return g.rows == kBoxRows; }),
              static_cast<long>(c.boxes))
        << c.text;
  }
  // A mark is drawn, not dropped.
  EXPECT_NE(Glyphs("\u00e4")[0].rows, Glyphs("a")[0].rows);
}

// Whatever the dot size, the ink stays inside the width the face gives and
// inside the letters' rows and their descent, and a descender goes lower
// than the other letters.
TEST(BitmapFont, DrawsInsideItsWidthAtWholeAndFractionalDots) {
  for (float dot : {1.0f, 1.5f, 2.0f, 3.7f}) {
    SCOPED_TRACE(dot);
    Image img;
    img.width = 200;
    img.height = 60;
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
    const char* text = "Wag";
    Draw(img, 0, 0, text, 0xFFFFFFFF, dot);
    int right = -1, bottomOfA = -1, bottomOfG = -1;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        if (img.At(x, y) == 0) continue;
        right = std::max(right, x);
        if (x >= Width("W", dot) && x < Width("Wa", dot)) bottomOfA = y;
        if (x >= Width("Wa", dot)) bottomOfG = y;
      }
    }
    EXPECT_GT(right, Width("Wa", dot));
    EXPECT_LT(right, Width(text, dot));
    EXPECT_LT(bottomOfG, static_cast<int>((kRows + kDescent) * dot + 0.5f));
    EXPECT_GT(bottomOfG, bottomOfA);
  }
}

}  // namespace
}  // namespace gf::bitmap_font
