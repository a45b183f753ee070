#pragma once

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/object.h"

namespace gf {

class ParticleEmitter;

// The sparks where a gem bursts. Taken from the pool, placed and sent
// "Burst"; once every spark has died it parks itself and goes back.
class BurstAction : public ComponentT<BurstAction> {
 public:
  static void DeclareMessages(MessageTable<BurstAction>& t) {
    t.On("Burst", &BurstAction::Burst);
    t.Routine("CheckIfAlive", &BurstAction::CheckIfAlive);
  }

  static constexpr float kCheckPeriod = 0.5f;

  ObjectRef gm;  // "GameDirector"
  E_ColorType gemKind = E_ColorType::NONE;
  ParticleEmitter* ps = nullptr;

  void Awake() override;
  // seq is the gem's burst role; every role looks the same.
  void Burst(int seq);
  Routine CheckIfAlive(float period);

  const char* TypeName() const override { return "BurstAction"; }
};

}  // namespace gf
