#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace gf {

class Runtime;
class TextRenderer;
class Tweener;

// A floating message ("Good Job!"): grows out of nothing, fades and removes
// itself. Its first direct child mirrors the text (a shadow with its own
// MsgEvtAction, which has no child and so does not move by itself); without
// a child the message only takes its text and stays.
class MsgEvtAction : public ComponentT<MsgEvtAction> {
 public:
  static void DeclareMessages(MessageTable<MsgEvtAction>& t) {
    t.On("SetMessage", &MsgEvtAction::SetMessage);
    t.On("OnScaleUp", &MsgEvtAction::OnScaleUp);
    t.On("OnFadeOut", &MsgEvtAction::OnFadeOut);
  }

  TextRenderer* pointMesh = nullptr;
  ObjectRef child;
  Vec3 textScale{1, 1, 1};
  Tweener* tweenMain = nullptr;

  void Start() override;
  void SetMessage(const std::string& text);
  void OnScaleUp();
  void OnFadeOut();

  const char* TypeName() const override { return "MsgEvtAction"; }

 private:
  void Bind();
};

// The "MsgEvt" template: the message text with its shadow.
Object* MakeMsgEvt(Runtime& rt);

}  // namespace gf
