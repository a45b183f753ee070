#pragma once

#include <optional>

#include "matching/moves.h"

namespace gf {

class Board;

// The players of the game: the bots of `gemfall play` and `gemfall sim`, the
// hint, and the report's player. Each is a way of scoring the one list of
// allowed swaps (AllowedSwaps, matching/moves.h); none draws a random
// number or touches the game, so a seed still lays the game out.
using BotMove = SwapMove;

enum class BotKind {
  Greedy,  // the swap whose first resolution pass scores most
  First,   // the first swap that bursts
  Hint,    // the swap that bursts the most gems at once
};

// What the first resolution pass of a swap would do, tried on a copy of the
// model. The game's own model is never touched by a trial.
struct SwapTrial {
  bool burst = false;  // the swap left live burst records
  int points = 0;      // what that pass adds to the score
};

// Where the trial-based players try their swaps (app/ fills it with a copy
// of the director's model).
class SwapTrials {
 public:
  virtual ~SwapTrials() = default;
  // The swap and, when scorePass, its first pass, each from the position as
  // it is now.
  virtual SwapTrial Try(const SwapMove& move, bool scorePass) = 0;
};

// The player's choice among the allowed swaps of `board`; nothing when none
// is allowed.
//   Greedy: the highest first-pass score; among equals a bursting swap, then
//           the first in the list.
//   First:  the first in the list that bursts, else the first one.
//   Hint:   the most gems burst at once (burstCells); among equals the
//           lowest pair, then the leftmost, the row's pair before the
//           column's, since bursts low on the board bring the most
//           cascades. Needs no trials.
// Greedy and First ask `trials` for every swap they weigh; without trials
// they choose as Hint does.
std::optional<BotMove> ChooseSwap(BotKind kind, const Board& board, SwapTrials* trials = nullptr);

// The hint's choice (ChooseSwap with Hint), also the report's player.
std::optional<BotMove> PickBotMove(const Board& board);

const char* BotName(BotKind kind);

}  // namespace gf
