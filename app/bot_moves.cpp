#include "app/bot_moves.h"

#include <bit>

#include "board/board.h"
#include "board/essence_action.h"
#include "matching/rules_model.h"
#include "play/game_manager.h"
#include "play/gem_action.h"

namespace gf {

BotModel::BotModel() = default;
BotModel::~BotModel() {
  if (!model_) return;
  // It goes as a model always went: as the current runtime.
  Runtime* was = Runtime::SetCurrent(&model_->runtime);
  model_.reset();
  Runtime::SetCurrent(was);
}

ModelCopy::ModelCopy(const GameManager& gm, BotModel* keep)
    : gm_(gm), savedRng_(Rng()), keep_(keep ? *keep : own_) {
  const Board& from = gm_.board;
  for (int x = 0; x < Board::xSize; ++x)
    for (int y = 0; y < Board::ySize; ++y) {
      const CellInfo& cell = from.Cell(x, y);
      const Object* gem = cell.gemObj;
      from_[static_cast<size_t>(x * Board::ySize + y)] = {
          cell.blockKind, gem ? cell.gemKind : E_ColorType::NONE, EssenceAction::EsncKindOf(gem),
          Board::GemHazardType(gem)};
    }
}

ModelCopy::~ModelCopy() {
  if (&keep_ == &own_) {
    own_.model_.reset();  // its runtime hands "current" back as it goes
  } else if (entered_) {
    Runtime::SetCurrent(gameRuntime_);
  }
  Rng() = savedRng_;
}

void ModelCopy::Refresh() {
  std::unique_ptr<RulesModel>& model = keep_.model_;
  if (model && model->supply.infiniteMode != gm_.infiniteMode) {
    if (entered_) Runtime::SetCurrent(gameRuntime_);
    entered_ = false;
    model.reset();
  }
  if (!entered_) {
    gameRuntime_ = Runtime::Current();
    // A new model's runtime makes itself current; a kept one is made so.
    if (!model)
      model = std::make_unique<RulesModel>(gm_.infiniteMode, AddGemAction);
    else
      Runtime::SetCurrent(&model->runtime);
    entered_ = true;
    GemSupply& s = model->supply;
    s.lvlInfo = gm_.supply.lvlInfo;
    s.levelGemKind = gm_.supply.levelGemKind;
    s.arrGemIdx = gm_.supply.arrGemIdx;
    s.levelEssenceKind = gm_.supply.levelEssenceKind;
    s.arrEsncIdx = gm_.supply.arrEsncIdx;
    s.levelEsncChance = gm_.supply.levelEsncChance;
    s.tryCount = gm_.supply.tryCount;
  }
  RulesModel& m = *model;
  // Column by column, bottom up, as the bits are numbered.
  for (uint64_t left = stale_; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    const CellToken& t = from_[static_cast<size_t>(i)];
    m.SetCell(i / Board::ySize, i % Board::ySize, t.block, t.kind, t.essence, t.hazard);
  }
  stale_ = 0;
  m.board.PrepareDrop(0);
  m.RetireRecords();
  m.counters = gm_.counters;
}

SwapTrial ModelCopy::Try(const BotMove& move, bool scorePass) {
  Refresh();
  RulesModel& m = *keep_.model_;
  SwapTrial t;
  const RulesModel::SwapOutcome swap = m.Swap(move.x, move.y, move.dir);
  t.burst = swap.burst;
  if (t.burst) {
    // One that bursts may change any cell.
    stale_ = kAllCells;
  } else if (swap.started) {
    // One that bursts nothing only traded the two cells' gems and moved
    // them (the counters and records are put back by the next Refresh):
    // trading them back leaves every cell as it was, where setting the two
    // cells again would send both gems to the pool and take two others out.
    const CellPos a{move.x, move.y};
    const CellPos c = a + RulesModel::Step(move.dir);
    Object* first = m.board.GetGem(c.x, c.y);
    Object* second = m.board.GetGem(a.x, a.y);
    first->SetPosition(Board::IdxToPos(a.x, a.y, 0));
    second->SetPosition(Board::IdxToPos(c.x, c.y, 0));
    m.board.SetGem(a.x, a.y, first);
    m.board.SetGem(c.x, c.y, second);
  }
  if (t.burst && scorePass) {
    const int score = m.counters.statScore;
    m.resolver.DealBurstPass();
    t.points = m.counters.statScore - score;
  }
  // Whatever a trial drew, the next one and the game start from the same draw.
  Rng() = savedRng_;
  return t;
}

std::optional<BotMove> ChooseBotMove(BotKind bot, const GameManager& gm, BotModel* keep) {
  ModelCopy copy(gm, keep);
  return ChooseSwap(bot, gm.board, &copy);
}

}  // namespace gf
