#include "screens/level_end_action.h"

#include "board/ut.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "platform/tween.h"
#include "screens/game_scene.h"

namespace gf {

void LevelEndAction::Start() {
  // Made at the UI centre; it reads in front of the result panel that
  // slides in under it.
  gameObject()->localPosition.z = GameSceneLayout::kResultBannerZ;
  if (!msgMesh) msgMesh = gameObject()->GetComponent<TextRenderer>();
  tween = Tween::Of(gameObject());
  OnPulseGrown();
}

void LevelEndAction::SetMessage(const std::string& text) {
  if (!msgMesh) msgMesh = gameObject()->GetComponent<TextRenderer>();
  if (msgMesh) msgMesh->text = text;
}

void LevelEndAction::OnPulseShrunk() {
  if (!tween) tween = Tween::Of(gameObject());
  tween->ScaleTo(Vec2{1, 1}, 0.5f, Ease::BackIn).OnComplete("OnPulseGrown");
}

void LevelEndAction::OnPulseGrown() {
  if (!tween) tween = Tween::Of(gameObject());
  tween->ScaleTo(Vec2{0.7f, 0.7f}, 0.5f, Ease::BackOut).OnComplete("OnPulseShrunk");
}

Object* MakeLevelEnd(Runtime& rt) {
  Object* banner = rt.CreateObject("LevelEnd");
  auto* text = banner->AddComponent<TextRenderer>();
  text->text = Tr("CLEAR!");
  // At the top of its pulse (scale 1) it stays inside the result panel's
  // frame, in every language.
  text->lineHeight = 0.8f;
  text->bold = true;
  text->box = {GameSceneLayout::kPanelFaceWidth - 0.5f, 0};
  text->color = UT::clGold;

  Object* back = rt.CreateObject("LevelEndBack", banner);
  back->localPosition = {0, 0, 0.02f};
  auto* band = back->AddComponent<SpriteRenderer>();
  band->picture = "Banner";
  band->size = {GameSceneLayout::kPanelFaceWidth, 1.6f};

  // The level end tints and plays it: sparks for a win, another look for a loss.
  Object* fx = rt.CreateObject("LevelEndFx", banner);
  fx->localPosition = {0, 0, -0.05f};
  auto* sparks = fx->AddComponent<ParticleEmitter>();
  sparks->picture = "ParticleSpark";
  sparks->startSize = 0.6f;
  sparks->startLifetime = 1.2f;
  sparks->startSpeed = 3;
  sparks->gravity = 1.5f;
  sparks->burstCount = 40;
  sparks->emissionRate = 20;
  sparks->duration = 2;

  banner->AddComponent<LevelEndAction>();
  return banner;
}

}  // namespace gf
