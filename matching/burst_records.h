#pragma once

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/gem_supply.h"
#include "matching/burst_detector.h"
#include "matching/burst_info.h"

namespace gf {

// The burst records of one game screen: the pool of free records, the live
// list, and the two ways records are made (the two cells of a swap, and the
// whole-board scan after a drop).
class BurstRecords {
 public:
  static constexpr int kInitialPoolSize = 28;

  BurstRecords(Board& board, GemSupply& supply);

  // Fresh lists for a level: an empty live list and 28 clean free records.
  void Reset();

  // Free records, taken from the front and returned to the back. More than
  // 28 live records at once only happen on crowded boards; the pool then
  // grows by a record rather than let a scan fail.
  std::deque<BurstInfo*> exBurstInfo;
  // Live records in the order they were found; records that still owe
  // repetitions stay ahead of newer ones.
  std::vector<BurstInfo*> allBurstInfo;

  // The front free record, or none when the pool is empty.
  BurstInfo* GetFirstBurstInfo() const;
  BurstInfo* PopExBurstInfo();
  // Cleans the record and puts it at the back of the pool.
  void PushExBurstInfo(BurstInfo* info);
  // Records made so far, free and live together.
  int RecordCount() const { return static_cast<int>(storage_.size()); }

  static EN_ESNC GetEsncKind(const Object* gemObj);
  // Notes the essence of every cell now in burstPos (the shape cells only,
  // as long as it runs before MakeBurstExtra).
  void UpdateEssenceInfo(BurstInfo& info) const;
  // Appends the cells the shape's essences add: the squares round SPLASH_SQR
  // gems and every gem of the burst kind for ALL_SAME (the next kind of the
  // level's cycle for each further ALL_SAME).
  void MakeBurstExtra(BurstInfo& info) const;

  // Detects a burst centred on pos and, if there is one, makes it live.
  bool CheckOneGem(CellPos pos, DC checkDir);
  // The two cells of a finished swap (world positions of the start cell and
  // of the neighbour the dragged gem moved into), the start cell first, each
  // ignoring the direction of the other. True when any record is live.
  bool CheckSwapBurstInfo(Vec3 targetPos1, Vec3 targetPos2);
  // Every cell, looking right and up only. True when any record is live,
  // counting those kept from earlier passes.
  bool CheckScanBurstInfo();

  static void LogBurstType(std::string_view str);

  BurstDetector& detector() { return detector_; }

 private:
  BurstInfo* NewRecord();

  Board& board_;
  GemSupply& supply_;
  BurstDetector detector_;
  std::vector<std::unique_ptr<BurstInfo>> storage_;
};

}  // namespace gf
