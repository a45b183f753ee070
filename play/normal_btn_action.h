#pragma once

#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace gf {

class SpriteRenderer;

// The plain buttons of all three screens: a click ("OnClicked" with the
// button's name, from the screen's input reader) becomes a message to the
// screen's director, and most buttons blink light blue for a moment. A name
// the table does not know does nothing.
class NormalBtnAction : public ComponentT<NormalBtnAction> {
 public:
  static void DeclareMessages(MessageTable<NormalBtnAction>& t);

  Object* gd = nullptr;  // "GameDirector" of the screen
  SpriteRenderer* sprt = nullptr;

  void Awake() override;
  void OnClicked(const std::string& name);
  Routine BlinkRoutine();

  // The director's message for a button name, and whether it blinks; null
  // for a name the table does not know.
  struct Entry {
    const char* button;
    const char* message;
    bool blink;
  };
  static const Entry* Lookup(const std::string& name);

  const char* TypeName() const override { return "NormalBtnAction"; }
};

}  // namespace gf
