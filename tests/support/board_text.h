#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/gem_actor_base.h"
#include "board/gem_supply.h"
#include "platform/object.h"

namespace gf::test {

// Boards in tests are drawn one character per cell, top row first; the last
// line is row 0, so a drawing may leave out the upper rows. White space is
// ignored.
//   '1'..'9' a colour kind, 'P' pearl, 'S' stone, '.' an empty cell,
//   '#' a wall cell, '=' a pass cell, 'T' a colour-1 gem on a TPARENT cell,
//   'f' and 'b' a colour-1 gem that is frozen or bound, 'd' a colour-1 gem
//   with a frozen depth of 1.
// Gems come from the supply's pool and stand on their cells.
inline void PlaceCell(Board& board, GemSupply& supply, int x, int y, char c) {
  CellInfo& cell = board.Cell(x, y);
  E_ColorType kind = E_ColorType::NONE;
  int hazard = kHazardNone;
  switch (c) {
    case '.':
      return;
    case '#':
      cell.blockKind = EN_BLK::WALL;
      return;
    case '=':
      cell.blockKind = EN_BLK::PASS;
      return;
    case 'P':
      kind = E_ColorType::PEARL;
      break;
    case 'S':
      kind = E_ColorType::STONE;
      break;
    case 'T':
      kind = E_ColorType::RED;
      cell.blockKind = EN_BLK::TPARENT;
      break;
    case 'f':
      kind = E_ColorType::RED;
      hazard = kHazardFrozen;
      break;
    case 'b':
      kind = E_ColorType::RED;
      hazard = kHazardBound;
      break;
    case 'd':
      kind = E_ColorType::RED;
      cell.gemFrozenDepth = 1;
      break;
    default:
      kind = static_cast<E_ColorType>(c - '0');
      break;
  }
  Object* gem = supply.PopExGem(kind);
  SendMessage(gem, kSetHazard, hazard);
  gem->SetPosition(Board::IdxToPos(x, y, 0));
  board.SetGem(x, y, gem);
}

// Empties the board's cells and lays out the drawing.
inline void DrawBoard(Board& board, GemSupply& supply, std::string_view drawing) {
  std::vector<std::string> rows;
  std::istringstream in{std::string(drawing)};
  for (std::string line; std::getline(in, line);) {
    std::string r;
    for (char c : line)
      if (!std::isspace(static_cast<unsigned char>(c))) r += c;
    if (!r.empty()) rows.push_back(r);
  }
  board.NewBoard();
  const int h = std::min(static_cast<int>(rows.size()), Board::ySize);
  for (int row = 0; row < h; ++row) {
    const std::string& r = rows[static_cast<size_t>(row)];
    for (int x = 0; x < std::min(static_cast<int>(r.size()), Board::xSize); ++x)
      PlaceCell(board, supply, x, h - 1 - row, r[static_cast<size_t>(x)]);
  }
}

// The board in the same notation (kinds, walls and passes; kinds above 9
// as '+').
inline std::string BoardText(const Board& board) {
  std::string out;
  for (int y = board.yMax; y >= 0; --y) {
    for (int x = 0; x <= board.xMax; ++x) {
      const CellInfo& c = board.Cell(x, y);
      const int k = ToInt(c.gemKind);
      if (!c.gemObj)
        out += c.blockKind == EN_BLK::WALL ? '#' : c.blockKind == EN_BLK::PASS ? '=' : '.';
      else if (c.gemKind == E_ColorType::PEARL)
        out += 'P';
      else if (c.gemKind == E_ColorType::STONE)
        out += 'S';
      else
        out += k <= 9 ? static_cast<char>('0' + k) : '+';
    }
    out += '\n';
  }
  return out;
}

}  // namespace gf::test
