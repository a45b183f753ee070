#include "app/bot_moves.h"

#include "board/board.h"
#include "board/essence_action.h"
#include "play/game_manager.h"
#include "play/gem_action.h"
#include "matching/rules_model.h"

namespace gf {

ModelCopy::ModelCopy(const GameManager& gm)
    : gm_(gm), savedRng_(Rng()) {}

ModelCopy::~ModelCopy() {
  model_.reset();
  Rng() = savedRng_;
}

void ModelCopy::Refresh() {
  if (!model_) {
    model_ = std::make_unique<RulesModel>(gm_.infiniteMode, AddGemAction);
    GemSupply& s = model_->supply;
    s.lvlInfo = gm_.supply.lvlInfo;
    s.levelGemKind = gm_.supply.levelGemKind;
    s.arrGemIdx = gm_.supply.arrGemIdx;
    s.levelEssenceKind = gm_.supply.levelEssenceKind;
    s.arrEsncIdx = gm_.supply.arrEsncIdx;
    s.levelEsncChance = gm_.supply.levelEsncChance;
    s.tryCount = gm_.supply.tryCount;
  }
  RulesModel& m = *model_;
  const Board& from = gm_.board;
  for (int x = 0; x < Board::xSize; ++x)
    for (int y = 0; y < Board::ySize; ++y) {
      const CellInfo& cell = from.Cell(x, y);
      const Object* gem = cell.gemObj;
      m.SetCell(x, y, cell.blockKind, gem ? cell.gemKind : E_ColorType::NONE,
                EssenceAction::EsncKindOf(gem), Board::GemHazardType(gem));
    }
  m.board.PrepareDrop(0);
  m.RetireRecords();
  m.counters = gm_.counters;
}

SwapTrial ModelCopy::Try(const BotMove& move, bool scorePass) {
  Refresh();
  RulesModel& m = *model_;
  SwapTrial t;
  t.burst = m.Swap(move.x, move.y, move.dir).burst;
  if (t.burst && scorePass) {
    const int score = m.counters.statScore;
    m.resolver.DealBurstPass();
    t.points = m.counters.statScore - score;
  }
  // Whatever a trial drew, the next one and the game start from the same draw.
  Rng() = savedRng_;
  return t;
}

std::optional<BotMove> ChooseBotMove(BotKind bot, const GameManager& gm) {
  ModelCopy copy(gm);
  return ChooseSwap(bot, gm.board, &copy);
}

}  // namespace gf
