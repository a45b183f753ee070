/*
 * Runs an idle timer that ends in two gems swelling and shrinking. Update advances the component's
 * own clock, then either cancels through End, waits, calls Begin to choose a swap, or calls Pulse
 * to redraw the beat. Begin saves the picture sizes in held_; Pulse scales from them and End puts
 * them back, so the three must keep that order.
 */
#include "play/hint_action.h"

#include <cmath>
#include <numbers>

#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/bot.h"
#include "play/game_manager.h"
#include "play/gem_action.h"
#include "play/puzzle_input.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

// Prefers the picture its GemAction holds, else one on the gem itself; null in gives null out, so
// callers can pass an emptied reference.
SpriteRenderer* PictureOf(Object* gem) {
  if (!gem) return nullptr;
  if (auto* actor = gem->GetComponent<GemAction>(); actor && actor->sprt) return actor->sprt;
  return gem->GetComponent<SpriteRenderer>();
}

}  // namespace

void HintAction::DeclareMessages(MessageTable<HintAction>& t) {
  t.On("OnHint", &HintAction::OnHint);
}

void HintAction::Start() {
  hintOn = ConfManager::GetHint();
  ShowSwitch();
}

bool HintAction::InputOpen(const GameManager& gm) const {
  // The tutorial shows the way with its own finger.
  if (gm.lvlNo < 0 || !gm.objReady || gm.uxMenu || gm.inputStat != IN_STAT::READY) return false;
  if (gm.animStat == ANIM_STAT::LVLSUCCESS || gm.animStat == ANIM_STAT::LVLFAIL) return false;
  if (!gm.gravity.mArrangeHash.empty() || gm.IsRoutineRunning("DealBurstRoutine")) return false;
  if (!gm.puzzleInput || !gm.puzzleInput->waiting) return false;
  return !(gm.infiniteMode && runtime().Find("PopupMarathon"));
}

bool HintAction::Touched() const {
  const Input& in = runtime().input;
  if (in.mouseDown || in.backKey || in.menuKey || in.padStart || in.wheelDelta != 0) return true;
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Space, Key::Tab})
    if (in.KeyEdge(k)) return true;
  for (const Touch& t : in.touches)
    if (t.phase == TouchPhase::Began) return true;
  return false;
}

// The clock advances before the gate, so it also runs while input is closed. With input opening at
// 12.0 on that clock, the hint begins at 17.0; a touch at 15.0 resets idleSince and a full wait
// starts over.
void HintAction::Update() {
  GameManager* gm = gameObject()->GetComponent<GameManager>();
  now_ += runtime().clock.deltaTime;
  const double now = now_;
  if (!gm || !hintOn || !InputOpen(*gm) || Touched()) {
    End();
    idleSince = -1;
    return;
  }
  // The small tolerance lets a sum of frame times that lands just under the limit still count as
  // reaching it.
  if (idleSince < 0) idleSince = now;
  if (showing)
    Pulse();
  else if (now - idleSince >= kIdleSeconds - 1e-6)
    Begin(*gm);
}

void HintAction::Begin(GameManager& gm) {
  const std::optional<BotMove> move = PickBotMove(gm.board);
  // Without a swap that bursts there is nothing worth pointing at; look
  // again after another spell.
  if (!move || move->burstCells == 0) {
    // Restarting the spell also keeps the move search from running again on the next frame.
    idleSince = now_;
    return;
  }
  Object* gems[2] = {gm.board.GetGem(move->x, move->y),
                     gm.board.GetGem(TargetX(*move), TargetY(*move))};
  // Each slot is cleared first, so a gem without a picture leaves an empty reference that Pulse
  // and End skip.
  for (int i = 0; i < 2; ++i) {
    held_[i] = {};
    if (SpriteRenderer* s = PictureOf(gems[i])) held_[i] = {gems[i], s->size.x, s->size.y};
  }
  showing = true;
  since_ = now_;
  Pulse();
}

// Scales from the saved size, not the current one, so the beats never accumulate. A width of 100
// is 108 after a quarter period (0.275 s), 100 at the half and 92 at three quarters.
void HintAction::Pulse() {
  const double t = now_ - since_;
  const float beat =
      kPulseDepth * static_cast<float>(std::sin(2 * std::numbers::pi * t / kPulsePeriod));
  for (const Held& h : held_)
    if (SpriteRenderer* s = PictureOf(h.gem.Get()))
      s->size = {h.width * (1 + beat), h.height * (1 + beat)};
}

void HintAction::End() {
  if (!showing) return;
  for (Held& h : held_) {
    if (SpriteRenderer* s = PictureOf(h.gem.Get())) s->size = {h.width, h.height};
    h = {};
  }
  showing = false;
}

// The gems may outlive this component, so a running pulse is undone here.
void HintAction::OnDestroy() {
  End();
}

std::array<Object*, 2> HintAction::HintGems() const {
  if (!showing) return {nullptr, nullptr};
  return {held_[0].gem.Get(), held_[1].gem.Get()};
}

// Ends a running pulse at once instead of leaving it to the next Update, and clears idleSince so
// that switching on starts a full wait.
void HintAction::OnHint() {
  hintOn = !hintOn;
  ConfManager::SetHint(hintOn);
  if (!hintOn) End();
  idleSince = -1;
  if (auto* gm = gameObject()->GetComponent<GameManager>()) gm->hud.audio.PlayTouch();
  ShowSwitch();
}

void HintAction::ShowSwitch() {
  Object* button = runtime().Find(kSwitch);
  Object* label = button ? button->FindDescendant(std::string(kSwitch) + "Label") : nullptr;
  if (auto* text = label ? label->GetComponent<TextRenderer>() : nullptr)
    text->text = hintOn ? Tr("HINTS ON") : Tr("HINTS OFF");
}

}  // namespace gf
