#pragma once

#include <string>

#include "platform/pad_input.h"

struct _SDL_Joystick;

namespace gf::sdl {

// A gamepad made by SDL itself (its virtual joystick), with the standard
// layout: plugged in, SDL announces it like a real one, and its buttons and
// stick reach the window's events the way a driver's do. For tests.
class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // False with SDL's reason in `*error` when SDL cannot make one.
  bool Plug(std::string* error);
  void Unplug();
  bool Set(PadButton button, bool down);
  // The left stick, each axis -1..1 (y down).
  bool Stick(float x, float y);

 private:
  int index_ = -1;
  int id_ = -1;
  _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace gf::sdl
