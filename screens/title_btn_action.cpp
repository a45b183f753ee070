/*
 * Turns a tapped button's name into a message for the director by way of a fixed table. Start must
 * run first, as it finds the director and the button's own sprite that OnClicked uses.
 */
#include "screens/title_btn_action.h"

#include <array>

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

constexpr std::array<TitleBtnAction::Entry, 7> kButtons{{
    {"UISoundBtn", "OnSound", true},
    {"BtnScenario", "OnScenario", false},
    {"BtnInfinite", "OnInfinite", false},
    {"BtnTutorial", "OnTutorial", false},
    {"BtnCredit", "OnCredit", true},
    {"BtnFBIO", "OnFacebook", true},
    {"Quorel", "OnQuorel", false},
}};
constexpr float kBlinkTime = 0.08f;

}  // namespace

// The result points into a static table, so it stays valid.
const TitleBtnAction::Entry* TitleBtnAction::Find(std::string_view button) {
  for (const auto& e : kButtons)
    if (e.button == button) return &e;
  return nullptr;
}

void TitleBtnAction::Start() {
  gd = runtime().Find("GameDirector");
  sprt = gameObject()->GetComponent<SpriteRenderer>();
}

void TitleBtnAction::OnClicked(const std::string& name) {
  const Entry* e = Find(name);
  if (!e) return;
  if (e->blink && sprt) {
    // A second tap during the blink starts it over, so the earlier wait cannot turn the sprite
    // white too soon.
    StopRoutine("BlinkRoutine");
    StartRoutine("BlinkRoutine");
  }
  SendMessage(gd.Get(), e->message);
}

Routine TitleBtnAction::BlinkRoutine() {
  sprt->color = UT::clLgtBlue;
  co_await Wait(kBlinkTime);
  sprt->color = UT::clWhite;
}

}  // namespace gf
