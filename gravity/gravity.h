#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "board/board.h"
#include "board/gem_actor_base.h"
#include "board/gem_supply.h"
#include "gravity/anim_stat.h"
#include "matching/burst_records.h"
#include "platform/math.h"
#include "platform/message.h"
#include "platform/routine.h"

namespace gf {

class Component;
class Object;

// What the end of the settling asks of the director beyond starting its
// routines. The defaults stand in until the level flow exists: no scenario
// level ever finishes and infinite play has no stage step.
class SettleHost {
 public:
  virtual ~SettleHost() = default;
  // The infinite-play stage step, before input reopens.
  virtual void UpdateInfiniteStat() {}
  // True when the level is over (animStat then says how it ended).
  virtual bool CheckFinish() { return false; }
};

// Refilling and settling the board after each burst pass: straight drops
// column by column, diagonal slides round stones and walls, and the sweeps
// that repeat both until nothing moves.
//
// The model runs ahead of the pictures. Every drop and slide is written into
// the board at once and queued on the gem with "OnPendingMove"; a gem is in
// mArrangeHash from that moment until it reports "EndMove", and those reports
// are what close each phase.
//
// The director owns one Gravity and runs its routines: it starts them by
// name ("DropGemRoutine", "ArrangeGemRoutine") and hands over the "EndMove"
// reports; DeclareGravity (gravity/gravity_routines.h) declares all three in
// the director's message table, answered by its Gravity member. Gravity in turn starts the director's
// routines by name: "ArrangeGemRoutine", and at the end of the settling
// "DealBurstRoutine", "ReadyInputRoutine" or "LevelEndRoutine".
class Gravity {
 public:
  Gravity(Board& board, GemSupply& supply, BurstRecords& records, ANIM_STAT& animStat);

  // The component whose routines are started by name. Not owned; without
  // one nothing is started (and that is logged).
  Component* director = nullptr;
  // Not owned; without one the SettleHost defaults answer.
  SettleHost* host = nullptr;
  // The director's turn state: DROPPING and ARRANGING while the phases run,
  // READY once the board is at rest.
  ANIM_STAT& animStat;

  // Gems lifted out of the segment being filled; reused for every segment.
  std::vector<Object*> mMovingGems;
  // Gems given a move that have not yet reported its end.
  std::unordered_set<Object*> mArrangeHash;
  // Slide orders of the current sweep, in execution order; each points into
  // board.movs.
  std::vector<MoveInfo*> mEmptyOrders;
  // The level's smoke covers, filled by the heads-up display at level start.
  std::vector<Object*> mBlindAnims;

  // Gems given a move by the last drop phase (what its DropColumn calls
  // returned); the settle loop's own moves are not in it.
  int lastDropTotal = 0;

  // Column drop.
  void CheckEmptyCell();
  int GetEmptyBtm(int x) const;
  int GetNextEmptyBtm(int x, int idx) const;
  // Fills column x from arrEmptyBtm[x] upward, segment by segment; gives the
  // number of gems given a move (lowered and new).
  int DropColumn(int x, bool pending);
  Routine DropGemRoutine();
  void CheckArranging();
  void EndMove(Object* gemObj);

  // Slide and settle.
  Routine ArrangeGemRoutine();
  // One sweep of the settle loop, at once: orders, slides, and the drops when
  // nothing is moving. True when it found the board at rest (animStat READY).
  bool ArrangeSweep();
  // The board is at rest: a cascade, the infinite step, the level end, or
  // back to input.
  void EndSettling();
  void MakeSlideOrder(int x, int y);
  void ExeSlideOrder(Vec2 pos, Vec2 dir, Vec2 tgt);
  bool SlidingGem(Vec2 src, Vec2 dst, bool pending);
  void UpdateBlindPos();

  static constexpr double kSweepDelay = 0.12;

 private:
  // Registers the gem as moving and queues the move to cell (x, y).
  void Pend(Object* gem, int x, int y);
  void StartDirectorRoutine(std::string_view name);
  bool AddSlideOrder(const MoveInfo& order, int lowestEmpty);

  Board& board_;
  GemSupply& supply_;
  BurstRecords& records_;
  SettleHost defaultHost_;
  bool ordersOverflowed_ = false;
};

}  // namespace gf
