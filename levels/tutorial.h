#pragma once

#include "board/level_info.h"

namespace gf {

// The first tutorial, level -1: a scripted patch of gems, a finger that
// shows the swipe twice, then 10 moves for 1500 points.
struct Tutor1 {
  static constexpr int kLevelNo = -1;
  static constexpr int kGemKind = 5;
  // The patch covers columns 1 to 5 of rows 1 to 3; the rest of the board
  // keeps the gems of the ordinary fill.
  static constexpr int kMinX = 1, kMaxX = 5;
  static constexpr int kMinY = 1, kMaxY = 3;
  // The demonstration: press on (2, 2), swipe to (5, 2), twice.
  static constexpr int kFromX = 2, kFromY = 2;
  static constexpr int kToX = 5, kToY = 2;
  static constexpr int kDemonstrations = 2;

  // The colour slot (index into the level's colour table) of a patch cell;
  // -1 outside the patch.
  static int Slot(int x, int y);
  static LevelInfo Info();
};

}  // namespace gf
