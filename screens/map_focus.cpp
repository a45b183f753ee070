#include "screens/map_focus.h"

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "screens/level_btn_action.h"
#include "screens/map_manager.h"

namespace gf {
namespace {

Object* ButtonOf(const Runtime& rt, int level) {
  return rt.Find(LevelBtnAction::kNamePrefix + std::to_string(level));
}

// "FocusFrame" is drawn 0.8 by 0.6 units larger than the chip it frames,
// in front of the last level's frame and its light spot.
constexpr const char* kRingPicture = "FocusFrame";
constexpr Vec2 kRingMargin{0.8f, 0.6f};
constexpr float kRingDepth = -0.2f;

int NewestOpen() {
  return std::clamp(MapRecords::openLevel, 1, MapRecords::maxLevel);
}

}  // namespace

bool MapFocus::Update(Runtime& rt, MapManager* mpm, const Input& in) {
  if (in.keyEnter || in.keySpace || in.padStart) {  // Start opens a level too
    Press(rt, mpm);
    return true;
  }
  // One step a frame; the order only matters when keys are pressed together.
  const struct {
    bool pressed;
    MapStep step;
  } keys[] = {
      {in.keyUp || in.keyLeft, MapStep::Prev}, {in.keyDown || in.keyRight || in.keyTab, MapStep::Next},
      {in.keyPageUp, MapStep::PageUp},         {in.keyPageDown, MapStep::PageDown},
      {in.keyHome, MapStep::First},            {in.keyEnd, MapStep::Last},
  };
  for (const auto& k : keys) {
    if (!k.pressed) continue;
    Step(rt, mpm, k.step);
    return true;
  }
  return false;
}

void MapFocus::Step(Runtime& rt, MapManager* mpm, MapStep step) {
  const int open = NewestOpen();
  const bool showing = level_ != 0 && ring_.Get() && ring_.Get()->activeSelf();
  const int from = showing ? std::clamp(level_, 1, open) : std::clamp(MapRecords::lastLevel, 1, open);
  const int page = mpm ? mpm->LevelsPerPage() : 1;
  int to = from;
  switch (step) {
    case MapStep::Prev:
      // The first arrow only shows where the ring is.
      to = showing ? from - 1 : from;
      break;
    case MapStep::Next:
      to = showing ? from + 1 : from;
      break;
    case MapStep::PageUp:
      to = from - page;
      break;
    case MapStep::PageDown:
      to = from + page;
      break;
    case MapStep::First:
      to = 1;
      break;
    case MapStep::Last:
      to = open;
      break;
  }
  Show(rt, mpm, std::clamp(to, 1, open));
}

void MapFocus::Press(Runtime& rt, MapManager* mpm) {
  const bool showing = level_ != 0 && ring_.Get() && ring_.Get()->activeSelf();
  if (!showing) {
    // Enter on a map without a ring shows which level it would start.
    Step(rt, mpm, MapStep::Next);
    return;
  }
  if (Object* button = ButtonOf(rt, level_)) SendMessage(button, "OnClicked", button->name());
}

void MapFocus::Hide() {
  if (Object* ring = ring_.Get()) ring->SetActive(false);
}

void MapFocus::Show(Runtime& rt, MapManager* mpm, int level) {
  Object* button = ButtonOf(rt, level);
  if (!button) return;
  level_ = level;
  // The map's own ring: the round one of the other screens sat inside the
  // chip, behind the gold frame of the level played last, and the frame
  // read as the focus.
  Object* ring = ring_.Get();
  if (!ring) {
    ring = rt.CreateObject(kRingName);
    ring->AddComponent<SpriteRenderer>()->picture = kRingPicture;
    ring_ = ring;
  }
  ring->SetActive(true);
  if (auto* s = ring->GetComponent<SpriteRenderer>()) {
    const auto* face = button->GetComponent<SpriteRenderer>();
    const Vec2 chip = face ? face->size : Vec2{3.7f, 0.9f};
    s->size = {chip.x + kRingMargin.x, chip.y + kRingMargin.y};
  }
  const Vec3 at = button->position();
  ring->SetPosition({at.x, at.y, at.z + kRingDepth});
  if (mpm) mpm->BringIntoView(at.y);
}

}  // namespace gf
