#include "screens/level_ready_action.h"

#include <string>

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "platform/tween.h"

namespace gf {

void LevelReadyAction::Bind() {
  Object* self = gameObject();
  child = self->ChildCount() > 0 ? self->Child(0) : nullptr;
  textMesh = self->GetComponent<TextRenderer>();
}

void LevelReadyAction::Start() {
  Bind();
  if (infiniteMode) {
    SetMessage(Tr("Marathon"));
    if (textMesh && gameObject()->GetChild("LevelReadyBack")) textMesh->color = UT::clLgtBlue;
  } else {
    SetMessage(WithNumber(Tr("Level %d"), lvlNo));
  }
  if (!child) return;
  tweenMain = Tween::Of(gameObject());
  tweenMain->ScaleTo(Vec2{1, 1}, 0.8f, Ease::BackOut).OnComplete("OnFadeText");
}

void LevelReadyAction::SetMessage(const std::string& text) {
  // May come before Start: the director can talk to a banner it has just made.
  if (!textMesh) Bind();
  if (textMesh) textMesh->text = text;
  if (Object* c = child.Get()) c->SendMessage("SetMessage", text);
}

void LevelReadyAction::OnFadeText() {
  SetMessage(Tr("Start!"));
  if (textMesh) textMesh->color = UT::clGold;
  if (!tweenMain) tweenMain = Tween::Of(gameObject());
  // Only y is given: x stays on the 1 set by the pop-in.
  tweenMain->Scale({.y = 0.001f}, 1.2f, Ease::BackIn).OnComplete("OnEndText");
}

void LevelReadyAction::OnEndText() {
  runtime().Destroy(gameObject());
}

Object* MakeLevelReady(Runtime& rt, int lvlNo, bool infiniteMode) {
  Object* banner = rt.CreateObject("LevelReady");
  banner->localScale = {0.3f, 0.3f, 1};
  auto* text = banner->AddComponent<TextRenderer>();
  text->lineHeight = 1.1f;
  text->bold = true;
  text->box = {6.2f, 0};  // inside the screen's width at 9:16

  // The shadow must stay the first child: the banner mirrors its text there.
  Object* shadow = rt.CreateObject("LevelReadyShadow", banner);
  shadow->localPosition = {0.06f, -0.06f, 0.01f};
  auto* shadowText = shadow->AddComponent<TextRenderer>();
  shadowText->lineHeight = text->lineHeight;
  shadowText->bold = true;
  shadowText->box = text->box;
  shadowText->color = {UT::clShadow.r, UT::clShadow.g, UT::clShadow.b, 0.8f};
  shadow->AddComponent<LevelReadyAction>(lvlNo, infiniteMode);

  Object* back = rt.CreateObject("LevelReadyBack", banner);
  back->localPosition = {0, 0, 0.02f};
  auto* band = back->AddComponent<SpriteRenderer>();
  band->picture = "Banner";
  band->size = {7, 1.75f};

  banner->AddComponent<LevelReadyAction>(lvlNo, infiniteMode);
  return banner;
}

}  // namespace gf
