#pragma once

#include <functional>
#include <vector>

#include "platform/object.h"

namespace gf {

class Runtime;

// Keyboard reach for a screen's buttons: Tab, Down or Right moves a ring
// from one button on show to the next (top to bottom, then left to right),
// Up or Left to the one before, Enter or Space presses the one in the ring
// (a gamepad's d-pad and A arrive as these keys). A button is whatever a click at its centre
// would reach and that answers "OnClicked"; the screen's input reader
// delivers the press, with the same gates as a click. Nothing shows until
// the first Tab, so pointer players never see the ring.
class KeyFocus {
 public:
  using Filter = std::function<bool(const Object&)>;

  // Reads this frame's keys. Returns the button Enter or Space pressed,
  // else nullptr; Enter or an arrow with nothing in the ring puts it on the
  // first button. `accept` narrows which buttons count.
  Object* Update(Runtime& rt, const Filter& accept = {});
  // Where the pause menu is not Start's, a gamepad's Start works as Enter.
  bool startPresses = false;
  Object* focused() const { return focus_.Get(); }
  void Clear();

  // The buttons on show, in Tab order.
  static std::vector<Object*> Buttons(Runtime& rt, const Filter& accept = {});
  // Puts the focus ring `ring` (made on first use) round `target`, or hides
  // it when there is none. Screens that keep their own focus draw it so.
  static void PlaceRing(Runtime& rt, ObjectRef& ring, const Object* target);

 private:
  void Show(Runtime& rt);

  ObjectRef focus_;
  ObjectRef ring_;
};

}  // namespace gf
