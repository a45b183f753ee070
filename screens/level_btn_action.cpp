/*
 * Draws one level button and answers its taps. Awake reads the level number from the object's name
 * and places the button by it; Start then gathers the renderers and paints the locked or the rated
 * look from MapManager's data. A tap sends the director a message and starts a shake or a blink.
 * Both routines end by putting back what Settle saved, so Settle has to run before either starts.
 */
#include "screens/level_btn_action.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "screens/map_manager.h"

namespace gf {
namespace {

// Goes depth first, an object's own components before its children's. Start relies on this order:
// the first text found shows the score, the second the level number.
template <class R>
void Collect(const Object& o, std::vector<R*>& out) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<R*>(c.get())) out.push_back(r);
  for (const auto& ch : o.children()) Collect(*ch, out);
}

// The rating pictures live on scene objects ("Battery1" … "BulbOn") so that
// the layout, not the code, decides what each rating looks like.
void CopySprite(const Runtime& rt, const char* from, SpriteRenderer* to) {
  if (!to) return;
  const Object* src = rt.Find(from);
  if (const auto* s = src ? src->GetComponent<SpriteRenderer>() : nullptr) to->picture = s->picture;
}

}  // namespace

// Everything after the first eight characters must be one number: "LevelBtn12" gives 12, while
// "LevelBtn", "LevelBtn12a" and a number too large for an int give 0. The prefix is skipped by
// length, not compared.
int LevelBtnAction::LevelFromName(const std::string& name) {
  constexpr size_t kPrefix = 8;  // "LevelBtn"
  if (name.size() <= kPrefix) return 0;
  int n = 0;
  const char* first = name.data() + kPrefix;
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  return ec == std::errc() && end == last ? n : 0;
}

void LevelBtnAction::Awake() {
  levelNo = LevelFromName(gameObject()->name());
  Object& o = *gameObject();
  // Levels stand one unit apart going down, so level 12 lies at y = -12; x stays as laid out.
  o.SetPosition({o.position().x, static_cast<float>(-levelNo), 0});
}

bool LevelBtnAction::locked() const {
  return MapManager::openLevel < levelNo;
}

void LevelBtnAction::Start() {
  Runtime& rt = runtime();
  gd = rt.Find("GameDirector");
  sprts.clear();
  tmeshs.clear();
  Collect(*gameObject(), sprts);
  Collect(*gameObject(), tmeshs);
  // A sprite with none of the three names counts as the button's own, and the last such one wins.
  for (SpriteRenderer* s : sprts) {
    const std::string& n = s->gameObject()->name();
    if (n == "Face")
      sprtFace = s;
    else if (n == "Battery")
      sprtBattery = s;
    else if (n == "Dim")
      sprtDim = s;
    else
      sprtBtn = s;
  }

  TextRenderer* scoreText = !tmeshs.empty() ? tmeshs[0] : nullptr;
  if (locked()) {
    if (scoreText) scoreText->text = Tr("Locked");
    if (sprtFace) sprtFace->color = UT::clDarkGray;
    if (sprtBattery) sprtBattery->color = UT::clDarkGray;
  } else {
    if (sprtDim) sprtDim->visible = false;
    if (scoreText) scoreText->text = std::to_string(MapManager::GetLevelScore(levelNo));
    // Stores of older builds may hold ratings outside 0..5.
    const int rating = std::clamp(MapManager::GetLevelBattery(levelNo), 0, MapManager::kMaxBattery);
    // A rating of 0 to 2 greys the face and 5 changes its picture; 0 leaves the battery as laid
    // out.
    if (rating <= 2 && sprtFace) sprtFace->color = UT::clGray;
    if (rating == 5) CopySprite(rt, "BulbOn", sprtFace);
    if (rating >= 1) {
      const std::string from = "Battery" + std::to_string(rating);
      CopySprite(rt, from.c_str(), sprtBattery);
    }
  }
  if (tmeshs.size() > 1) tmeshs[1]->text = std::to_string(levelNo);
}

void LevelBtnAction::OnClicked(const std::string&) {
  if (locked()) {
    SendMessage(gd.Get(), "OnLockedBtn", levelNo);
    if (!sprtBtn) return;
    Settle();
    StartRoutine("LockedRoutine");
    return;
  }
  Blink(UT::clGreen);
  SendMessage(gd.Get(), "OnLevelBtn", levelNo);
}

void LevelBtnAction::Blink(Color color) {
  if (!sprtBtn) return;
  Settle();
  StartRoutine("BlinkRoutine", color);
}

void LevelBtnAction::Settle() {
  // A tap during a blink must not take the blink colour (or a shaken place)
  // for the button's own.
  const bool busy = IsRoutineRunning("BlinkRoutine") || IsRoutineRunning("LockedRoutine");
  Object& o = *gameObject();
  if (busy) {
    StopRoutine("BlinkRoutine");
    StopRoutine("LockedRoutine");
    sprtBtn->color = restore_;
    o.localPosition.x = restoreX_;
  } else {
    restore_ = sprtBtn->color;
    restoreX_ = o.localPosition.x;
  }
}

Routine LevelBtnAction::LockedRoutine() {
  sprtBtn->color = UT::clRed;
  Object& o = *gameObject();
  const double start = runtime().clock.time;
  for (;;) {
    co_await Wait(0);
    const float t = static_cast<float>(runtime().clock.time - start);
    if (t >= kLockedTime) break;
    // Side to side, dying away.
    const float swing = std::sin(t * kShakeHertz * 2 * 3.14159265f);
    // The swing shrinks evenly: halfway through kLockedTime its reach is half of kShakeWidth.
    o.localPosition.x = restoreX_ + kShakeWidth * (1 - t / kLockedTime) * swing;
  }
  o.localPosition.x = restoreX_;
  sprtBtn->color = restore_;
}

Routine LevelBtnAction::BlinkRoutine(Color color) {
  sprtBtn->color = color;
  co_await Wait(kBlinkTime);
  sprtBtn->color = restore_;
}

}  // namespace gf
