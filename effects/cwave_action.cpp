/*
 * Animates a pooled ring: each start message sets its colour and picture, then begins either a
 * growth or a quarter turn. The tween reports its end by message name, and both endings lead to
 * the same return to the pool. The two pictures are read once, on waking, from objects of the
 * scene.
 */
#include "effects/cwave_action.h"

#include "effects/effect_pools.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"

namespace gf {
namespace {

// The picture a scene object shows; its own name when it shows none, since
// the layouts name those objects after their pictures.
std::string PictureOf(Runtime& rt, std::string_view objectName) {
  // An object that is missing, has no sprite renderer or has an empty picture falls through to the
  // name itself.
  if (Object* o = rt.Find(objectName))
    if (auto* s = o->GetComponent<SpriteRenderer>(); s && !s->picture.empty()) return s->picture;
  return std::string(objectName);
}

}  // namespace

void CWaveAction::Awake() {
  gm = runtime().Find("GameDirector");
  spter = gameObject()->GetComponent<SpriteRenderer>();
  sprtLight = PictureOf(runtime(), "SelectCircle");
  sprtHazard = PictureOf(runtime(), "HazardCircle");
  tweenMain = Tween::Of(gameObject());
  gameObject()->localScale = gameObject()->localScale * 0.1f;
}

void CWaveAction::Show(Color clr, const std::string& picture) {
  if (!spter) spter = gameObject()->GetComponent<SpriteRenderer>();
  if (!spter) return;
  spter->color = clr;
  spter->picture = picture;
}

void CWaveAction::StartLightWave(Color clr) {
  Show(clr, sprtLight);
  TweenScale();
}

void CWaveAction::StartHazardWave(Color clr) {
  Show(clr, sprtHazard);
  TweenScale();
}

void CWaveAction::StartRotate(Color clr) {
  Show(clr, sprtLight);
  TweenRotate();
}

void CWaveAction::TweenScale() {
  // Ends whatever movement is still running, so that growth and turn do not overlap on one ring.
  tweenMain->StopAll();
  // Set outright, because a reused ring still has the size its last movement left, such as 1.5.
  gameObject()->localScale = {0.1f, 0.1f, 0.1f};
  tweenMain->Scale({.x = 1.5f, .y = 1.5f}, 0.5f, Ease::BackOut).OnComplete("OnTweenScale");
}

void CWaveAction::TweenRotate() {
  tweenMain->StopAll();
  gameObject()->localScale = {1, 1, 1};
  // The target is relative to the present angle, which is not reset: a ring resting at 90 turns to
  // 180, and one restarted at 30 ends at 120.
  tweenMain->RotateTo(gameObject()->localRotation + 90, 0.3f, Ease::Linear)
      .OnComplete("OnTweenRotate");
}

void CWaveAction::OnTweenScale() {
  BackToPool();
}

void CWaveAction::OnTweenRotate() {
  BackToPool();
}

void CWaveAction::BackToPool() {
  if (!gm) gm = runtime().Find("GameDirector");
  SendMessage(gm.Get(), kPushCWaveAnim, gameObject());
  gameObject()->SetPosition(BoardConst::readyPosBurst);
}

}  // namespace gf
