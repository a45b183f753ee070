#pragma once

#include <optional>

#include "board/board_types.h"

namespace gf {

class Board;

// A swap a player could make: drag the gem of cell (x, y) towards dir.
struct BotMove {
  int x = 0, y = 0;
  DC dir = DC::HOLD;
  // Gems the swap bursts at once (both swapped cells' lines of three or
  // more, counted once each); 0 when it bursts nothing.
  int burstCells = 0;
};

// The neighbour's cell of a move.
inline int TargetX(const BotMove& m) {
  return m.x + (m.dir == DC::RIGHT ? 1 : m.dir == DC::LEFT ? -1 : 0);
}
inline int TargetY(const BotMove& m) {
  return m.y + (m.dir == DC::UP ? 1 : m.dir == DC::DOWN ? -1 : 0);
}

// Gems the swap of (x, y) with its neighbour in dir would burst at once,
// tried on a copy of the board's kinds; the board is not touched.
int SwapBurstCells(const Board& board, int x, int y, DC dir);

// A greedy player: of the swaps the rules allow (a draggable gem onto a
// neighbour that may be swapped with and holds a gem of another kind), the
// one that bursts the most gems at once; among equals the lowest, then the
// leftmost, since bursts low on the board bring the most cascades. Without
// any burst it still makes the first allowed swap, as a stuck player would.
// Nothing when no swap is allowed. It draws no random numbers, so it leaves
// the game's sequence as a seed lays it out.
std::optional<BotMove> PickBotMove(const Board& board);

}  // namespace gf
