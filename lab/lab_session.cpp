#include "lab/lab_session.h"

#include "board/essence_action.h"
#include "platform/object.h"

namespace gf {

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
      SetCell(x, y, t.block, t.gem, t.essence, t.hazard);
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

}  // namespace gf
