#pragma once

#include "platform/math.h"
#include "platform/message.h"

namespace gf {

// What the finger actor answers. A position is a board index (x, y) in x
// and y; the finger works out where on screen that is.
inline const Message<Vec3> kAppear{"Appear"};
inline const Message<Vec3> kMoveFinger{"MoveFinger"};
inline const Message<bool> kActiveFinger{"ActiveFinger"};

// The template the demonstrating finger (and its press marker) is made of.
inline constexpr const char* kFingerTemplate = "Finger";

// What the tutorial's routines need of the game director beyond LevelHost:
// scripted gems, the input gate and the demonstrating finger. The director
// on the catalogue's object implements it.
class TutorHost {
 public:
  virtual ~TutorHost() = default;
  // Re-dresses the gem of cell (x, y) as the colour in slot kint of the
  // level's colour table.
  virtual void MakeTutorObject(int x, int y, int kint) = 0;
  // Opens (true) or blocks (false) the board for touches.
  virtual void ActiveInput(bool toggle) = 0;
  // Shows the finger at a board index; nothing while one is shown.
  virtual void MakeFinger(Vec2 pos) = 0;
  // Slides the finger to a board index, after any slide still under way.
  virtual void MoveFinger(Vec2 pos) = 0;
  // Presses (true) or lifts (false) the finger.
  virtual void ActiveFinger(bool toggle) = 0;
  virtual void DestroyFinger() = 0;
  // Shows (true) or hides (false) the line that says what the finger does.
  virtual void ShowTutorLine(bool toggle) = 0;
};

}  // namespace gf
