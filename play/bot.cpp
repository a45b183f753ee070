/*
 * Turns the list of allowed swaps into one choice. ChooseSwap builds the list, answers the empty
 * case itself and hands the rest to one of three pickers, which walk it in order and replace their
 * best only on a strict improvement. No state is kept between calls.
 */
#include "play/bot.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "board/board.h"

namespace gf {
namespace {

// Lower is preferred among equal bursts: the pair's lower row, then its
// left column, then a pair in a row before a pair in a column.
std::tuple<int, int, bool> HintOrder(const BotMove& m) {
  // Taking the minimum over both cells ranks a pair the same whichever of the two the move starts
  // from.
  const bool column = m.dir == DC::UP || m.dir == DC::DOWN;
  return {std::min(m.y, TargetY(m)), std::min(m.x, TargetX(m)), column};
}

std::optional<BotMove> BurstsMost(const std::vector<BotMove>& swaps, const Board& board) {
  std::optional<BotMove> best;
  for (BotMove m : swaps) {
    // The loop variable is a copy, so the count can be stored in it and travels with the returned
    // move.
    m.burstCells = SwapBurstCells(board, m.x, m.y, m.dir);
    if (!best || m.burstCells > best->burstCells ||
        (m.burstCells == best->burstCells && HintOrder(m) < HintOrder(*best)))
      best = m;
  }
  return best;
}

std::optional<BotMove> FirstBursting(const std::vector<BotMove>& swaps, SwapTrials& trials) {
  for (const BotMove& m : swaps)
    if (trials.Try(m, false).burst) return m;
  // front() needs a non-empty list, which ChooseSwap has checked before calling.
  return swaps.front();
}

std::optional<BotMove> ScoresMost(const std::vector<BotMove>& swaps, SwapTrials& trials) {
  std::optional<BotMove> best;
  SwapTrial bestTrial;
  for (const BotMove& m : swaps) {
    const SwapTrial t = trials.Try(m, true);
    // With trials of 30 points without a burst, 30 with and 30 with, the second swap wins.
    if (!best || t.points > bestTrial.points ||
        (t.points == bestTrial.points && t.burst && !bestTrial.burst)) {
      best = m;
      bestTrial = t;
    }
  }
  return best;
}

}  // namespace

std::optional<BotMove> ChooseSwap(BotKind kind, const Board& board, SwapTrials* trials) {
  const std::vector<BotMove> swaps = AllowedSwaps(board);
  if (swaps.empty()) return std::nullopt;
  if (!trials || kind == BotKind::Hint) return BurstsMost(swaps, board);
  return kind == BotKind::First ? FirstBursting(swaps, *trials) : ScoresMost(swaps, *trials);
}

std::optional<BotMove> PickBotMove(const Board& board) {
  return ChooseSwap(BotKind::Hint, board);
}

const char* BotName(BotKind kind) {
  switch (kind) {
    case BotKind::Greedy:
      return "greedy";
    case BotKind::First:
      return "first";
    case BotKind::Hint:
      return "hint";
  }
  return "?";
}

}  // namespace gf
