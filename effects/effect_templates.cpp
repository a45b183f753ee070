/*
 * Builds the four pooled effects from code and registers each builder under a template name. Every
 * builder creates an object, adds what it draws with and adds its action last, because an action
 * looks up its renderer, emitter or children on the same object. The names matter beyond this
 * code: PointAction finds its shadow by child name.
 */
#include "effects/effect_templates.h"

#include <string>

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
constexpr float kOutlineWidth = 0.03f;  // world units round each stroke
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
  // Comes after the sprite renderer, which CWaveAction::Awake fetches from this object.
  o->AddComponent<CWaveAction>();
  return o;
}

Object* MakePointAnim(Runtime& rt) {
  Object* o = rt.CreateObject("PointAnim");
  auto* text = o->AddComponent<TextRenderer>();
  // The outline texts below get the same line height and weight; otherwise their strokes would not
  // sit evenly round the number.
  text->lineHeight = kPointLine;
  text->bold = true;
  // The outline: the number again, dark, in the eight directions round it
  // (down-right first: "PointAnimBack", the shadow).
  constexpr int kDirs[8][2] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 8; ++i) {
    // Gives "PointAnimBack" for the first child, then "PointAnimBack1" to "PointAnimBack7", so the
    // lookup by the plain name has a single match.
    const std::string name =
        i == 0 ? std::string(PointAction::kShadowName) : PointAction::kShadowName + std::to_string(i);
    Object* back = rt.CreateObject(name, o);
    // Offsets are per axis: the first copy sits at (0.03, -0.03), about 0.042 away, the straight
    // ones at 0.03. The 0.01 in z keeps the copies off the number's own plane.
    back->localPosition = {static_cast<float>(kDirs[i][0]) * kOutlineWidth,
                           static_cast<float>(kDirs[i][1]) * kOutlineWidth, 0.01f};
    auto* shadow = back->AddComponent<TextRenderer>();
    shadow->lineHeight = kPointLine;
    shadow->bold = true;
  }
  // Added once all eight children exist, since PointAction collects its outline on waking and does
  // not collect again when the list is filled.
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
