#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/options.h"
#include "lab/board_file.h"
#include "platform/random.h"
#include "play/bot.h"

namespace gf {

class Board;
class GameManager;
class LabSession;

// Every swap the rules take as a move (a draggable gem onto a neighbour that
// may be swapped with and holds a gem of another kind), in reading order of
// the pair's first cell: the top row first, left to right, the pair with the
// cell to the right before the pair with the cell below. The drag starts on
// the first cell unless only its neighbour can be dragged.
std::vector<BotMove> AllowedSwaps(const Board& board);

// What the first resolution pass of a swap would do.
struct SwapTrial {
  bool burst = false;  // the swap left live burst records
  int points = 0;      // what that pass adds to the score
};

// A copy of the director's model (board, essences, hazards, level values and
// counters) in a runtime of its own, on which swaps are tried one at a time,
// each from the position as it is now. The game's objects and its random
// generator are left exactly as they were, so that a seed and the swaps made
// still replay the game.
class ModelCopy {
 public:
  explicit ModelCopy(const GameManager& gm);
  ~ModelCopy();
  ModelCopy(const ModelCopy&) = delete;
  ModelCopy& operator=(const ModelCopy&) = delete;

  // The swap and, when scorePass, its first pass.
  SwapTrial Try(const BotMove& move, bool scorePass = true);

 private:
  const GameManager& gm_;
  BoardLayout layout_;
  Random savedRng_;
  std::unique_ptr<LabSession> lab_;
};

// `first`: the first allowed swap that bursts, else the first allowed one.
std::optional<BotMove> FirstBotMove(const GameManager& gm);
// `greedy`: the allowed swap whose first pass scores most; among equals a
// bursting one, then the first in reading order.
std::optional<BotMove> GreedyBotMove(const GameManager& gm);

std::optional<BotMove> ChooseBotMove(PlayOptions::Bot bot, const GameManager& gm);
const char* BotName(PlayOptions::Bot bot);

}  // namespace gf
