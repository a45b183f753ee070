#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/options.h"
#include "board/board.h"
#include "platform/random.h"
#include "play/bot.h"

namespace gf {

class GameManager;
class RulesModel;
class Runtime;

// The rules model a player's trials run on, kept from one choice to the
// next by a player that chooses many times (a bot's whole game), so that it
// is made once instead of once a choice. Each choice puts it back to the
// director's position cell by cell, as between two trials.
class BotModel {
 public:
  BotModel();
  ~BotModel();
  BotModel(const BotModel&) = delete;
  BotModel& operator=(const BotModel&) = delete;

 private:
  friend class ModelCopy;
  std::unique_ptr<RulesModel> model_;
};

// A copy of the director's model (board, essences, hazards, level values and
// counters) in a runtime of its own, made at the first trial (or the one
// `keep` holds), on which swaps are tried one at a time, each from the
// position as it is now: before each trial the cells the last one changed
// are put back as the director has them, the burst records retired and the
// counters copied; a trial that burst nothing is undone by trading its two
// gems back. The game's objects, its random generator and its current
// runtime are left exactly as they were, so that a seed and the swaps made
// still replay the game.
class ModelCopy final : public SwapTrials {
 public:
  explicit ModelCopy(const GameManager& gm, BotModel* keep = nullptr);
  ~ModelCopy() override;
  ModelCopy(const ModelCopy&) = delete;
  ModelCopy& operator=(const ModelCopy&) = delete;

  // The swap and, when scorePass, its first pass.
  SwapTrial Try(const BotMove& move, bool scorePass = true) override;

 private:
  struct CellToken {
    EN_BLK block;
    E_ColorType kind;
    EN_ESNC essence;
    int hazard;
  };
  void Refresh();

  const GameManager& gm_;
  Random savedRng_;
  BotModel own_;
  BotModel& keep_;
  Runtime* gameRuntime_ = nullptr;  // current before the copy's runtime was
  bool entered_ = false;            // the copy's runtime made current
  // The director's cells, read once: they do not change while it chooses.
  std::array<CellToken, Board::xSize * Board::ySize> from_{};
  // The model's cells that may differ from them, a bit each: all of them
  // at first and after a trial that burst, else none.
  uint64_t stale_ = kAllCells;
  static constexpr uint64_t kAllCells = (uint64_t{1} << (Board::xSize * Board::ySize)) - 1;
};

// The player `bot` (play/bot.h) on the director's board, its trials on a
// copy of the director's model (the one `keep` holds, when given).
std::optional<BotMove> ChooseBotMove(BotKind bot, const GameManager& gm, BotModel* keep = nullptr);
// `first` and `greedy` by name.
inline std::optional<BotMove> FirstBotMove(const GameManager& gm) {
  return ChooseBotMove(BotKind::First, gm);
}
inline std::optional<BotMove> GreedyBotMove(const GameManager& gm) {
  return ChooseBotMove(BotKind::Greedy, gm);
}

}  // namespace gf
