#pragma once

#include <string>

#include "platform/component.h"

namespace gf {

// The title's "How to play" button ("BtnTutorial"): a tap asks the director
// for the tutorial ("OnTutorial"). Like the other buttons that leave the
// screen it does not blink. The shared button table has no entry for it,
// so it answers for itself.
class TutorialBtnAction : public ComponentT<TutorialBtnAction> {
 public:
  static void DeclareMessages(MessageTable<TutorialBtnAction>& t) {
    t.On("OnClicked", &TutorialBtnAction::OnClicked);
  }

  static constexpr const char* kButton = "BtnTutorial";

  void OnClicked(const std::string& name);

  const char* TypeName() const override { return "TutorialBtnAction"; }
};

}  // namespace gf
