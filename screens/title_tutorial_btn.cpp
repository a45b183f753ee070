/*
 * Forwards its own button's tap to the director and ignores other names.
 */
#include "screens/title_tutorial_btn.h"

#include "platform/runtime.h"

namespace gf {

void TutorialBtnAction::OnClicked(const std::string& name) {
  if (name == kButton) SendMessage(runtime().Find("GameDirector"), "OnTutorial");
}

}  // namespace gf
