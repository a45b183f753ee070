/*
 * Turns a tapped button's name into a message for the director by way of a fixed table, with a
 * short colour blink where the table asks for one. Unknown names are ignored.
 */
#include "screens/map_btn_action.h"

#include <array>

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

constexpr std::array<MapBtnAction::Entry, 3> kButtons{{
    {"uiBtnExit", "OnExit", true},
    {"HiddenBtnTop", "OnBtnTop", false},
    {"HiddenBtnBottom", "OnBtnBottom", false},
}};
constexpr float kBlinkTime = 0.08f;

}  // namespace

const MapBtnAction::Entry* MapBtnAction::Find(std::string_view button) {
  for (const auto& e : kButtons)
    if (e.button == button) return &e;
  return nullptr;
}

void MapBtnAction::Start() {
  gd = runtime().Find("GameDirector");
  sprt = gameObject()->GetComponent<SpriteRenderer>();
}

void MapBtnAction::OnClicked(const std::string& name) {
  const Entry* e = Find(name);
  if (!e) return;
  if (e->blink && sprt) {
    // A blink still running would turn the sprite white too early: with taps at 0 and 0.05 s, at
    // 0.08 instead of 0.13.
    StopRoutine("BlinkRoutine");
    StartRoutine("BlinkRoutine");
  }
  SendMessage(gd.Get(), e->message);
}

Routine MapBtnAction::BlinkRoutine() {
  sprt->color = UT::clLgtBlue;
  co_await Wait(kBlinkTime);
  sprt->color = UT::clWhite;
}

}  // namespace gf
