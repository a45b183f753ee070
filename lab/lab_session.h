#pragma once

#include <optional>

#include "board/board.h"
#include "board/gem_supply.h"
#include "lab/board_file.h"
#include "matching/burst_records.h"
#include "matching/burst_resolver.h"
#include "matching/play_counters.h"
#include "platform/runtime.h"

namespace gf {

// A game screen's rules without the screen: the board, the gem supply with
// its pools, the burst records, the resolution and the counters, living in a
// runtime of their own. The board lab runs one; tests draw boards into it.
class LabSession {
 public:
  explicit LabSession(bool infiniteMode = false);

  Runtime runtime;
  Board board;
  GemSupply supply;
  PlayCounters counters;
  BurstRecords records;
  BurstResolver resolver;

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
  void MakePools();
};

}  // namespace gf
