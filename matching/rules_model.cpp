/*
 * Runs a board with its gem pools, burst records and counters without any screen. The constructor
 * fills the pools; after that SetCell takes gems and essences from them and gives them back, and
 * Load builds a whole layout through it. TokenAt and Snapshot go the other way, reading the board
 * into layout terms. Swap positions the gems itself and leaves the counting and burst testing to
 * ApplySwap.
 */
#include "matching/rules_model.h"

#include "board/essence_action.h"
#include "board/ut.h"
#include "matching/moves.h"
#include "platform/object.h"

namespace gf {

// Members are built in the order the header declares them, so board and supply exist before
// records and resolver receive them. Reordering those declarations would break this.
RulesModel::RulesModel(bool infiniteMode, const GemActorMaker& addGemActor)
    : supply(board, infiniteMode),
      records(board, supply),
      resolver(board, supply, records, counters) {
  board.Setup(infiniteMode);
  MakePools(addGemActor);
}

void RulesModel::MakePools(const GemActorMaker& addGemActor) {
  for (int i = 0; i < BoardConst::gSize; ++i) {
    Object* gem = runtime.CreateObject("Gem(Clone)");
    gem->SetPosition(BoardConst::readyPos);
    addGemActor(gem);
    // Looked up after addGemActor has run, since that call supplies the actor. idx becomes the
    // gem's number in the pool, from 0 to gSize - 1.
    if (GemActorBase* actor = Board::GetGemAction(gem)) actor->idx = i;
    supply.mExtraGems.push_back(gem);
  }
  for (int i = 0; i < BoardConst::esncPoolSize; ++i) {
    Object* e = runtime.CreateObject(EssenceAction::kObjectName);
    e->SetPosition(BoardConst::readyPosBurst);
    e->AddComponent<EssenceAction>();
    supply.mEsncs.push_back(e);
  }
}

CellPos RulesModel::Step(DC dir) {
  const Vec2 step = UT::StepOf(dir);
  return {static_cast<int>(step.x), static_cast<int>(step.y)};
}

EN_ESNC RulesModel::EssenceAt(int x, int y) const {
  return EssenceAction::EsncKindOf(board.GetGem(x, y));
}

int RulesModel::HazardAt(int x, int y) const {
  return Board::GemHazardType(board.GetGem(x, y));
}

void RulesModel::SetCell(int x, int y, EN_BLK block, E_ColorType kind, EN_ESNC essence,
                         int hazard) {
  CellInfo& cell = board.Cell(x, y);
  // Written before the early return below, so the cell kind is updated even when the gem stays.
  cell.blockKind = block;
  const Vec3 at = Board::IdxToPos(x, y, 0);
  Object* gem = cell.gemObj;
  if (gem && kind != E_ColorType::NONE && cell.gemKind == kind && gem->position() == at &&
      HazardAt(x, y) == hazard && EssenceAt(x, y) == essence)
    return;
  if (gem) {
    // DetachEssence finds the gem through its cell, so it must run before the cell is cleared. The
    // hazard is reset too, so that the gem goes back to the pool plain.
    supply.DetachEssence(x, y);
    SendMessage(gem, kSetHazard, kHazardNone);
    board.SetGem(x, y, nullptr);
    supply.PushExGem(gem);
  }
  if (kind == E_ColorType::NONE) return;
  gem = supply.PopExGem(kind);
  // With no spare gem the cell stays empty, and the caller is not told.
  if (!gem) return;
  SendMessage(gem, kSetHazard, hazard);
  gem->SetPosition(at);
  board.SetGem(x, y, gem);
  // AttachEssence is given a cell and not a gem, so the gem has to be stored first.
  if (essence != EN_ESNC::NONE) supply.AttachEssence(x, y, essence);
}

void RulesModel::RetireRecords() {
  for (BurstInfo* info : records.allBurstInfo) records.PushExBurstInfo(info);
  // Without this, records already handed back to the pool would still be listed as live.
  records.allBurstInfo.clear();
}

void RulesModel::Load(const BoardLayout& layout) {
  // All gems go back before any is placed, so the new layout can draw on the full pool instead of
  // what the old board left over.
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
      SetCell(x, y, t.block, t.gem, t.essence, t.hazard);
    }
  board.PrepareDrop(0);
}

BoardToken RulesModel::TokenAt(int x, int y) const {
  BoardToken t;
  const CellInfo* cell = board.GetCell(x, y);
  // An off-board position gives a default token.
  if (!cell) return t;
  // Only WALL and PASS are carried over; for other cell kinds the token keeps its default block.
  if (cell->blockKind == EN_BLK::WALL || cell->blockKind == EN_BLK::PASS) t.block = cell->blockKind;
  if (!cell->gemObj) return t;
  t.gem = cell->gemKind;
  t.essence = EssenceAction::EsncKindOf(cell->gemObj);
  t.hazard = Board::GemHazardType(cell->gemObj);
  return t;
}

BoardLayout RulesModel::Snapshot() const {
  BoardLayout layout;
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y) layout.At(x, y) = TokenAt(x, y);
  return layout;
}

RulesModel::SwapOutcome RulesModel::Swap(int x, int y, DC dir) {
  SwapOutcome out;
  const CellPos a{x, y}, c = a + Step(dir);
  Object* gem1 = board.GetGem(a.x, a.y);
  Object* gem2 = board.GetGem(c.x, c.y);
  // A step of zero makes c equal a and would exchange a gem with itself. Leaving here changes
  // nothing and reports started as false.
  if (!gem1 || !gem2 || a == c) return out;
  out.started = true;
  // The gems have arrived on screen; the model follows.
  gem1->SetPosition(Board::IdxToPos(c.x, c.y, 0));
  gem2->SetPosition(Board::IdxToPos(a.x, a.y, 0));
  // Two gems of the same kind still change places, giving started true but counted and burst
  // false.
  const SwapResult swap = ApplySwap(board, records, counters, supply.infiniteMode, a, c);
  out.counted = swap.counted;
  out.burst = swap.burst;
  return out;
}

}  // namespace gf
