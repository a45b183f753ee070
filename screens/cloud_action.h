#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace gf {

class Tweener;

// One of the four clouds at the screen edges. While a combo runs it shows at
// the edge and runs through white, green, yellow and red, the combo timer
// told as colours.
class CloudAction : public ComponentT<CloudAction> {
 public:
  static void DeclareMessages(MessageTable<CloudAction>& t) {
    t.On("MoveViewPos", &CloudAction::MoveViewPos);
    t.On("RestorePos", &CloudAction::RestorePos);
    t.On("OnStep2", &CloudAction::OnStep2);
    t.On("OnStep3", &CloudAction::OnStep3);
  }

  Vec3 initPos;  // out of view: where the scene put the cloud
  Vec3 viewPos;  // at the screen edge, given by the director at level start
  Tweener* tween = nullptr;

  void Awake() override;
  void Start() override;

  void MoveViewPos(float aTime);
  void RestorePos();
  void OnStep2();
  void OnStep3();

  const char* TypeName() const override { return "CloudAction"; }

 private:
  void TakeInitPos();
  bool initTaken_ = false;
};

}  // namespace gf
