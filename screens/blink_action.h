#pragma once

#include "platform/component.h"
#include "platform/tween.h"

namespace gf {

// A picture that pulses between faint and almost solid, for ever.
class BlinkAction : public ComponentT<BlinkAction> {
 public:
  static void DeclareMessages(MessageTable<BlinkAction>& t) {
    t.On("FadeIn", &BlinkAction::FadeIn);
    t.On("FadeOut", &BlinkAction::FadeOut);
  }

  float timeIn = 0.6f;
  float timeOut = 0.6f;
  Ease esaeIn = Ease::ExpoIn;
  Ease esaeOut = Ease::ExpoOut;
  Tweener* tween = nullptr;

  void Start() override;
  void FadeIn();
  void FadeOut();

  const char* TypeName() const override { return "BlinkAction"; }
};

}  // namespace gf
