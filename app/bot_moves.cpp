#include "app/bot_moves.h"

#include "board/board.h"
#include "board/essence_action.h"
#include "lab/lab_report.h"
#include "lab/lab_session.h"
#include "play/game_manager.h"

namespace gf {
namespace {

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

ModelCopy::ModelCopy(const GameManager& gm)
    : gm_(gm), savedRng_(Rng()) {}

ModelCopy::~ModelCopy() {
  lab_.reset();
  Rng() = savedRng_;
}

SwapTrial ModelCopy::Try(const BotMove& m, bool scorePass) {
  if (!lab_) {
    layout_ = LayoutOf(gm_.board);
    lab_ = std::make_unique<LabSession>(gm_.infiniteMode);
    GemSupply& s = lab_->supply;
    s.lvlInfo = gm_.supply.lvlInfo;
    s.levelGemKind = gm_.supply.levelGemKind;
    s.arrGemIdx = gm_.supply.arrGemIdx;
    s.levelEssenceKind = gm_.supply.levelEssenceKind;
    s.arrEsncIdx = gm_.supply.arrEsncIdx;
    s.levelEsncChance = gm_.supply.levelEsncChance;
    s.tryCount = gm_.supply.tryCount;
  }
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

std::optional<BotMove> ChooseBotMove(BotKind bot, const GameManager& gm) {
  ModelCopy copy(gm);
  return ChooseSwap(bot, gm.board, &copy);
}

}  // namespace gf
