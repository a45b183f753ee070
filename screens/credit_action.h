#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

class Runtime;

// Turns the two pages of the title screen's credits panel ("CreditObject")
// on every tap; a tap on the last page asks the title director to hide the
// panel and then puts page 1 back. It also writes the program's version.
//
// A page is in view at its layout position and out of view offOut units to
// the left of it; pages jump, the panel's slide is the only motion.
class CreditAction : public ComponentT<CreditAction> {
 public:
  static void DeclareMessages(MessageTable<CreditAction>& t) {
    t.On("OnClicked", &CreditAction::OnClicked);
    t.Routine("ResetPageRoutine", &CreditAction::ResetPageRoutine);
  }

  ObjectRef credit1, credit2;
  int idx = 1;
  float offOut = 100;

  void Start() override;
  // The name of what was tapped does not matter: any tap turns the page.
  void OnClicked(const std::string& name);
  Routine ResetPageRoutine();

  const char* TypeName() const override { return "CreditAction"; }
};

// The pages "UICredit1" (the game and who made it) and "UICredit2" (thanks),
// and the version label "UILabelVersion" below them, made as children of the
// credits panel and laid out for its 5.6 x 7.2 "Panel" picture.
void BuildCreditPages(Runtime& rt, Object* panel);

}  // namespace gf
