#pragma once

#include "platform/input.h"

namespace gf {

// The gamepad buttons the game reads. The d-pad and the left stick move
// like the arrow keys; A presses like Enter, B backs out like Escape, and
// Start has a field of its own (Input::padStart), since what it does
// depends on the screen.
enum class PadButton { A, B, Start, Up, Down, Left, Right };

// Turns a gamepad's buttons and left stick into the frame's key-like edges,
// so every screen reads a pad through the fields it reads the keyboard
// through. A direction held on the d-pad or the stick presses once, then
// again after kRepeatDelay frames and every kRepeatEvery frames after that
// while it stays held; the stick counts only beyond its dead zone, and lets
// go a little nearer the middle than it takes hold (so a thumb resting on
// the edge does not flicker). Several pads drive the same state.
class PadInput {
 public:
  static constexpr float kTakeHold = 0.5f;  // of the stick's full travel
  static constexpr float kLetGo = 0.35f;
  static constexpr int kRepeatDelay = 12;  // 0.4 s at 30 frames a second
  static constexpr int kRepeatEvery = 5;

  // A button went down or up; a press sets its edge in `in` at once.
  void Button(PadButton b, bool down, Input& in);
  // The left stick moved: x from -1 (left) to 1 (right), y from -1 (up,
  // away from the player) to 1 (down), as pads report it.
  void StickX(float x, Input& in);
  void StickY(float y, Input& in);
  // Called once a frame after Input::BeginFrame: the held direction's repeats.
  void BeginFrame(Input& in);
  // Every pad gone: nothing is held any more.
  void ReleaseAll();

 private:
  enum Dir { None, Up, Down, Left, Right };
  void Update(Input& in);
  Dir StickDir() const;
  static void Edge(Dir d, Input& in);

  bool dpad_[5] = {};
  Dir lastDpad_ = None;  // the d-pad button pressed last, while it is held
  float x_ = 0, y_ = 0;
  Dir stick_ = None;
  Dir held_ = None;  // the direction that repeats
  int heldFrames_ = 0;
};

}  // namespace gf
