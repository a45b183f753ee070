#include "matching/moves.h"

#include <array>
#include <utility>

#include "matching/burst_records.h"
#include "matching/play_counters.h"

namespace gf {
namespace {

using Kinds = std::array<std::array<E_ColorType, Board::ySize>, Board::xSize>;

bool Matches(E_ColorType k) {
  return k != E_ColorType::NONE && k != E_ColorType::STONE;
}

// Length of the run of k through (x, y) along (dx, dy), the cell included.
int RunThrough(const Kinds& kinds, int x, int y, int dx, int dy) {
  const E_ColorType k = kinds[x][y];
  auto same = [&](int cx, int cy) {
    return cx >= 0 && cx < Board::xSize && cy >= 0 && cy < Board::ySize && kinds[cx][cy] == k;
  };
  int n = 1;
  for (int cx = x + dx, cy = y + dy; same(cx, cy); cx += dx, cy += dy) ++n;
  for (int cx = x - dx, cy = y - dy; same(cx, cy); cx -= dx, cy -= dy) ++n;
  return n;
}

int BurstAt(const Kinds& kinds, int x, int y) {
  if (!Matches(kinds[x][y])) return 0;
  const int row = RunThrough(kinds, x, y, 1, 0);
  const int col = RunThrough(kinds, x, y, 0, 1);
  int cells = 0;
  if (row >= 3) cells += row;
  if (col >= 3) cells += col - (row >= 3 ? 1 : 0);
  return cells;
}

}  // namespace

bool IsAllowedSwap(const Board& board, int x, int y, int tx, int ty) {
  if (!board.AbleToDrag(x, y) || !board.IsPossibleTarget(tx, ty)) return false;
  return board.GetGem(x, y) && board.GetGem(tx, ty) &&
         board.GetGemKind(x, y) != board.GetGemKind(tx, ty);
}

std::vector<SwapMove> AllowedSwaps(const Board& board) {
  std::vector<SwapMove> out;
  for (int y = Board::ySize - 1; y >= 0; --y)
    for (int x = 0; x < Board::xSize; ++x)
      for (DC dir : {DC::RIGHT, DC::DOWN}) {
        SwapMove m{x, y, dir};
        const int tx = TargetX(m), ty = TargetY(m);
        if (!board.ValidIndex(tx, ty)) continue;
        if (!IsAllowedSwap(board, x, y, tx, ty)) {
          if (!IsAllowedSwap(board, tx, ty, x, y)) continue;
          m = {tx, ty, dir == DC::RIGHT ? DC::LEFT : DC::UP};
        }
        out.push_back(m);
      }
  return out;
}

int SwapBurstCells(const Board& board, int x, int y, DC dir) {
  const SwapMove m{x, y, dir};
  const int tx = TargetX(m), ty = TargetY(m);
  if (!board.ValidIndex(x, y) || !board.ValidIndex(tx, ty)) return 0;
  Kinds kinds{};
  for (int cx = 0; cx < Board::xSize; ++cx)
    for (int cy = 0; cy < Board::ySize; ++cy) kinds[cx][cy] = board.GetGemKind(cx, cy);
  std::swap(kinds[x][y], kinds[tx][ty]);
  // The two gems differ, so no line runs through both cells.
  return BurstAt(kinds, x, y) + BurstAt(kinds, tx, ty);
}

SwapResult ApplySwap(Board& board, BurstRecords& records, PlayCounters& counters,
                     bool infiniteMode, CellPos a, CellPos c) {
  SwapResult out;
  Object* gem1 = board.GetGem(a.x, a.y);
  Object* gem2 = board.GetGem(c.x, c.y);
  out.counted = board.GetGemKind(a.x, a.y) != board.GetGemKind(c.x, c.y);
  if (out.counted) {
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
