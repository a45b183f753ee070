#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace gf {

// Slides or jumps a panel (pause menu, help, restore, result, credits) in and
// out of view when its director names a movement, and reports the arrival
// back to the director.
//
// Movements are in the panel's parent's frame (the world for a root panel):
// shown at x = 0, y = 0, hidden at x = -15 or y = 15. The panel's tween keeps
// the targets set on it, so a movement that names one axis leaves the other
// where the last one put it.
class RootAction : public ComponentT<RootAction> {
 public:
  static void DeclareMessages(MessageTable<RootAction>& t) {
    t.On("SwipeLeft", &RootAction::SwipeLeft);
    t.On("SwipeRight", &RootAction::SwipeRight);
    t.On("SwipeTop", &RootAction::SwipeTop);
    t.On("SwipeDown", &RootAction::SwipeDown);
    t.On("WarpLeft", &RootAction::WarpLeft);
    t.On("WarpTop", &RootAction::WarpTop);
    t.On("WarpRestore", &RootAction::WarpRestore);
    t.On("RestorePos", &RootAction::RestorePos);
    t.On("OnEndSwipe", &RootAction::OnEndSwipe);
    t.On("OnEndRestore", &RootAction::OnEndRestore);
  }

  ObjectRef gd;
  Tweener* tweenMain = nullptr;

  void Awake() override;
  void Start() override;

  void SwipeLeft();
  void SwipeRight();
  void SwipeTop();
  void SwipeDown();
  void WarpLeft();
  void WarpTop();
  void WarpRestore();
  void RestorePos();

  void OnEndSwipe();
  void OnEndRestore();

  const char* TypeName() const override { return "RootAction"; }

 private:
  void Move(std::optional<float> x, std::optional<float> y, float seconds, Ease ease,
            const char* completion);
  void Report(const char* message);
};

}  // namespace gf
