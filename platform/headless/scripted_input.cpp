/*
 * Turns a queue of scripted events into the input state of single frames. The press, touch and key
 * methods only append; nothing reaches Input until BeginFrame clears the old edges and takes
 * events from the front. DeviceOf gives each event a number, and the first number to repeat ends
 * the frame's share. Apply then writes each event taken into Input, with gamepad buttons going
 * through pad_.
 */
#include "platform/headless/scripted_input.h"

#include <algorithm>

namespace gf {
namespace {
// Device codes: fingers are their ids (>= 0); the rest sit below.
constexpr int kMouse = -1;
constexpr int kBackKey = -2;
constexpr int kMenuKey = -3;
// The eleven values of Key take -4 down to -14, so they stay clear of the pad's range. Key::Left,
// value 2, becomes -6. A longer Key enum must not reach -32.
constexpr int kFirstKey = -4;  // the play keys count down from here
constexpr int kFirstPadButton = -32;  // and the pad's buttons from here
}  // namespace

void ScriptedInput::Press(Vec2 px) {
  queue_.push_back({Kind::Press, 0, px});
}
void ScriptedInput::MoveTo(Vec2 px) {
  queue_.push_back({Kind::Move, 0, px});
}
void ScriptedInput::Release() {
  queue_.push_back({Kind::Release, 0, {}});
}
void ScriptedInput::TouchBegin(int finger, Vec2 px) {
  queue_.push_back({Kind::TouchBegin, finger, px});
}
void ScriptedInput::TouchMove(int finger, Vec2 px) {
  queue_.push_back({Kind::TouchMove, finger, px});
}
void ScriptedInput::TouchEnd(int finger) {
  queue_.push_back({Kind::TouchEnd, finger, {}});
}
void ScriptedInput::TouchCancel(int finger) {
  queue_.push_back({Kind::TouchCancel, finger, {}});
}
void ScriptedInput::PressBack() {
  queue_.push_back({Kind::Back, 0, {}});
}
void ScriptedInput::PressMenu() {
  queue_.push_back({Kind::Menu, 0, {}});
}
void ScriptedInput::PressKey(gf::Key key) {
  queue_.push_back({Kind::Key, static_cast<int>(key), {}});
}
void ScriptedInput::PressPad(PadButton button) {
  // Down and up share one device code, so the up waits for the frame after the down.
  queue_.push_back({Kind::PadDown, static_cast<int>(button), {}});
  queue_.push_back({Kind::PadUp, static_cast<int>(button), {}});
}

int ScriptedInput::DeviceOf(const Event& e) {
  switch (e.kind) {
    case Kind::Press:
    case Kind::Move:
    case Kind::Release:
      return kMouse;
    case Kind::Back:
      return kBackKey;
    case Kind::Menu:
      return kMenuKey;
    case Kind::Key:
      return kFirstKey - e.finger;
    case Kind::PadDown:
    case Kind::PadUp:
      return kFirstPadButton - e.finger;
    default:
      // A negative finger id counts as finger 0 here, which keeps it from matching the mouse or a
      // key.
      return std::max(0, e.finger);
  }
}

void ScriptedInput::Apply(const Event& e, Input& input) {
  // Null when no touch has this id, so a move, end or cancel for an unknown finger does nothing.
  auto finger = [&]() -> Touch* {
    for (auto& t : input.touches)
      if (t.fingerId == e.finger) return &t;
    return nullptr;
  };
  switch (e.kind) {
    case Kind::Press:
      input.mouseDown = input.mouseHeld = true;
      input.mousePosition = e.position;
      break;
    case Kind::Move:
      input.mousePosition = e.position;
      break;
    case Kind::Release:
      // Only a held button can go up.
      input.mouseUp = input.mouseHeld;
      input.mouseHeld = false;
      break;
    // A finger already in the list is started over in place, so an id is not listed twice.
    case Kind::TouchBegin:
      if (Touch* t = finger())
        *t = {e.finger, TouchPhase::Began, e.position};
      else
        input.touches.push_back({e.finger, TouchPhase::Began, e.position});
      break;
    case Kind::TouchMove:
      if (Touch* t = finger()) {
        t->phase = TouchPhase::Moved;
        t->position = e.position;
      }
      break;
    case Kind::TouchEnd:
      if (Touch* t = finger()) t->phase = TouchPhase::Ended;
      break;
    case Kind::TouchCancel:
      if (Touch* t = finger()) t->phase = TouchPhase::Canceled;
      break;
    case Kind::Back:
      input.backKey = true;
      break;
    case Kind::Menu:
      input.menuKey = true;
      break;
    case Kind::Key:
      input.KeyEdge(static_cast<gf::Key>(e.finger)) = true;
      break;
    case Kind::PadDown:
    case Kind::PadUp:
      pad_.Button(static_cast<PadButton>(e.finger), e.kind == Kind::PadDown, input);
      break;
  }
}

void ScriptedInput::BeginFrame(Input& input) {
  // Edges are cleared before the events are applied; the other way round would wipe what this
  // frame has just set.
  input.BeginFrame();
  pad_.BeginFrame(input);
  // A handful of devices at most: a small list beats a set.
  constexpr int kDevices = 16;
  // Device codes that have had their event this frame. Once the list is full, the remaining events
  // wait for the next frame.
  int used[kDevices];
  int usedCount = 0;
  while (!queue_.empty() && usedCount < kDevices) {
    const int device = DeviceOf(queue_.front());
    // The event stays at the front of the queue for the next frame. Press, TouchBegin(0) and
    // Release queued together give Press and TouchBegin in the first frame and Release in the
    // second.
    if (std::find(used, used + usedCount, device) != used + usedCount) break;
    used[usedCount++] = device;
    Apply(queue_.front(), input);
    queue_.pop_front();
  }
}

}  // namespace gf
