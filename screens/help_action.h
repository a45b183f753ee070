#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

class Runtime;

// Turns the three pages of the game screen's help panel ("HelpObject") on
// every tap; a tap on the last page asks the director to hide the panel and
// then puts page 1 back. The panel itself is slid by its RootAction.
//
// A page is in view at its layout position and out of view offOut units to
// the left of it; pages jump, the panel's slide is the only motion.
class HelpAction : public ComponentT<HelpAction> {
 public:
  static void DeclareMessages(MessageTable<HelpAction>& t) {
    t.On("OnClicked", &HelpAction::OnClicked);
    t.Routine("ResetPageRoutine", &HelpAction::ResetPageRoutine);
  }

  ObjectRef gd;
  ObjectRef help1, help2, help3;
  int idx = 1;
  float offOut = 100;

  void Start() override;
  // The name of what was tapped does not matter: any tap turns the page.
  void OnClicked(const std::string& name);
  Routine ResetPageRoutine();

  const char* TypeName() const override { return "HelpAction"; }
};

// The pages "UIHelp1" to "UIHelp3" (swapping; specials and essences; goals
// and moves), made as children of the help panel and laid out for its
// 5.6 x 7.2 "Panel" picture.
void BuildHelpPages(Runtime& rt, Object* panel);

// One text page of a panel: a title, a body of lines and a footer, centred
// on the panel. The credits pages use it too.
Object* MakeTextPage(Runtime& rt, Object* panel, std::string name, std::string_view title,
                     std::string_view body, std::string_view footer);

}  // namespace gf
