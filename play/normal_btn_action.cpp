/*
 * Turns a clicked button's name into a message for the director by way of a fixed table. OnClicked
 * looks the name up, starts the blink where the entry asks for one, and sends the message to the
 * object held in gd. The blink is a routine, so the message does not wait for the colour to
 * return.
 */
#include "play/normal_btn_action.h"

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

// Names are matched exactly, case included, and the first match wins. Several may share a message:
// UIExitBtn, UIRExitBtn and uiBtnExit all send OnExit.
constexpr NormalBtnAction::Entry kButtons[] = {
    {"UIMenuBtn", "OnMenu", true},
    {"UIMenuCancel", "OnMenuCancel", true},
    {"UIHelpBtn", "OnHelp", true},
    {"UIMenuHelpBtn", "OnHelp", true},
    {"UISoundBtn", "OnSound", true},
    {"UIRestoreBtn", "OnRestore", true},
    {"UIRRestoreBtn", "OnRestore", true},
    {"UIExitBtn", "OnExit", true},
    {"UIHintBtn", "OnHint", true},
    {"UISettingsBtn", "OnSettings", true},
    {"BtnSettings", "OnSettings", true},
    {"UIRExitBtn", "OnExit", true},
    {"UIRNextBtn", "OnNextGame", true},
    {"UIReqHeartBtn", "OnReqHeart", true},
    {"PopupMarathon", "OnCloseMarathonStart", false},
    {"uiBtnExit", "OnExit", true},
    {"HiddenBtnTop", "OnBtnTop", false},
    {"HiddenBtnBottom", "OnBtnBottom", false},
    {"BtnScenario", "OnScenario", false},
    {"BtnInfinite", "OnInfinite", false},
    {"BtnCredit", "OnCredit", true},
    {"BtnFBIO", "OnFacebook", true},
    {"Quorel", "OnQuorel", false},
};

}  // namespace

void NormalBtnAction::DeclareMessages(MessageTable<NormalBtnAction>& t) {
  t.On("OnClicked", &NormalBtnAction::OnClicked);
}

void NormalBtnAction::Awake() {
  gd = runtime().Find("GameDirector");
  sprt = gameObject()->GetComponent<SpriteRenderer>();
}

const NormalBtnAction::Entry* NormalBtnAction::Lookup(const std::string& name) {
  for (const Entry& e : kButtons)
    if (name == e.button) return &e;
  return nullptr;
}

void NormalBtnAction::OnClicked(const std::string& name) {
  const Entry* e = Lookup(name);
  if (!e) return;
  // A director that Awake did not find is looked up again at the click.
  if (!gd) gd = runtime().Find("GameDirector");
  if (e->blink) StartRoutine(BlinkRoutine(), "BlinkRoutine");
  SendMessage(gd, e->message);
}

Routine NormalBtnAction::BlinkRoutine() {
  if (sprt) sprt->color = UT::clLgtBlue;
  co_await Wait(0.08);
  if (sprt) sprt->color = UT::clWhite;
}

}  // namespace gf
