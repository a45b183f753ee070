#pragma once

#include <functional>

#include "board/board.h"
#include "board/board_file.h"
#include "board/gem_supply.h"
#include "matching/burst_records.h"
#include "matching/burst_resolver.h"
#include "matching/cell_pos.h"
#include "matching/play_counters.h"
#include "platform/runtime.h"

namespace gf {

// The rules of a game screen without the screen: the board, the gem supply
// with its pools of gem and essence actors, the burst records, the
// resolution and the counters, in a runtime of their own. While it lives,
// its runtime is the current one. The board lab, the bots' trials and the
// rule tests run on one.
class RulesModel {
 public:
  // Puts the gem actor on each pooled gem: the game's own (GemAction) for
  // the lab and the bots, a test's stand-in for the rule tests.
  using GemActorMaker = std::function<void(Object* gem)>;
  RulesModel(bool infiniteMode, const GemActorMaker& addGemActor);
  RulesModel(const RulesModel&) = delete;
  RulesModel& operator=(const RulesModel&) = delete;

  Runtime runtime;
  Board board;
  GemSupply supply;
  PlayCounters counters;
  BurstRecords records;
  BurstResolver resolver;

  // Makes cell (x, y) hold what is given: the cell kind, and a gem of `kind`
  // (NONE: no gem) with the hazard and essence, at the cell's place. A cell
  // that already holds exactly that is left alone, so putting back a board
  // a trial changed touches only the cells it changed.
  void SetCell(int x, int y, EN_BLK block, E_ColorType kind, EN_ESNC essence, int hazard);
  // The essence and hazard of the gem of (x, y); NONE and none for no gem.
  EN_ESNC EssenceAt(int x, int y) const;
  int HazardAt(int x, int y) const;
  // Every live burst record back to its pool.
  void RetireRecords();

  // Empties the board (every gem back to its pool) and lays out the file's
  // cells: cell kinds, gems of the given kinds, essences and hazards. The
  // column markers are reset as at the end of level preparation.
  void Load(const BoardLayout& layout);
  // The board as it is now, in the file's terms.
  BoardLayout Snapshot() const;
  BoardToken TokenAt(int x, int y) const;

  struct SwapOutcome {
    bool started = false;  // both cells held a gem
    bool counted = false;  // the kinds differed: a move, and both cells tested
    bool burst = false;    // records are live afterwards
  };
  // A finished swap as the turn cycle writes it into the model (ApplySwap,
  // matching/moves.h): the gem at (x, y) and its neighbour towards dir
  // change places; a swap of different kinds counts a move and tests both
  // cells.
  SwapOutcome Swap(int x, int y, DC dir);

  static CellPos Step(DC dir);

 private:
  void MakePools(const GemActorMaker& addGemActor);
};

}  // namespace gf
