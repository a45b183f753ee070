#pragma once

#include "board/board_types.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/message.h"

namespace gf {

// The two messages the board and the gem supply send to a gem.
inline const Message<E_ColorType> kSetKind{"SetKind"};
inline const Message<int> kSetHazard{"SetHazard"};
// To a gem, from gravity: queue a move to this world position.
inline const Message<Vec3> kOnPendingMove{"OnPendingMove"};
// From a gem to the director: its queue of moves has run out.
inline const Message<Object*> kEndMove{"EndMove"};

// What the board sees of a gem's actor. The concrete actor derives from
// ComponentT<GemAction, GemActorBase>, overrides SetKind and SetHazard (to
// change its pictures as well) and declares them as "SetKind" and
// "SetHazard" in its message table.
class GemActorBase : public Component {
 public:
  E_ColorType gemKind = E_ColorType::NONE;
  int isHazard = kHazardNone;
  int idx = 0;  // serial number in the gem pool, for diagnostics

  virtual void SetKind(E_ColorType kind) { gemKind = kind; }
  virtual void SetHazard(int hazard) { isHazard = hazard; }
  // The colour of the gem's kind; white where the actor knows none.
  virtual Color GetGemColor() const { return Color{1, 1, 1, 1}; }

  const char* TypeName() const override { return "GemActorBase"; }
};

}  // namespace gf
