#pragma once

#include <string>

#include "platform/component.h"

namespace gf {

// The notice over the title screen that the saved progress was damaged and
// set aside. It covers the screen, so the first tap lands on it, not on a
// button behind it; that tap takes it away for the rest of the run.
class TitleNoticeAction : public ComponentT<TitleNoticeAction> {
 public:
  static void DeclareMessages(MessageTable<TitleNoticeAction>& t) {
    t.On("OnClicked", &TitleNoticeAction::OnClicked);
  }

  void OnClicked(const std::string& name);

  const char* TypeName() const override { return "TitleNoticeAction"; }
};

}  // namespace gf
