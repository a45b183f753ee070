#pragma once

namespace gf {

// The play counters of one visit of the game screen. The director owns them;
// the turn cycle, the burst resolution and the level end change them.
struct PlayCounters {
  static constexpr int maxComboCount = 5;  // cap of comboCount in scenario play

  int moves = 0;           // swaps of two different kinds since the screen loaded
  int moveRemains = 0;     // moves left in scenario play
  int statScore = 0;       // every positive resisted point value is added
  int statVitalPoint = 0;  // goal still to reach; 0 means reached
  int statBulbCount = 0;   // pearls burst on a pearl level
  int comboCount = 0;      // passes with live records since the gauge last ran out
  int sumPoint = 0;        // points of the record being resolved, before resistance
};

}  // namespace gf
