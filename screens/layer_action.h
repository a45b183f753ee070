#pragma once

#include "platform/component.h"

namespace gf {

class Tweener;

// A layer of the loading window that slides off on "SwipeLeft" by its own
// distance and curve, with nothing to do when it is gone.
//
// An object has one position tween. On the loading window itself the
// window's LoadingAction owns it: its slide ends in the hand-over to the
// level, and a second slide started here would replace it and leave the
// level waiting for ever. There this component keeps still.
class LayerAction : public ComponentT<LayerAction> {
 public:
  static void DeclareMessages(MessageTable<LayerAction>& t) {
    t.On("SwipeLeft", &LayerAction::SwipeLeft);
  }

  Tweener* tweenMain = nullptr;

  void SwipeLeft();

  const char* TypeName() const override { return "LayerAction"; }
};

}  // namespace gf
