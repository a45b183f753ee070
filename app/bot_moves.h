#pragma once

#include <memory>
#include <optional>

#include "app/options.h"
#include "platform/random.h"
#include "play/bot.h"

namespace gf {

class GameManager;
class RulesModel;

// A copy of the director's model (board, essences, hazards, level values and
// counters) in a runtime of its own, made at the first trial, on which swaps
// are tried one at a time, each from the position as it is now: before each
// trial the cells the last one changed are put back as the director has
// them, the burst records retired and the counters copied. The game's
// objects and its random generator are left exactly as they were, so that a
// seed and the swaps made still replay the game.
class ModelCopy final : public SwapTrials {
 public:
  explicit ModelCopy(const GameManager& gm);
  ~ModelCopy() override;
  ModelCopy(const ModelCopy&) = delete;
  ModelCopy& operator=(const ModelCopy&) = delete;

  // The swap and, when scorePass, its first pass.
  SwapTrial Try(const BotMove& move, bool scorePass = true) override;

 private:
  void Refresh();

  const GameManager& gm_;
  Random savedRng_;
  std::unique_ptr<RulesModel> model_;
};

// The player `bot` (play/bot.h) on the director's board, its trials on a
// copy of the director's model.
std::optional<BotMove> ChooseBotMove(BotKind bot, const GameManager& gm);
// `first` and `greedy` by name.
inline std::optional<BotMove> FirstBotMove(const GameManager& gm) {
  return ChooseBotMove(BotKind::First, gm);
}
inline std::optional<BotMove> GreedyBotMove(const GameManager& gm) {
  return ChooseBotMove(BotKind::Greedy, gm);
}

}  // namespace gf
