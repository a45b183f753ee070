#pragma once

#include <string>

#include "platform/component.h"

namespace gf {

class Runtime;
class Object;
class TextRenderer;
class Tweener;

// The banner of a level's end ("FAILED!", "NEW RECORD!", …): it pulses until
// the screen is left or the director removes it.
class LevelEndAction : public ComponentT<LevelEndAction> {
 public:
  static void DeclareMessages(MessageTable<LevelEndAction>& t) {
    t.On("SetMessage", &LevelEndAction::SetMessage);
    t.On("OnPulseShrunk", &LevelEndAction::OnPulseShrunk);
    t.On("OnPulseGrown", &LevelEndAction::OnPulseGrown);
  }

  TextRenderer* msgMesh = nullptr;
  Tweener* tween = nullptr;

  void Start() override;
  void SetMessage(const std::string& text);
  // Two halves with different curves, so a ping-pong loop would not do.
  void OnPulseShrunk();
  void OnPulseGrown();

  const char* TypeName() const override { return "LevelEndAction"; }
};

// The "LevelEnd" template: the text on a band, with a particle system in it
// ("LevelEndFx") that the level end colours and plays. Its own text is what
// a scenario win shows, since that banner is never sent a message.
Object* MakeLevelEnd(Runtime& rt);

}  // namespace gf
