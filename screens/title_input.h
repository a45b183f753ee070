#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "play/key_focus.h"

namespace gf {

// Reads the title screen's taps: whatever collider is under a press or a
// finger's first touch is told "OnClicked" with its own name. The menu and
// back keys go to the director; Tab and Enter reach the buttons too. Input
// opens 0.5 s after the screen starts, and closes for a frame after a button
// that leaves the screen.
class TitleInput : public ComponentT<TitleInput> {
 public:
  static constexpr float kOpenDelay = 0.5f;

  Vec2 posCurrScr;
  ObjectRef gd;           // "GameDirector"
  ObjectRef btnScenario;  // "BtnScenario"
  ObjectRef btnInfinite;  // "BtnInfinite"
  ObjectRef btnTutorial;  // "BtnTutorial"
  KeyFocus keys;          // Tab and Enter over the buttons
  bool blocking = true;
  double startTime = 0;

  void Start() override;
  void Update() override;

  const char* TypeName() const override { return "TitleInput"; }
};

}  // namespace gf
