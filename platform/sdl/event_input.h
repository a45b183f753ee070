#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input.h"
#include "platform/pad_input.h"
#include "platform/sdl/gamepads.h"

union SDL_Event;

namespace gf::sdl {

// Turns the window's event stream into the frame's gf::Input. Only events are
// read, never SDL's polled mouse state: events pushed by a scripted session
// take exactly the path a real click takes.
//
// Mouse coordinates arrive in the renderer's logical pixels (SDL maps them
// through the letterbox); finger coordinates arrive as fractions of it. Both
// become screen pixels with the origin at the bottom-left.
//
// The primary button changes at most once a frame: a press and its release
// in one frame (a quick click, a touchpad's tap) show as the press, and the
// release comes in the next frame, as a finger lifted in the frame it went
// down still shows Began first. Readers that look for "went down" before
// "went up" then see both. So that a quick drag is not lost either, a frame
// shows at most one of: a button change, or the pointer moving with the
// button held. The press is seen where it happened, the movement after it
// in the next frame, and a release right after a movement in the frame
// after that; a finger's touch goes Began, Moved, Ended the same way.
//
// A finger also drives the mouse fields while it is the only one down, the
// way a phone lets single-touch code read the mouse. SDL's own finger-to-mouse
// events are turned off (SDL_HINT_TOUCH_MOUSE_EVENTS), so one finger is never
// read twice.
//
// Gamepads (SDL game controllers, opened as they are plugged in) arrive as
// the keys' fields through PadInput: the d-pad and left stick as arrows, A
// as Enter, B as Escape, Start as Input::padStart.
class EventInput {
 public:
  EventInput(int logicalWidth, int logicalHeight) : width_(logicalWidth), height_(logicalHeight) {}

  // What an event asks of the window beyond the input state.
  enum class Action {
    None,
    Quit,
    ToggleFullscreen,
    Minimised,
    Restored,
    Redraw,
    RenderReset,
    FocusLost,
    FocusGained
  };

  // Starts a frame: clears last frame's edges, ends the touches whose
  // finger lifted in the frame they went down (so their Began was seen) and
  // hands on the button change held back from an earlier frame.
  void BeginFrame(Input& in);
  Action Apply(const SDL_Event& event, Input& in);
  int gamepads() const { return pads_.count(); }
  // The window starts pad support once its video runs and stops it before.
  void StartGamepads() { pads_.Start(); }
  void StopGamepads() { pads_.Stop(); }

 private:
  struct Finger {
    int64_t sdlId = 0;
    int id = 0;
  };
  // What waits for a frame of its own: a button change, or the pointer
  // moving (movements in a row are one).
  enum class Change : uint8_t { Down, Up, Move };
  struct PointerChange {
    Change change;
    Vec2 at;
  };
  // A finger's movement or lift waiting for the next frame.
  struct FingerLater {
    int id = 0;
    bool move = false;
    Vec2 moveTo;
    bool end = false;
    Vec2 endAt;
    void Move(Vec2 to) { move = true, moveTo = to; }
    void End(Vec2 at) { end = true, endAt = at; }
  };
  Vec2 FingerPoint(float x, float y) const;
  Touch* FindTouch(Input& in, int id);
  int FingerFor(int64_t sdlId, bool create);
  FingerLater* LaterFor(int id, bool create);
  void Pointer(Input& in, Change change, Vec2 p);
  void ApplyPointer(Input& in, Change change, Vec2 p);

  int width_, height_;
  std::vector<Finger> fingers_;
  std::vector<FingerLater> fingersLater_;
  int mouseFinger_ = -1;  // finger driving the mouse fields, -1 none
  bool movedHeld_ = false;  // the pointer moved this frame with the button held
  std::deque<PointerChange> pointerLater_;  // oldest first
  Gamepads pads_;
  PadInput pad_;
};

}  // namespace gf::sdl
