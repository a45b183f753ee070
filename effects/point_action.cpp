#include "effects/point_action.h"

#include <string>

#include "board/ut.h"
#include "effects/effect_pools.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"

namespace gf {

void PointAction::Awake() {
  gm = runtime().Find("GameDirector");
  tweenMain = Tween::Of(gameObject());
  FindParts();
}

void PointAction::FindParts() {
  if (!pointMesh) pointMesh = gameObject()->GetComponent<TextRenderer>();
  if (!shadow) shadow = UT::GetChild(gameObject(), kShadowName);
  if (!shadowMesh && shadow) shadowMesh = shadow->GetComponent<TextRenderer>();
}

Color PointAction::KindColor(E_ColorType kind) {
  switch (kind) {
    case E_ColorType::RED:
      return UT::clOrb1;
    case E_ColorType::ORG:
      return UT::clOrb2;
    case E_ColorType::YEL:
      return UT::clOrb3;
    case E_ColorType::GRN:
      return UT::clOrb4;
    case E_ColorType::BLU:
      return UT::clOrb5;
    case E_ColorType::VIO:
      return UT::clOrb6;
    default:
      return UT::clGold;
  }
}

// Whole colours, opacity included: this is also what undoes the fading of a
// label that comes round again.
void PointAction::SetKind(E_ColorType kind) {
  FindParts();
  if (pointMesh) pointMesh->color = KindColor(kind);
  if (shadowMesh) shadowMesh->color = UT::clDarkGray;
}

void PointAction::DrawPoint(int point) {
  FindParts();
  const std::string text = std::to_string(point);
  if (pointMesh) pointMesh->text = text;
  if (shadowMesh) shadowMesh->text = text;
  const Vec3 p = gameObject()->position();
  tweenMain->Move({.y = p.y + 0.3f, .z = p.z + 0.3f}, 0.6f, easePoint).OnComplete("OnFadeText");
}

void PointAction::OnFadeText() {
  const Vec3 p = gameObject()->position();
  tweenMain->Move({.y = p.y + 0.2f, .z = p.z + 0.2f}, 0.4f, easePoint)
      .OnUpdate("OnUpdateText")
      .OnComplete("OnEndText");
}

void PointAction::OnUpdateText(float) {
  if (pointMesh) pointMesh->color.a -= kFadeStep;
  if (shadowMesh) shadowMesh->color.a -= kFadeStep;
}

void PointAction::OnEndText() {
  if (!gm) gm = runtime().Find("GameDirector");
  SendMessage(gm.Get(), kPushPointAnim, gameObject());
  gameObject()->SetPosition(BoardConst::readyPosPoint);
}

}  // namespace gf
