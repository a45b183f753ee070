#include "effects/effect_templates.h"

#include "effects/burst_action.h"
#include "effects/cwave_action.h"
#include "effects/particle_looks.h"
#include "effects/point_action.h"
#include "effects/smoke_action.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {
constexpr float kPointLine = 0.42f;   // line height of the points, world units
constexpr float kShadowDrop = 0.03f;  // the shadow sits down-right, just behind
}  // namespace

Object* MakeBurstBallEffect(Runtime& rt) {
  Object* o = rt.CreateObject("BurstBallEffect");
  ApplyParticleLook(*o->AddComponent<ParticleEmitter>(), "BurstBallEffect");
  o->AddComponent<BurstAction>();
  return o;
}

Object* MakeSmokeAnim(Runtime& rt) {
  Object* o = rt.CreateObject("SmokeAnim");
  ApplyParticleLook(*o->AddComponent<ParticleEmitter>(), "Smoke");
  o->AddComponent<SmokeAction>();
  return o;
}

Object* MakeCWaveAnim(Runtime& rt) {
  Object* o = rt.CreateObject("CWaveAnim");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->picture = "SelectCircle";
  sprite->size = {1.2f, 1.2f};
  o->AddComponent<CWaveAction>();
  return o;
}

Object* MakePointAnim(Runtime& rt) {
  Object* o = rt.CreateObject("PointAnim");
  auto* text = o->AddComponent<TextRenderer>();
  text->lineHeight = kPointLine;
  text->bold = true;
  Object* back = rt.CreateObject(PointAction::kShadowName, o);
  back->localPosition = {kShadowDrop, -kShadowDrop, 0.01f};
  auto* shadow = back->AddComponent<TextRenderer>();
  shadow->lineHeight = kPointLine;
  shadow->bold = true;
  o->AddComponent<PointAction>();
  return o;
}

void RegisterEffectTemplates(Runtime& rt) {
  rt.RegisterTemplate("BurstBallEffect", MakeBurstBallEffect);
  rt.RegisterTemplate("SmokeAnim", MakeSmokeAnim);
  rt.RegisterTemplate("CWaveAnim", MakeCWaveAnim);
  rt.RegisterTemplate("PointAnim", MakePointAnim);
}

}  // namespace gf
