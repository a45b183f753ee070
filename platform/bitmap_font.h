#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace gf {

// A tiny 5 × 7 dot face built into the program: the labels of generated
// pictures and charts, and every text of the game when no font file can be
// found. Text is UTF-8; the letters of the game's languages that the face
// has no room for are drawn as their plain letter, and anything else as a box.
namespace bitmap_font {

constexpr int kRows = 7;
// Dots from one character's left edge to the next's, the gap included.
constexpr int kAdvance = 6;
// Rows below the letters that a descender (g, p, q, y) reaches into.
constexpr int kDescent = 2;
struct Glyph {
  // Top row first, bit 4 the leftmost column.
  using Rows = std::array<uint8_t, kRows>;
  Rows rows{};
  // Rows the glyph is drawn lower than the others: a descender's.
  int drop = 0;
};

// The glyphs `text` is drawn with, one per character cell.
std::vector<Glyph> Glyphs(std::string_view text);
// Width of one line of `text` in texels, each dot `dot` texels square.
int Width(std::string_view text, float dot = 1);
// Writes one line of `text` with its top-left corner at (x, y) (rows from the
// top), each dot `dot` texels square: dot i of a row covers the texels from
// floor(i × dot) to floor((i + 1) × dot), so a fractional size keeps the
// text's width exact.
void Draw(Image& image, int x, int y, std::string_view text, uint32_t colour, float dot = 1);

}  // namespace bitmap_font
}  // namespace gf
