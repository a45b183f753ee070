#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "board/board.h"
#include "board/gem_supply.h"
#include "matching/burst_feedback.h"
#include "matching/burst_info.h"
#include "matching/burst_records.h"
#include "matching/play_counters.h"
#include "platform/message.h"
#include "platform/routine.h"

namespace gf {

// To a burst effect, with the EN_BSTSQ role. A point label takes "SetKind"
// (the board's kSetKind) for its colour, then the number.
inline const Message<int> kBurst{"Burst"};
inline const Message<int> kDrawPoint{"DrawPoint"};

// A special gem left by a shape, as the pass made it.
struct SpecialGem {
  CellPos cell;
  E_ColorType kind = E_ColorType::NONE;
  EN_ESNC essence = EN_ESNC::NONE;
};

// Turns live burst records into removed gems, special gems, points, goal
// progress and combos, then hands over to the drop.
class BurstResolver {
 public:
  BurstResolver(Board& board, GemSupply& supply, BurstRecords& records, PlayCounters& counters);

  // Presentation; a no-op stand-in until one is given. Not owned.
  void SetFeedback(BurstFeedback* feedback);
  // Starts the drop ("DropGemRoutine") at the end of a pass. Until gravity
  // is wired the pass simply ends without it.
  std::function<void()> startDropRoutine;

  // Pools of burst effects and point labels, used from the front; each
  // object puts itself back when its animation ends. The director points
  // them at the lists its effect pools refill; until then they are the
  // resolver's own.
  std::deque<Object*>* mBurstAnims = &ownBurstAnims_;
  std::deque<Object*>* mPointAnims = &ownPointAnims_;

  // The resolution pass, spread over frames: bursts every live record once,
  // retires the finished ones, counts the combo, starts the drop and waits a
  // frame.
  Routine DealBurstRoutine();
  // The pass up to the drop, at once: what the routine does in its first step.
  void DealBurstPass();
  // Bursts one record once; false when it had already burst all its times.
  bool DealBurstInfo(BurstInfo& info);

  void BurstUpLine3(const std::vector<CellPos>& burstPos) { BurstUpShape(3, burstPos); }
  void BurstUpLine4(const std::vector<CellPos>& burstPos) { BurstUpShape(4, burstPos); }
  void BurstUpTway5(const std::vector<CellPos>& burstPos) { BurstUpShape(5, burstPos); }
  void BurstUpAngle5(const std::vector<CellPos>& burstPos) { BurstUpShape(5, burstPos); }
  void BurstUpLine5(const std::vector<CellPos>& burstPos) { BurstUpShape(5, burstPos); }
  void BurstUpCross5(const std::vector<CellPos>& burstPos) { BurstUpShape(5, burstPos); }
  // The cells from start to the end, as SPLASH.
  void BurstUpExtra(int start, const std::vector<CellPos>& burstPos);

  // Removes and scores the gem of one cell; nothing for an empty or
  // off-board cell.
  void BurstGem(int x, int y, EN_BSTSQ seq);
  void BurstGem(Vec2 idx, EN_BSTSQ seq);
  // The cell under the gem (world position truncated, less 1).
  void BurstGemTest(Object* gemObj, EN_BSTSQ seq);

  // The combo multiplier in force now.
  float GetBoostRatePoint() const;
  // point x the resistance rate of the essence kind, truncated.
  int ApplyResist(EN_ESNC essType, int point) const;
  // Resists, scores and moves the goal; gives the resisted value.
  int UpdateVitalPoint(EN_ESNC esncKind, int point);

  // A spare gem of kind with the essence, stored in the cell.
  void MakeEssenceGem(int x, int y, E_ColorType kind, EN_ESNC esncKind);
  void MakeEssenceGem(CellPos pos, E_ColorType kind, EN_ESNC esncKind) {
    MakeEssenceGem(pos.x, pos.y, kind, esncKind);
  }

  // A floating point label over the cell, or at a world position (whose
  // depth is replaced); then the heads-up texts refresh.
  void DisplayPoint(int x, int y, E_ColorType kind, int point);
  void DisplayPoint(Vec2 idx, E_ColorType kind, int point);
  void DisplayPoint(Vec3 worldPos, E_ColorType kind, int point);
  Object* PopPointAnim();
  Object* PopBurstAnim();
  // Back to the spare pool; a gem already there is refused and logged.
  void PushExGem(Object* gem);

  // The special gems made by the current (or last) pass, in order.
  const std::vector<SpecialGem>& madeSpecials() const { return madeSpecials_; }

 private:
  void BurstUpShape(int count, const std::vector<CellPos>& burstPos);

  Board& board_;
  GemSupply& supply_;
  BurstRecords& records_;
  PlayCounters& counters_;
  BurstFeedback quiet_;
  BurstFeedback* feedback_ = &quiet_;
  std::vector<SpecialGem> madeSpecials_;
  std::deque<Object*> ownBurstAnims_;
  std::deque<Object*> ownPointAnims_;
};

}  // namespace gf
