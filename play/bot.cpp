#include "play/bot.h"

#include <array>

#include "board/board.h"

namespace gf {
namespace {

using Kinds = std::array<std::array<E_ColorType, Board::ySize>, Board::xSize>;

bool Matches(E_ColorType k) {
  return k != E_ColorType::NONE && k != E_ColorType::STONE;
}

Kinds KindsOf(const Board& board) {
  Kinds k{};
  for (int x = 0; x < Board::xSize; ++x)
    for (int y = 0; y < Board::ySize; ++y) k[x][y] = board.GetGemKind(x, y);
  return k;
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

// What the rules ask of each cell, read from the board once per pick: the
// board's answers go through the gems' components, and every cell is asked
// about up to eight times.
struct Cells {
  explicit Cells(const Board& board) : kinds(KindsOf(board)) {
    for (int x = 0; x < Board::xSize; ++x) {
      for (int y = 0; y < Board::ySize; ++y) {
        drag[x][y] = board.AbleToDrag(x, y);
        target[x][y] = board.IsPossibleTarget(x, y);
        gem[x][y] = board.GetGem(x, y) != nullptr;
      }
    }
  }
  bool Allowed(int x, int y, int tx, int ty) const {
    if (!drag[x][y] || !target[tx][ty]) return false;
    // Both cells hold gems, and of different kinds: only such a swap is a move.
    return gem[tx][ty] && kinds[x][y] != kinds[tx][ty];
  }
  int SwapBurst(int x, int y, int tx, int ty) const {
    Kinds swapped = kinds;
    std::swap(swapped[x][y], swapped[tx][ty]);
    // The two gems differ, so no line runs through both cells.
    return BurstAt(swapped, x, y) + BurstAt(swapped, tx, ty);
  }

  Kinds kinds;
  std::array<std::array<bool, Board::ySize>, Board::xSize> drag{}, target{}, gem{};
};

}  // namespace

int SwapBurstCells(const Board& board, int x, int y, DC dir) {
  const BotMove m{x, y, dir};
  const int tx = TargetX(m), ty = TargetY(m);
  if (!board.ValidIndex(x, y) || !board.ValidIndex(tx, ty)) return 0;
  Kinds kinds = KindsOf(board);
  std::swap(kinds[x][y], kinds[tx][ty]);
  // The two gems differ, so no line runs through both cells.
  return BurstAt(kinds, x, y) + BurstAt(kinds, tx, ty);
}

std::optional<BotMove> PickBotMove(const Board& board) {
  const Cells cells(board);
  std::optional<BotMove> best;
  // Rows from the bottom, so that the first of equals is the lowest.
  for (int y = 0; y < Board::ySize; ++y) {
    for (int x = 0; x < Board::xSize; ++x) {
      // Each pair once: with the cell to the right and the cell above.
      for (DC dir : {DC::RIGHT, DC::UP}) {
        BotMove m{x, y, dir};
        const int tx = TargetX(m), ty = TargetY(m);
        if (!board.ValidIndex(tx, ty)) continue;
        if (!cells.Allowed(x, y, tx, ty)) {
          if (!cells.Allowed(tx, ty, x, y)) continue;
          m = {tx, ty, dir == DC::RIGHT ? DC::LEFT : DC::DOWN};
        }
        m.burstCells = cells.SwapBurst(m.x, m.y, TargetX(m), TargetY(m));
        if (!best || m.burstCells > best->burstCells) best = m;
      }
    }
  }
  return best;
}

}  // namespace gf
