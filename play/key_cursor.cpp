/*
 * Plays the board from the keyboard by writing board positions into the pointer reader and then
 * making the touch calls on the game manager. Each frame Update first drops a hold the game has
 * ended, then gives way to a pointer in use, then to panel buttons, and only then works the board.
 * Show draws the mark from the cell, picked and shown state, so it runs after these have changed.
 */
#include "play/key_cursor.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "board/board.h"
#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "play/game_manager.h"
#include "play/puzzle_input.h"

namespace gf {
namespace {

// Just in front of the gems, behind the HUD and the panels.
constexpr float kCursorZ = -1.0f;
const Color kFreeColor{1.0f, 0.85f, 0.2f, 0.9f};

// The panels whose buttons Tab reaches while they show.
bool OnPanel(const Object& obj) {
  // Walks up the parents, so a button nested at any depth in a panel counts.
  for (const Object* o = &obj; o; o = o->parent()) {
    const std::string_view n = o->name();
    if (n == "MenuObject" || n == "HelpObject" || n == "ResultObject" || n == "RestoreObject" ||
        n == "PopupMarathon" || n == "SettingsObject")
      return true;
  }
  return false;
}

// Gives one direction a frame: with Up and Right both down, Up wins. HOLD stands for no arrow.
DC Arrow(const Input& in) {
  if (in.keyUp) return DC::UP;
  if (in.keyDown) return DC::DOWN;
  if (in.keyLeft) return DC::LEFT;
  if (in.keyRight) return DC::RIGHT;
  return DC::HOLD;
}

// Zeroes the positions that Pick and Swap wrote, so no touch made by keys stays behind in the
// reader.
void ForgetTouch(PuzzleInput& reader) {
  reader.posBegin3D = {};
  reader.posRealBegin3D = {};
  reader.posCurr3D = {};
}

}  // namespace

bool KeyCursor::Update(PuzzleInput& reader, GameManager& gm, bool boardHeld) {
  Runtime& rt = reader.runtime();
  const Input& in = rt.input;
  // Whatever ended the held gem (a shock, the level's end) ends it here too.
  if (picked && gm.inputStat != IN_STAT::TOUCH) picked = false;
  const DC arrow = Arrow(in);
  const bool press = in.keyEnter || in.keySpace;
  const bool anyKey = arrow != DC::HOLD || press || in.keyTab;
  // A pointer in use has the board to itself.
  if (reader.mouseInput || in.touchCount() > 0 || !anyKey) {
    Show(rt, gm);
    return false;
  }

  // A held gem keeps the arrows for its swap, even if a panel button is on show. The ring moves
  // regardless of AbleUxInput; only the press is gated by it.
  if (!picked && !KeyFocus::Buttons(rt, OnPanel).empty()) {
    if (Object* button = panels_.Update(rt, OnPanel))
      if (gm.AbleUxInput()) SendMessage(button, "OnClicked", button->name());
    Show(rt, gm);
    return true;
  }
  panels_.Clear();
  if (boardHeld) return true;
  if (in.keyTab) return false;

  shown = true;
  if (picked) {
    if (arrow != DC::HOLD)
      Swap(reader, gm, arrow);
    else
      Release(reader, gm);
  } else if (arrow != DC::HOLD) {
    const Vec3 d = UT::StepOf(arrow);
    cellX = std::clamp(cellX + static_cast<int>(d.x), 0, Board::xSize - 1);
    cellY = std::clamp(cellY + static_cast<int>(d.y), 0, Board::ySize - 1);
  } else {
    Pick(reader, gm);
  }
  Show(rt, gm);
  return true;
}

void KeyCursor::Pick(PuzzleInput& reader, GameManager& gm) {
  gm.CheckLevelStatus();
  if (gm.inputStat != IN_STAT::READY) return;
  // Cells count from 0 but board positions from 1: cell (2, 3) gives the position (3, 4).
  const Vec3 at{static_cast<float>(cellX + 1), static_cast<float>(cellY + 1), 0};
  reader.posBegin3D = reader.posCurr3D = reader.posRealBegin3D = at;
  gm.BeginTouch();
  // BeginTouch may refuse the gem, so the hold is taken from the state it leaves.
  picked = gm.inputStat == IN_STAT::TOUCH;
  if (!picked) ForgetTouch(reader);
}

void KeyCursor::Swap(PuzzleInput& reader, GameManager& gm, DC dir) {
  reader.posCurr3D = reader.posBegin3D + Vec3(UT::StepOf(dir));
  gm.MoveTouch();
  // Read before EndTouch, so that the answer tells what the drag alone did.
  const bool swapping = gm.animStat == ANIM_STAT::SWAPPING;
  // The finger lifts after its drag; a drag off the board puts the gem back.
  gm.EndTouch();
  ForgetTouch(reader);
  picked = false;
  // The cursor follows the gem to its new cell, and stays put when no swap began. There is no
  // clamp here, unlike in Update.
  if (swapping) {
    const Vec3 d = UT::StepOf(dir);
    cellX += static_cast<int>(d.x);
    cellY += static_cast<int>(d.y);
  }
}

void KeyCursor::Release(PuzzleInput& reader, GameManager& gm) {
  gm.EndTouch();
  ForgetTouch(reader);
  picked = false;
}

void KeyCursor::Show(Runtime& rt, const GameManager& gm) {
  const bool over = gm.animStat == ANIM_STAT::LVLSUCCESS || gm.animStat == ANIM_STAT::LVLFAIL;
  const bool visible = shown && !gm.uxMenu && !over && gm.objReady;
  Object* mark = mark_.Get();
  if (!visible) {
    if (mark) mark->SetActive(false);
    return;
  }
  if (!mark) {
    mark = rt.CreateObject("KeyCursor");
    auto* s = mark->AddComponent<SpriteRenderer>();
    s->picture = "SelectCircle";
    s->size = {1.15f, 1.15f};
    mark_ = mark;
  }
  mark->SetActive(true);
  mark->SetPosition({static_cast<float>(cellX + 1), static_cast<float>(cellY + 1), kCursorZ});
  if (auto* s = mark->GetComponent<SpriteRenderer>()) {
    // A held gem's ring beats, so the player sees an arrow is awaited.
    const float beat = picked ? 0.06f * std::sin(static_cast<float>(rt.clock.time) * 9.0f) : 0;
    // The size swings between 1.09 and 1.21, one beat in about 0.7 seconds.
    s->color = picked ? UT::clDeepGreen : kFreeColor;
    s->size = {1.15f + beat, 1.15f + beat};
  }
}

}  // namespace gf
