#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

class SpriteRenderer;

// The plain buttons of the title screen: a tap names the button and the
// director is told what it stands for. The sound, credits and social
// buttons blink light blue; the ones that leave the screen and the maker's
// page do not.
class TitleBtnAction : public ComponentT<TitleBtnAction> {
 public:
  static void DeclareMessages(MessageTable<TitleBtnAction>& t) {
    t.On("OnClicked", &TitleBtnAction::OnClicked);
    t.Routine("BlinkRoutine", &TitleBtnAction::BlinkRoutine);
  }

  struct Entry {
    std::string_view button;
    std::string_view message;
    bool blink;
  };
  // nullptr for a name the title does not know.
  static const Entry* Find(std::string_view button);

  ObjectRef gd;
  SpriteRenderer* sprt = nullptr;

  void Start() override;
  void OnClicked(const std::string& name);
  Routine BlinkRoutine();

  const char* TypeName() const override { return "TitleBtnAction"; }
};

}  // namespace gf
