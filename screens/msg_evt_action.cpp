/*
 * Shows a message that grows, fades and destroys itself, each stage started by the completion
 * message of the tween before it. Start grows it for 0.8 seconds, OnScaleUp fades it for as long
 * and OnFadeOut destroys it, about 1.6 seconds in all. Text and fade are passed on to the child,
 * which is the shadow in objects built by MakeMsgEvt.
 */
#include "screens/msg_evt_action.h"

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"
#include "platform/tween.h"

namespace gf {
namespace {
constexpr float kFadedAlpha = 0.3f;
constexpr float kFadeTime = 0.8f;
}  // namespace

void MsgEvtAction::Bind() {
  Object* self = gameObject();
  child = self->ChildCount() > 0 ? self->Child(0) : nullptr;
  pointMesh = self->GetComponent<TextRenderer>();
}

void MsgEvtAction::Start() {
  Bind();
  // The shadow has no child and stops here; if it went on, it would run a growth of its own on top
  // of its parent's scaling.
  if (!child) return;
  tweenMain = Tween::Of(gameObject());
  textScale = gameObject()->localScale;
  gameObject()->localScale = textScale * 0.01f;
  tweenMain->ScaleTo(Vec2{1, 1}, 0.8f, Ease::BackOut).OnComplete("OnScaleUp");
}

void MsgEvtAction::SetMessage(const std::string& text) {
  // The level end sends the text right after making the message, before Start.
  if (!pointMesh) Bind();
  if (pointMesh) pointMesh->text = text;
  if (Object* c = child.Get()) c->SendMessage("SetMessage", text);
}

void MsgEvtAction::OnScaleUp() {
  if (!tweenMain) tweenMain = Tween::Of(gameObject());
  tweenMain->AlphaTo(kFadedAlpha, kFadeTime, Ease::CubicIn).OnComplete("OnFadeOut");
  // A colour tween only tints its own object; the shadow would stay solid.
  if (Object* c = child.Get()) Tween::Of(c)->AlphaTo(kFadedAlpha, kFadeTime, Ease::CubicIn);
}

// Reached while the text is still at alpha 0.3, where the fade ends, so it vanishes from that
// strength.
void MsgEvtAction::OnFadeOut() {
  runtime().Destroy(gameObject());
}

Object* MakeMsgEvt(Runtime& rt) {
  Object* msg = rt.CreateObject("MsgEvt");
  auto* text = msg->AddComponent<TextRenderer>();
  text->lineHeight = 1.0f;
  text->bold = true;
  text->box = {6.2f, 0};  // inside the screen's width at 9:16
  text->color = UT::clGold;

  Object* shadow = rt.CreateObject("MsgEvtShadow", msg);
  shadow->localPosition = {0.05f, -0.05f, 0.01f};
  auto* shadowText = shadow->AddComponent<TextRenderer>();
  shadowText->lineHeight = text->lineHeight;
  shadowText->bold = true;
  shadowText->box = text->box;
  shadowText->color = {UT::clShadow.r, UT::clShadow.g, UT::clShadow.b, 0.8f};
  shadow->AddComponent<MsgEvtAction>();

  msg->AddComponent<MsgEvtAction>();
  return msg;
}

}  // namespace gf
