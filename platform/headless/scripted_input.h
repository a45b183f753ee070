#pragma once

#include <cstddef>
#include <deque>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/pad_input.h"

namespace gf {

// Pointer, touch and key input queued by a test or a script and handed to
// the runtime the way a device would: a press is a down edge in one frame
// and held after it, a release an up edge; touches go Began, Moved or
// Stationary, Ended. Each frame takes queued events in order, at most one
// per device (the mouse, each finger, each key), and stops at the first
// event whose device has already had one this frame, so that a press and
// its release never fall into the same frame and order is kept across
// devices. Positions are screen pixels, origin bottom-left.
class ScriptedInput {
 public:
  void Press(Vec2 px);  // primary button down at px
  void MoveTo(Vec2 px);
  void Release();  // where the pointer is
  void TouchBegin(int finger, Vec2 px);
  void TouchMove(int finger, Vec2 px);
  void TouchEnd(int finger);
  void TouchCancel(int finger);
  void PressBack();
  void PressMenu();
  void PressKey(Key key);
  // A gamepad button pressed and let go in the next frame, read through
  // PadInput as a real pad's is.
  void PressPad(PadButton button);

  size_t pending() const { return queue_.size(); }
  void Clear() {
    queue_.clear();
    pad_.ReleaseAll();
  }

  // Starts a frame: clears the last frame's edges (Input::BeginFrame), then
  // applies this frame's share of the queue.
  void BeginFrame(Input& input);

 private:
  enum class Kind {
    Press,
    Move,
    Release,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    Back,
    Menu,
    Key,
    PadDown,
    PadUp
  };
  struct Event {
    Kind kind;
    int finger = 0;  // Key: the key; PadDown, PadUp: the button
    Vec2 position;
  };
  static int DeviceOf(const Event& e);
  void Apply(const Event& e, Input& input);

  std::deque<Event> queue_;
  PadInput pad_;
};

}  // namespace gf
