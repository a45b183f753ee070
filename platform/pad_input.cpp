/*
 * Merges the d-pad and the left stick into one held direction and turns it into key edges. Button
 * and stick events change their own part of the state and then go through Update, which presses
 * when the merged direction changes. BeginFrame counts frames from that press and adds the
 * repeats.
 */
#include "platform/pad_input.h"

#include <cmath>

namespace gf {

void PadInput::Edge(Dir d, Input& in) {
  switch (d) {
    case Up:
      in.keyUp = true;
      break;
    case Down:
      in.keyDown = true;
      break;
    case Left:
      in.keyLeft = true;
      break;
    case Right:
      in.keyRight = true;
      break;
    case None:
      break;
  }
}

void PadInput::Button(PadButton b, bool down, Input& in) {
  switch (b) {
    case PadButton::A:
      if (down) in.keyEnter = true;
      return;
    case PadButton::B:
      if (down) in.backKey = true;
      return;
    case PadButton::Start:
      if (down) in.padStart = true;
      return;
    case PadButton::Up:
    case PadButton::Down:
    case PadButton::Left:
    case PadButton::Right:
      break;
  }
  const Dir d = b == PadButton::Up     ? Up
                : b == PadButton::Down ? Down
                : b == PadButton::Left ? Left
                                       : Right;
  dpad_[d] = down;
  if (down) {
    lastDpad_ = d;
  } else if (lastDpad_ == d) {
    // Another d-pad button still held takes over.
    lastDpad_ = None;
    // The loop runs to its end, so the last held one in this list wins: with Up and Left held,
    // Left takes over.
    for (Dir o : {Up, Down, Left, Right})
      if (dpad_[o]) lastDpad_ = o;
  }
  Update(in);
}

PadInput::Dir PadInput::StickDir() const {
  const float ax = std::fabs(x_), ay = std::fabs(y_);
  // A deflection of 0.4 keeps a direction already held but cannot start one.
  const float need = stick_ == None ? kTakeHold : kLetGo;
  if (std::fmax(ax, ay) < need) return None;
  // The larger deflection decides; a held direction keeps a tie.
  if (ax == ay && stick_ != None) return stick_;
  if (ax > ay) return x_ < 0 ? Left : Right;
  // An exact tie from rest lands here, on the vertical axis.
  return y_ < 0 ? Up : Down;
}

void PadInput::StickX(float x, Input& in) {
  x_ = x;
  stick_ = StickDir();
  Update(in);
}

void PadInput::StickY(float y, Input& in) {
  y_ = y;
  stick_ = StickDir();
  Update(in);
}

// The d-pad beats the stick; a new direction presses at once.
void PadInput::Update(Input& in) {
  const Dir now = lastDpad_ != None ? lastDpad_ : stick_;
  // Stick movement within the same direction must neither press again nor restart the repeat
  // count.
  if (now == held_) return;
  held_ = now;
  heldFrames_ = 0;
  Edge(now, in);
}

void PadInput::BeginFrame(Input& in) {
  if (held_ == None) return;
  ++heldFrames_;
  // True on the 12th, 17th and 22nd call after the press, and so on.
  if (heldFrames_ >= kRepeatDelay && (heldFrames_ - kRepeatDelay) % kRepeatEvery == 0)
    Edge(held_, in);
}

void PadInput::ReleaseAll() {
  *this = PadInput{};
}

}  // namespace gf
