#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

class Tweener;

// The loading window ("LoadingWnd"): covers the screen while the level is
// prepared, turns its "Spinner", slides away when told and then hands over
// to the level's scenario ("PlayScenario" to the director) and goes.
class LoadingAction : public ComponentT<LoadingAction> {
 public:
  static void DeclareMessages(MessageTable<LoadingAction>& t) {
    t.On("SwipeLeft", &LoadingAction::SwipeLeft);
    t.On("OnEndSwipe", &LoadingAction::OnEndSwipe);
    t.Routine("SpinRoutine", &LoadingAction::SpinRoutine);
  }

  ObjectRef gd;
  ObjectRef spinner;
  bool bSpin = true;
  Vec3 rtAngle{0, 0, -30};  // degrees; the spinner turns about z only
  Tweener* tweenMain = nullptr;

  void Awake() override;
  void Start() override;
  void SwipeLeft();
  void OnEndSwipe();
  Routine SpinRoutine();

  const char* TypeName() const override { return "LoadingAction"; }
};

}  // namespace gf
