/*
 * Keeps burst records moving between a free pool and the live list while storage_ owns them all. A
 * check lets the detector fill the front free record in place, adds what the shape's essences
 * bring, and only then moves the record to the live list. Both lists hold plain pointers, so a
 * record should be in just one of them at a time.
 */
#include "matching/burst_records.h"

#include <string>

#include "board/essence_action.h"
#include "platform/log.h"

namespace gf {

BurstRecords::BurstRecords(Board& board, GemSupply& supply)
    : board_(board), supply_(supply), detector_(board) {
  Reset();
}

void BurstRecords::Reset() {
  // The lists go before the storage they point into; record pointers kept elsewhere are dangling
  // after this.
  allBurstInfo.clear();
  exBurstInfo.clear();
  storage_.clear();
  for (int i = 0; i < kInitialPoolSize; ++i) exBurstInfo.push_back(NewRecord());
}

// Each record has its own allocation, so its address holds when storage_ grows. The caller must
// put it in a list.
BurstInfo* BurstRecords::NewRecord() {
  storage_.push_back(std::make_unique<BurstInfo>(nullptr, E_ColorType::NONE));
  return storage_.back().get();
}

BurstInfo* BurstRecords::GetFirstBurstInfo() const {
  return exBurstInfo.empty() ? nullptr : exBurstInfo.front();
}

BurstInfo* BurstRecords::PopExBurstInfo() {
  if (exBurstInfo.empty()) return nullptr;
  BurstInfo* info = exBurstInfo.front();
  exBurstInfo.pop_front();
  return info;
}

void BurstRecords::PushExBurstInfo(BurstInfo* info) {
  if (!info) return;
  info->ResetInfo();
  exBurstInfo.push_back(info);
}

EN_ESNC BurstRecords::GetEsncKind(const Object* gemObj) {
  return gemObj ? EssenceAction::EsncKindOf(gemObj) : EN_ESNC::NONE;
}

void BurstRecords::UpdateEssenceInfo(BurstInfo& info) const {
  for (CellPos p : info.burstPos) {
    const EN_ESNC e = GetEsncKind(board_.GetGem(p.x, p.y));
    if (e != EN_ESNC::NONE) info.AddEssence(e);
  }
}

// Needs gemKind and the shape cells in place. The taken table keeps a cell from being listed twice
// when squares overlap or a kind is gathered again.
void BurstRecords::MakeBurstExtra(BurstInfo& info) const {
  const size_t n = info.burstPos.size();
  std::vector<bool> taken(static_cast<size_t>(board_.xSize * board_.ySize), false);
  // One slot per cell, column by column: with ySize 8, cell (2, 3) is slot 19.
  auto slot = [&](CellPos p) { return static_cast<size_t>(p.x * board_.ySize + p.y); };
  for (size_t i = 0; i < n; ++i)
    if (board_.ValidIndex(info.burstPos[i].x, info.burstPos[i].y))
      taken[slot(info.burstPos[i])] = true;
  auto join = [&](CellPos p) {
    if (!board_.ValidIndex(p.x, p.y) || taken[slot(p)]) return;
    taken[slot(p)] = true;
    info.burstPos.push_back(p);
  };

  static constexpr CellPos kSquare[] = {{-1, 1}, {0, 1},  {1, 1},   {1, 0},
                                        {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
  E_ColorType target = info.gemKind;
  // Only the shape cells are visited; cells joining on the way are not.
  for (size_t i = 0; i < n; ++i) {
    const CellPos c = info.burstPos[i];
    switch (GetEsncKind(board_.GetGem(c.x, c.y))) {
      case EN_ESNC::SPLASH_SQR:
        for (CellPos d : kSquare) join(c + d);
        break;
      case EN_ESNC::ALL_SAME:
        for (int x = 0; x < board_.xSize; ++x)
          for (int y = 0; y < board_.ySize; ++y)
            if (board_.GetGemKind(x, y) == target) join({x, y});
        // The first ALL_SAME gathers the burst's own kind, a second one the kind after it.
        target = supply_.NextGemKind(target);
        break;
      default:
        break;
    }
  }
}

bool BurstRecords::CheckOneGem(CellPos pos, DC checkDir) {
  const E_ColorType k = board_.GetGemKind(pos.x, pos.y);
  BurstInfo* info = GetFirstBurstInfo();
  if (!info) {
    info = NewRecord();
    exBurstInfo.push_front(info);
    Log::Debug("burst record pool grown to " + std::to_string(storage_.size()));
  }
  // The record is still in the pool here, so a failed detection simply leaves it for the next
  // cell.
  info->resultType = detector_.MakeBurstMapDir(pos, k, info->burstPos, checkDir);
  if (info->resultType == E_MatchResult::NONE) return false;
  info->gemKind = k;
  // Essences are read before the extra cells join, so an essence on an extra
  // cell neither sets a flag nor adds a repetition.
  UpdateEssenceInfo(*info);
  if (Log::Enabled()) {
    std::string line = "Count: " + std::to_string(info->burstPos.size()) + " ";
    for (CellPos p : info->burstPos)
      line += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + "): ";
    LogBurstType(line);
  }
  MakeBurstExtra(*info);
  allBurstInfo.push_back(info);
  // Removes the record just made live, which is still at the front.
  exBurstInfo.pop_front();
  return true;
}

bool BurstRecords::CheckSwapBurstInfo(Vec3 targetPos1, Vec3 targetPos2) {
  const Vec2 i1 = Board::PosToIdx(targetPos1), i2 = Board::PosToIdx(targetPos2);
  const CellPos c1{Board::TruncIdx(i1.x), Board::TruncIdx(i1.y)};
  const CellPos c2{Board::TruncIdx(i2.x), Board::TruncIdx(i2.y)};
  // Both cells are checked whatever the first one gives. For a swap from (3, 4) to (4, 4), the
  // first ignores right and the second ignores left.
  CheckOneGem(c1, BurstDetector::GetDirException((targetPos2 - targetPos1).xy()));
  CheckOneGem(c2, BurstDetector::GetDirException((targetPos1 - targetPos2).xy()));
  return !allBurstInfo.empty();
}

// Runs are found from their left or lower end, and overlapping finds stay separate records: five
// in a row from x = 0 give LINE5 at 0, LINE4 at 1 and LINE3 at 2.
bool BurstRecords::CheckScanBurstInfo() {
  for (int x = 0; x < board_.xSize; ++x)
    for (int y = 0; y < board_.ySize; ++y) CheckOneGem({x, y}, DC::RIGHT | DC::UP);
  return !allBurstInfo.empty();
}

void BurstRecords::LogBurstType(std::string_view str) {
  Log::Debug("<color=green>" + std::string(str) + "</color>");
}

}  // namespace gf
