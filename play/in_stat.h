#pragma once

namespace gf {

// The input gate of the game screen.
enum class IN_STAT : int {
  BLOCK = 0,  // no touch starts a swap; screen buttons still answer
  READY = 1,  // a touch on the board may pick a gem
  TOUCH = 2,  // a gem is picked and a drag may start a swap
  END = 3,    // the level is ending: no swaps and no buttons
};

inline const char* InStatName(IN_STAT s) {
  switch (s) {
    case IN_STAT::BLOCK:
      return "BLOCK";
    case IN_STAT::READY:
      return "READY";
    case IN_STAT::TOUCH:
      return "TOUCH";
    case IN_STAT::END:
      return "END";
  }
  return "?";
}

}  // namespace gf
