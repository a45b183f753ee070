/*
 * Writes swaps as text and reads them back. ParseSwapList splits at ';', leaves each item to
 * ParseLabSwap and then checks the board's limits itself, stopping at the first bad item.
 */
#include "app/swap_list.h"

#include "board/board.h"
#include "lab/lab_command.h"

namespace gf {
namespace {

const char* DirName(DC dir) {
  switch (dir) {
    case DC::LEFT:
      return "LEFT";
    case DC::RIGHT:
      return "RIGHT";
    case DC::UP:
      return "UP";
    case DC::DOWN:
      return "DOWN";
    default:
      return "HOLD";
  }
}

bool OnBoard(int x, int y) {
  return x >= 0 && x < Board::xSize && y >= 0 && y < Board::ySize;
}

}  // namespace

std::string SwapText(const BotMove& s) {
  return std::to_string(s.x) + "," + std::to_string(s.y) + "," + DirName(s.dir);
}

std::string SwapListText(const std::vector<BotMove>& swaps) {
  std::string out;
  for (const BotMove& s : swaps) {
    if (!out.empty()) out += ';';
    out += SwapText(s);
  }
  return out;
}

// On false `out` may hold the swaps before the bad one.
bool ParseSwapList(std::string_view text, std::vector<BotMove>& out, std::string& why) {
  out.clear();
  int item = 0;
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view piece = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (piece.empty()) continue;
    // Counted after the skip, so in "1,2,UP;;3,4,LEFT" the last item is swap 2.
    ++item;
    const std::string quoted = "swap " + std::to_string(item) + " \"" + std::string(piece) + "\"";
    LabSwapArg s;
    std::string reason;
    if (!ParseLabSwap(piece, s, reason)) {
      why = quoted + ": " + reason;
      return false;
    }
    const BotMove m{s.x, s.y, s.dir};
    // Both cells must be on the board: a gem at the edge dragged outwards passes the first test
    // only.
    if (!OnBoard(m.x, m.y) || !OnBoard(TargetX(m), TargetY(m))) {
      why = quoted + " leaves the board (" + std::to_string(Board::xSize) + " x " +
            std::to_string(Board::ySize) + " cells from 0,0 at the bottom left)";
      return false;
    }
    out.push_back(m);
  }
  if (out.empty()) {
    why = "no swap given";
    return false;
  }
  return true;
}

}  // namespace gf
