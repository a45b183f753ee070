#pragma once

#include "platform/object.h"

namespace gf {

class MapManager;
class Runtime;
struct Input;

// Where a key asks the map's focus to go.
enum class MapStep {
  Prev,      // Up, Left: the level before
  Next,      // Down, Right, Tab: the level after
  PageUp,    // a view's worth of levels back
  PageDown,  // and on
  First,     // Home: level 1
  Last,      // End: the newest open level
};

// The level map from the keyboard: a ring on one open level, moved by
// steps, the view gliding along to keep it in sight; a press taps the level
// in the ring as a pointer would. A gamepad's d-pad arrives as the arrow
// keys, so every way of steering the map comes through Step. Nothing shows
// until the first key, and the ring starts on the level played last.
class MapFocus {
 public:
  // Reads this frame's keys; true when one of them was for the map.
  bool Update(Runtime& rt, MapManager* mpm, const Input& in);
  void Step(Runtime& rt, MapManager* mpm, MapStep step);
  // Enter or Space: taps the level in the ring, or shows the ring first.
  void Press(Runtime& rt, MapManager* mpm);
  // A pointer took over: the ring goes until the next key.
  void Hide();

  int level() const { return level_; }  // 0 while no ring shows

  static constexpr const char* kRingName = "KeyFocusRing";

 private:
  void Show(Runtime& rt, MapManager* mpm, int level);

  int level_ = 0;
  ObjectRef ring_;
};

}  // namespace gf
