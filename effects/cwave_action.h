#pragma once

#include <string>

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace gf {

class SpriteRenderer;
class Tweener;

// The ring around a touched gem: it grows when the gem is picked or refused
// and gives a quarter turn when a drag starts the swap. Whichever movement
// was started last takes the ring back to its pool.
class CWaveAction : public ComponentT<CWaveAction> {
 public:
  static void DeclareMessages(MessageTable<CWaveAction>& t) {
    t.On("StartLightWave", &CWaveAction::StartLightWave);
    t.On("StartHazardWave", &CWaveAction::StartHazardWave);
    t.On("StartRotate", &CWaveAction::StartRotate);
    t.On("OnTweenScale", &CWaveAction::OnTweenScale);
    t.On("OnTweenRotate", &CWaveAction::OnTweenRotate);
  }

  ObjectRef gm;  // "GameDirector"
  E_ColorType gemKind = E_ColorType::NONE;
  SpriteRenderer* spter = nullptr;
  std::string sprtLight;   // the selection ring, as "SelectCircle" shows it
  std::string sprtHazard;  // the hazard ring, as "HazardCircle" shows it
  Tweener* tweenMain = nullptr;

  // Add after the sprite renderer.
  void Awake() override;

  void StartLightWave(Color clr);
  void StartHazardWave(Color clr);
  void StartRotate(Color clr);
  void OnTweenScale();
  void OnTweenRotate();

  const char* TypeName() const override { return "CWaveAction"; }

 private:
  void Show(Color clr, const std::string& picture);
  void TweenScale();
  void TweenRotate();
  void BackToPool();
};

}  // namespace gf
