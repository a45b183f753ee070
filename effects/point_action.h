#pragma once

#include <vector>

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace gf {

class TextRenderer;

// The number that floats up from scored gems: it rises, then fades while it
// rises a little more, then parks itself and goes back to its pool. It is
// drawn in its gem's colour, lightened where that is too dark to read,
// inside a dark outline (the "PointAnimBack" texts round it), so it reads
// on every cell; a label that would start over another one still rising
// moves down or up until it has a place of its own.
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
  // The outline's colour, and the least contrast a number keeps against it
  // (the ratio of relative luminances, 1 to 21).
  static constexpr Color kOutline{0.03f, 0.03f, 0.07f, 1};
  static constexpr float kMinContrast = 7;

  ObjectRef gm;  // "GameDirector"
  Tweener* tweenMain = nullptr;
  Ease easePoint = Ease::Linear;
  Object* shadow = nullptr;
  TextRenderer* pointMesh = nullptr;
  TextRenderer* shadowMesh = nullptr;
  std::vector<TextRenderer*> outline;  // every text behind the number, shadowMesh first
  EN_ESNC pointKind = EN_ESNC::NONE;

  // Add after the text renderer and the shadow child.
  void Awake() override;

  // The colour of a gem kind; gold for kinds without one.
  static Color KindColor(E_ColorType kind);
  // The colour the number is drawn in: the kind's colour, opaque, mixed
  // with white just enough to keep kMinContrast against the outline.
  static Color ReadableColor(E_ColorType kind);
  static float Contrast(Color a, Color b);

  void SetKind(E_ColorType kind);
  void DrawPoint(int point);
  void OnFadeText();
  void OnUpdateText(float fraction);
  void OnEndText();
  void OnDestroy() override;

  const char* TypeName() const override { return "PointAction"; }

 private:
  void FindParts();
  void Spread();
  bool rising_ = false;
};

}  // namespace gf
