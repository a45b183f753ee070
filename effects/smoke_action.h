#pragma once

#include <vector>

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/object.h"

namespace gf {

class ParticleEmitter;

// The puff of smoke where a gem is touched in a smoke level. Like the burst
// sparks it goes back to its pool once every puff has died.
class SmokeAction : public ComponentT<SmokeAction> {
 public:
  static void DeclareMessages(MessageTable<SmokeAction>& t) {
    t.On("Burst", &SmokeAction::Burst);
    t.On("SetPlayTime", &SmokeAction::SetPlayTime);
    t.Routine("CheckIfAlive", &SmokeAction::CheckIfAlive);
  }

  static constexpr float kCheckPeriod = 0.4f;

  ObjectRef gm;  // "GameDirector"
  E_ColorType gemKind = E_ColorType::NONE;
  ParticleEmitter* ps = nullptr;      // the main puff
  std::vector<ParticleEmitter*> pss;  // every emitter of the object and below

  void Awake() override;
  void Burst();
  // The lifetime of every puff, in seconds.
  void SetPlayTime(float tm);
  Routine CheckIfAlive(float period);

  const char* TypeName() const override { return "SmokeAction"; }

 private:
  void FindSystems();
};

}  // namespace gf
