#pragma once

#include <vector>

#include "board/board.h"
#include "board/board_types.h"
#include "matching/cell_pos.h"

namespace gf {

class BurstRecords;
struct PlayCounters;

// A swap a player could make: drag the gem of cell (x, y) towards dir.
struct SwapMove {
  int x = 0, y = 0;
  DC dir = DC::HOLD;
  // Gems the swap bursts at once (SwapBurstCells), when a scorer has filled
  // it in.
  int burstCells = 0;
};

// The neighbour's cell of a move.
inline int TargetX(const SwapMove& m) {
  return m.x + (m.dir == DC::RIGHT ? 1 : m.dir == DC::LEFT ? -1 : 0);
}
inline int TargetY(const SwapMove& m) {
  return m.y + (m.dir == DC::UP ? 1 : m.dir == DC::DOWN ? -1 : 0);
}

// The rule for a swap that counts as a move: the gem of (x, y) may be
// dragged, its neighbour (tx, ty) may be swapped with, and both cells hold
// gems of different kinds. (A same-kind swap is exchanged silently and costs
// nothing; the game allows it, but no player would choose it.)
bool IsAllowedSwap(const Board& board, int x, int y, int tx, int ty);

// Every allowed swap, in one order: the pair's first cell in reading order
// (the top row first, left to right), the pair with the cell to the right
// before the pair with the cell below. The drag starts on the first cell
// unless only its neighbour can be dragged. Every player (the bots, the
// hint) chooses from this list.
std::vector<SwapMove> AllowedSwaps(const Board& board);

// Gems the swap of (x, y) with its neighbour in dir would burst at once: the
// cells of the shapes BurstDetector finds round both cells, as the game's
// swap test finds them (an essence's extra cells not counted), on a copy of
// the board; the board is not touched.
int SwapBurstCells(const Board& board, int x, int y, DC dir);

// What writing a finished swap into the model did.
struct SwapResult {
  bool counted = false;    // the kinds differed: a move
  bool firstMove = false;  // and the first of this visit of the screen
  bool burst = false;      // both cells were tested and records are live
};

// A finished swap, once both gems have arrived on screen: the gems of cells
// a and c change places in the board. When their kinds differ it counts a
// move (and, outside infinite play, one move less to play) and tests both
// cells for bursts, a first. The same-kind swap changes places and nothing
// else. The turn cycle, the lab and every trial of a bot go through here.
SwapResult ApplySwap(Board& board, BurstRecords& records, PlayCounters& counters,
                     bool infiniteMode, CellPos a, CellPos c);

}  // namespace gf
