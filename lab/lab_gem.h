#pragma once

#include "board/gem_actor_base.h"
#include "platform/component.h"

namespace gf {

// The gem actor of the board lab: the board-facing state and the two
// messages that change it, without pictures or movement.
class LabGem : public ComponentT<LabGem, GemActorBase> {
 public:
  static void DeclareMessages(MessageTable<LabGem>& t) {
    t.On("SetKind", &LabGem::SetKind);
    t.On("SetHazard", &LabGem::SetHazard);
  }
  void SetKind(E_ColorType kind) override { GemActorBase::SetKind(kind); }
  void SetHazard(int hazard) override { GemActorBase::SetHazard(hazard); }
  const char* TypeName() const override { return "LabGem"; }
};

}  // namespace gf
