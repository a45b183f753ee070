#pragma once

#include <string>

namespace gf {

// The turn and level state of the game screen. The drop and settle phases
// set DROPPING, ARRANGING and READY; the turn cycle and the level flow set the
// others.
enum class ANIM_STAT : int {
  READY = 0,
  SWAPPING = 1,
  RESTORING = 2,
  BURSTING = 3,
  DROPPING = 4,
  ARRANGING = 5,
  LVLMENU = 6,
  LVLREADY = 7,
  LVLSCENARIO = 8,
  LVLSUCCESS = 9,
  LVLFAIL = 10,
};

// "DROPPING"; the number for a value without a name.
std::string AnimStatName(ANIM_STAT stat);

}  // namespace gf
