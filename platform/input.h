#pragma once

#include <vector>

#include "platform/math.h"

namespace gf {

// The keys for playing without a pointer, each an edge field of Input.
enum class Key { Up, Down, Left, Right, Enter, Space, Tab, PageUp, PageDown, Home, End };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin at the bottom-left, y up
};

// The pointer and key state of the current frame, filled by the backend
// before the frame runs. Screen pixels have their origin at the bottom-left
// with y up, like world space.
struct Input {
  Vec2 mousePosition;
  bool mouseDown = false;  // primary button went down this frame
  bool mouseHeld = false;  // primary button is down
  bool mouseUp = false;    // primary button went up this frame
  std::vector<Touch> touches;
  bool backKey = false;  // pressed this frame (Escape, Android back)
  bool menuKey = false;  // pressed this frame (F10, menu)
  // Mouse wheel turned this frame, in notches: positive away from the
  // player (scroll up), negative towards. Desktop only; phones have none.
  float wheelDelta = 0;
  // Keys pressed this frame, for playing without a pointer. A key held
  // down presses once; the system's repeat does not press again.
  bool keyUp = false;
  bool keyDown = false;
  bool keyLeft = false;
  bool keyRight = false;
  bool keyEnter = false;  // Return or keypad Enter
  bool keySpace = false;
  bool keyTab = false;
  // A gamepad's Start pressed this frame: the pause menu in a level,
  // Enter elsewhere (platform/pad_input.h).
  bool padStart = false;
  bool keyPageUp = false;
  bool keyPageDown = false;
  bool keyHome = false;
  bool keyEnd = false;

  // Clears the per-frame edges, keeping what is held.
  void BeginFrame() {
    mouseDown = mouseUp = backKey = menuKey = padStart = false;
    keyUp = keyDown = keyLeft = keyRight = keyEnter = keySpace = keyTab = false;
    keyPageUp = keyPageDown = keyHome = keyEnd = false;
    wheelDelta = 0;
    std::erase_if(touches, [](const Touch& t) {
      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches)
      if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
        t.phase = TouchPhase::Stationary;
  }
  int touchCount() const { return static_cast<int>(touches.size()); }

  bool& KeyEdge(Key k) {
    switch (k) {
      case Key::Up:
        return keyUp;
      case Key::Down:
        return keyDown;
      case Key::Left:
        return keyLeft;
      case Key::Right:
        return keyRight;
      case Key::Enter:
        return keyEnter;
      case Key::Space:
        return keySpace;
      case Key::PageUp:
        return keyPageUp;
      case Key::PageDown:
        return keyPageDown;
      case Key::Home:
        return keyHome;
      case Key::End:
        return keyEnd;
      case Key::Tab:
        break;
    }
    return keyTab;
  }
  bool KeyEdge(Key k) const { return const_cast<Input*>(this)->KeyEdge(k); }
};

}  // namespace gf
