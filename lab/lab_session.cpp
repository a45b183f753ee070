#include "lab/lab_session.h"

#include "board/essence_action.h"
#include "board/ut.h"
#include "matching/moves.h"
#include "platform/object.h"
#include "play/gem_action.h"

namespace gf {

LabSession::LabSession(bool infiniteMode)
    : supply(board, infiniteMode),
      records(board, supply),
      resolver(board, supply, records, counters) {
  board.Setup(infiniteMode);
  MakePools();
}

void LabSession::MakePools() {
  for (int i = 0; i < BoardConst::gSize; ++i) {
    Object* gem = runtime.CreateObject("Gem(Clone)");
    gem->SetPosition(BoardConst::readyPos);
    gem->AddComponent<GemAction>()->idx = i;
    supply.mExtraGems.push_back(gem);
  }
  for (int i = 0; i < BoardConst::esncPoolSize; ++i) {
    Object* e = runtime.CreateObject(EssenceAction::kObjectName);
    e->SetPosition(BoardConst::readyPosBurst);
    e->AddComponent<EssenceAction>();
    supply.mEsncs.push_back(e);
  }
}

CellPos LabSession::Step(DC dir) {
  const Vec2 step = UT::StepOf(dir);
  return {static_cast<int>(step.x), static_cast<int>(step.y)};
}

void LabSession::Load(const BoardLayout& layout) {
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y) {
      Object* gem = board.GetGem(x, y);
      if (!gem) continue;
      supply.DetachEssence(x, y);
      SendMessage(gem, kSetHazard, kHazardNone);
      board.SetGem(x, y, nullptr);
      supply.PushExGem(gem);
    }
  board.NewBoard();
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y) {
      const BoardToken& t = layout.At(x, y);
      board.Cell(x, y).blockKind = t.block;
      if (t.gem == E_ColorType::NONE) continue;
      Object* gem = supply.PopExGem(t.gem);
      if (!gem) continue;
      SendMessage(gem, kSetHazard, t.hazard);
      gem->SetPosition(Board::IdxToPos(x, y, 0));
      board.SetGem(x, y, gem);
      if (t.essence != EN_ESNC::NONE) supply.AttachEssence(x, y, t.essence);
    }
  board.PrepareDrop(0);
}

BoardToken LabSession::TokenAt(int x, int y) const {
  BoardToken t;
  const CellInfo* cell = board.GetCell(x, y);
  if (!cell) return t;
  if (cell->blockKind == EN_BLK::WALL || cell->blockKind == EN_BLK::PASS) t.block = cell->blockKind;
  if (!cell->gemObj) return t;
  t.gem = cell->gemKind;
  t.essence = EssenceAction::EsncKindOf(cell->gemObj);
  t.hazard = Board::GemHazardType(cell->gemObj);
  return t;
}

BoardLayout LabSession::Snapshot() const {
  BoardLayout layout;
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y) layout.At(x, y) = TokenAt(x, y);
  return layout;
}

LabSession::SwapOutcome LabSession::Swap(int x, int y, DC dir) {
  SwapOutcome out;
  const CellPos a{x, y}, c = a + Step(dir);
  Object* gem1 = board.GetGem(a.x, a.y);
  Object* gem2 = board.GetGem(c.x, c.y);
  if (!gem1 || !gem2 || a == c) return out;
  out.started = true;
  // The gems have arrived on screen; the model follows.
  gem1->SetPosition(Board::IdxToPos(c.x, c.y, 0));
  gem2->SetPosition(Board::IdxToPos(a.x, a.y, 0));
  const SwapResult swap = ApplySwap(board, records, counters, supply.infiniteMode, a, c);
  out.counted = swap.counted;
  out.burst = swap.burst;
  return out;
}

}  // namespace gf
