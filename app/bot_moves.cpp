#include "app/bot_moves.h"

#include "board/board.h"
#include "board/essence_action.h"
#include "lab/lab_report.h"
#include "lab/lab_session.h"
#include "play/game_manager.h"

namespace gf {
namespace {

bool Allowed(const Board& board, int x, int y, int tx, int ty) {
  if (!board.AbleToDrag(x, y) || !board.IsPossibleTarget(tx, ty)) return false;
  return board.GetGem(x, y) && board.GetGem(tx, ty) &&
         board.GetGemKind(x, y) != board.GetGemKind(tx, ty);
}

BoardLayout LayoutOf(const Board& board) {
  BoardLayout layout;
  for (int x = 0; x < Board::xSize; ++x)
    for (int y = 0; y < Board::ySize; ++y) {
      BoardToken& t = layout.At(x, y);
      const CellInfo* cell = board.GetCell(x, y);
      if (!cell) continue;
      if (cell->blockKind == EN_BLK::WALL || cell->blockKind == EN_BLK::PASS)
        t.block = cell->blockKind;
      if (!cell->gemObj) continue;
      t.gem = cell->gemKind;
      t.essence = EssenceAction::EsncKindOf(cell->gemObj);
      t.hazard = Board::GemHazardType(cell->gemObj);
    }
  return layout;
}

}  // namespace

std::vector<BotMove> AllowedSwaps(const Board& board) {
  std::vector<BotMove> out;
  for (int y = Board::ySize - 1; y >= 0; --y)
    for (int x = 0; x < Board::xSize; ++x)
      for (DC dir : {DC::RIGHT, DC::DOWN}) {
        BotMove m{x, y, dir};
        const int tx = TargetX(m), ty = TargetY(m);
        if (!board.ValidIndex(tx, ty)) continue;
        if (!Allowed(board, x, y, tx, ty)) {
          if (!Allowed(board, tx, ty, x, y)) continue;
          m = {tx, ty, dir == DC::RIGHT ? DC::LEFT : DC::UP};
        }
        out.push_back(m);
      }
  return out;
}

ModelCopy::ModelCopy(const GameManager& gm)
    : gm_(gm), layout_(LayoutOf(gm.board)), savedRng_(Rng()) {
  lab_ = std::make_unique<LabSession>(gm.infiniteMode);
  GemSupply& s = lab_->supply;
  s.lvlInfo = gm.supply.lvlInfo;
  s.levelGemKind = gm.supply.levelGemKind;
  s.arrGemIdx = gm.supply.arrGemIdx;
  s.levelEssenceKind = gm.supply.levelEssenceKind;
  s.arrEsncIdx = gm.supply.arrEsncIdx;
  s.levelEsncChance = gm.supply.levelEsncChance;
  s.tryCount = gm.supply.tryCount;
}

ModelCopy::~ModelCopy() {
  lab_.reset();
  Rng() = savedRng_;
}

SwapTrial ModelCopy::Try(const BotMove& m, bool scorePass) {
  LabSession& lab = *lab_;
  for (BurstInfo* info : lab.records.allBurstInfo) lab.records.PushExBurstInfo(info);
  lab.records.allBurstInfo.clear();
  lab.Load(layout_);
  lab.counters = gm_.counters;
  SwapTrial t;
  t.burst = lab.Swap(m.x, m.y, m.dir).burst;
  if (t.burst && scorePass) t.points = RunLabPass(lab).points;
  // Whatever a trial drew, the next one and the game start from the same draw.
  Rng() = savedRng_;
  return t;
}

std::optional<BotMove> FirstBotMove(const GameManager& gm) {
  const std::vector<BotMove> swaps = AllowedSwaps(gm.board);
  if (swaps.empty()) return std::nullopt;
  ModelCopy copy(gm);
  for (const BotMove& m : swaps)
    if (copy.Try(m, false).burst) return m;
  return swaps.front();
}

std::optional<BotMove> GreedyBotMove(const GameManager& gm) {
  const std::vector<BotMove> swaps = AllowedSwaps(gm.board);
  if (swaps.empty()) return std::nullopt;
  ModelCopy copy(gm);
  std::optional<BotMove> best;
  SwapTrial bestTrial;
  for (const BotMove& m : swaps) {
    const SwapTrial t = copy.Try(m);
    if (!best || t.points > bestTrial.points ||
        (t.points == bestTrial.points && t.burst && !bestTrial.burst)) {
      best = m;
      bestTrial = t;
    }
  }
  return best;
}

std::optional<BotMove> ChooseBotMove(PlayOptions::Bot bot, const GameManager& gm) {
  return bot == PlayOptions::Bot::First ? FirstBotMove(gm) : GreedyBotMove(gm);
}

const char* BotName(PlayOptions::Bot bot) {
  return bot == PlayOptions::Bot::First ? "first" : "greedy";
}

}  // namespace gf
