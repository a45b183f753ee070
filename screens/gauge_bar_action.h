#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace gf {

class Tweener;

// The combo timer, drawn as a bar that fills and drains along x. Every burst
// pass restarts it; once it has drained without a restart it tells the
// director "OnEndCombo". The scene lays the bar out empty (x scale 0).
class GaugeBarAction : public ComponentT<GaugeBarAction> {
 public:
  static void DeclareMessages(MessageTable<GaugeBarAction>& t) {
    t.On("Action", &GaugeBarAction::Action);
    t.On("Pause", &GaugeBarAction::Pause);
    t.On("Resume", &GaugeBarAction::Resume);
    t.On("OnPeak", &GaugeBarAction::OnPeak);
    t.On("OnCoolDown", &GaugeBarAction::OnCoolDown);
  }

  float peakTime = 0.3f;
  float restoreTime = 1.7f;  // the combo time
  ObjectRef gd;              // "GameDirector"
  Tweener* tweenMain = nullptr;

  void Awake() override;

  void Action();
  void Pause();
  void Resume();
  void OnPeak();
  void OnCoolDown();

  const char* TypeName() const override { return "GaugeBarAction"; }
};

}  // namespace gf
