/*
 * Decides which swaps count as moves, lists them, measures what one would burst and carries one
 * out. AllowedSwaps filters neighbouring pairs through IsAllowedSwap, and SwapBurstCells tries a
 * pair on a copy of the board. ApplySwap is the step that changes the caller's board, records and
 * counters.
 */
#include "matching/moves.h"

#include <utility>
#include <vector>

#include "matching/burst_detector.h"
#include "matching/burst_records.h"
#include "matching/play_counters.h"

namespace gf {

bool IsAllowedSwap(const Board& board, int x, int y, int tx, int ty) {
  // The test is one-sided: (x, y) must be draggable, while (tx, ty) need only be a possible
  // target, so exchanging the arguments can change the answer.
  if (!board.AbleToDrag(x, y) || !board.IsPossibleTarget(tx, ty)) return false;
  return board.GetGem(x, y) && board.GetGem(tx, ty) &&
         board.GetGemKind(x, y) != board.GetGemKind(tx, ty);
}

std::vector<SwapMove> AllowedSwaps(const Board& board) {
  std::vector<SwapMove> out;
  // Row numbers grow upwards, so the top row is ySize - 1. Looking only right and down meets each
  // neighbouring pair once.
  for (int y = Board::ySize - 1; y >= 0; --y)
    for (int x = 0; x < Board::xSize; ++x)
      for (DC dir : {DC::RIGHT, DC::DOWN}) {
        SwapMove m{x, y, dir};
        const int tx = TargetX(m), ty = TargetY(m);
        if (!board.ValidIndex(tx, ty)) continue;
        if (!IsAllowedSwap(board, x, y, tx, ty)) {
          if (!IsAllowedSwap(board, tx, ty, x, y)) continue;
          // The same pair dragged from its other end: (2, 3) RIGHT becomes (3, 3) LEFT.
          m = {tx, ty, dir == DC::RIGHT ? DC::LEFT : DC::UP};
        }
        out.push_back(m);
      }
  return out;
}

int SwapBurstCells(const Board& board, int x, int y, DC dir) {
  const SwapMove m{x, y, dir};
  const CellPos a{x, y}, b{TargetX(m), TargetY(m)};
  if (!board.ValidIndex(a.x, a.y) || !board.ValidIndex(b.x, b.y)) return 0;
  // The detector reads only the cells' gems and kinds, so a copy of the
  // board with the two cells exchanged is the swap as the game will test it.
  Board swapped = board;
  std::swap(swapped.Cell(a.x, a.y).gemObj, swapped.Cell(b.x, b.y).gemObj);
  std::swap(swapped.Cell(a.x, a.y).gemKind, swapped.Cell(b.x, b.y).gemKind);
  BurstDetector detector(swapped);
  std::vector<CellPos> cells;
  int n = 0;
  // As CheckSwapBurstInfo: neither cell looks towards the other, so the two
  // shapes (of different kinds) share no cell.
  for (const auto& [cell, other] : {std::pair{a, b}, std::pair{b, a}}) {
    // Emptied for each cell so that the size counts one shape: three cells round a and four round
    // b add up to 7.
    cells.clear();
    const DC away = BurstDetector::GetDirException((other - cell).ToVec2());
    if (detector.MakeBurstMapDir(cell, swapped.GetGemKind(cell.x, cell.y), cells, away) !=
        E_MatchResult::NONE)
      n += static_cast<int>(cells.size());
  }
  return n;
}

SwapResult ApplySwap(Board& board, BurstRecords& records, PlayCounters& counters,
                     bool infiniteMode, CellPos a, CellPos c) {
  SwapResult out;
  // Both pointers are taken before the first SetGem, which would otherwise overwrite gem1's cell
  // and lose it.
  Object* gem1 = board.GetGem(a.x, a.y);
  Object* gem2 = board.GetGem(c.x, c.y);
  out.counted = board.GetGemKind(a.x, a.y) != board.GetGemKind(c.x, c.y);
  if (out.counted) {
    // Read before the increment, while moves still holds the count of earlier swaps.
    out.firstMove = counters.moves == 0;
    ++counters.moves;
    if (!infiniteMode) --counters.moveRemains;
  }
  board.SetGem(a.x, a.y, gem2);
  board.SetGem(c.x, c.y, gem1);
  if (!out.counted) return out;
  out.burst = records.CheckSwapBurstInfo(Board::IdxToPos(a.x, a.y, 0), Board::IdxToPos(c.x, c.y, 0));
  return out;
}

}  // namespace gf
