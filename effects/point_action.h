#pragma once

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace gf {

class TextRenderer;

// The number that floats up from scored gems: it rises, then fades while it
// rises a little more, then parks itself and goes back to its pool.
class PointAction : public ComponentT<PointAction> {
 public:
  static void DeclareMessages(MessageTable<PointAction>& t) {
    t.On("SetKind", &PointAction::SetKind);
    t.On("DrawPoint", &PointAction::DrawPoint);
    t.On("OnFadeText", &PointAction::OnFadeText);
    t.On("OnUpdateText", &PointAction::OnUpdateText);
    t.On("OnEndText", &PointAction::OnEndText);
  }

  static constexpr const char* kShadowName = "PointAnimBack";
  static constexpr float kFadeStep = 0.04f;  // opacity lost per fading step

  ObjectRef gm;  // "GameDirector"
  Tweener* tweenMain = nullptr;
  Ease easePoint = Ease::Linear;
  Object* shadow = nullptr;
  TextRenderer* pointMesh = nullptr;
  TextRenderer* shadowMesh = nullptr;
  EN_ESNC pointKind = EN_ESNC::NONE;

  // Add after the text renderer and the shadow child.
  void Awake() override;

  // The colour of the number for a gem kind; gold for kinds without one.
  static Color KindColor(E_ColorType kind);

  void SetKind(E_ColorType kind);
  void DrawPoint(int point);
  void OnFadeText();
  void OnUpdateText(float fraction);
  void OnEndText();

  const char* TypeName() const override { return "PointAction"; }

 private:
  void FindParts();
};

}  // namespace gf
