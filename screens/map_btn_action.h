#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

class SpriteRenderer;

// The plain buttons of the map: a tap names the button and the director is
// told what it stands for ("uiBtnExit" → "OnExit", the hidden strips at the
// top and bottom edges → "OnBtnTop" / "OnBtnBottom"). The exit button
// blinks light blue; the hidden ones have nothing to blink.
class MapBtnAction : public ComponentT<MapBtnAction> {
 public:
  static void DeclareMessages(MessageTable<MapBtnAction>& t) {
    t.On("OnClicked", &MapBtnAction::OnClicked);
    t.Routine("BlinkRoutine", &MapBtnAction::BlinkRoutine);
  }

  struct Entry {
    std::string_view button;
    std::string_view message;
    bool blink;
  };
  // nullptr for a name the map does not know.
  static const Entry* Find(std::string_view button);

  ObjectRef gd;
  SpriteRenderer* sprt = nullptr;

  void Start() override;
  void OnClicked(const std::string& name);
  Routine BlinkRoutine();

  const char* TypeName() const override { return "MapBtnAction"; }
};

}  // namespace gf
