#pragma once

#include "board/board_types.h"
#include "platform/object.h"
#include "play/key_focus.h"

namespace gf {

class GameManager;
class PuzzleInput;
class Runtime;

// Keyboard play on the game screen, read by the pointer reader. The arrow
// keys move a cursor over the board; Space or Enter picks the gem under it
// and the next arrow swaps it that way, through the same touch calls a
// finger makes (BeginTouch, MoveTouch, EndTouch), so every rule of a touch
// holds: refusals, shocks, moves counted, bursts. Space or Enter again puts
// the gem back. While a panel or the marathon pop-up shows, Tab and Enter
// work its buttons instead. The cursor shows from the first key on.
class KeyCursor {
 public:
  static constexpr int kStartX = 2;
  static constexpr int kStartY = 3;

  int cellX = kStartX;
  int cellY = kStartY;
  bool picked = false;  // a gem is held by the keys
  bool shown = false;

  // Reads this frame's keys; true when they did something, so that the
  // pointer is not read in the same frame. While the board stands still
  // (`boardHeld`, behind the pause menu) only the panels' buttons answer.
  bool Update(PuzzleInput& reader, GameManager& gm, bool boardHeld = false);

  Object* mark() const { return mark_.Get(); }
  KeyFocus& panels() { return panels_; }

 private:
  void Pick(PuzzleInput& reader, GameManager& gm);
  void Swap(PuzzleInput& reader, GameManager& gm, DC dir);
  void Release(PuzzleInput& reader, GameManager& gm);
  void Show(Runtime& rt, const GameManager& gm);

  KeyFocus panels_;
  ObjectRef mark_;
};

}  // namespace gf
