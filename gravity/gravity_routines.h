#pragma once

#include "gravity/gravity.h"
#include "platform/component.h"

namespace gf {

// The director's side of gravity. The runtime starts routines and delivers
// messages by name to the component they are declared on, so a director
// that holds a Gravity declares gravity's three names in its own table,
// answered by that member:
//
//   class GameManager : public ComponentT<GameManager> {
//     static void DeclareMessages(MessageTable<GameManager>& t) {
//       DeclareGravity(t, &GameManager::gravity);
//       ...
//     }
//     Gravity gravity{...};
//   };
//
// and points gravity.director at itself, so that gravity can start
// "ArrangeGemRoutine" and the routines that end the settling by name.
template <class D>
void DeclareGravity(MessageTable<D>& t, Gravity D::*gravity) {
  t.Routine("DropGemRoutine", gravity, &Gravity::DropGemRoutine);
  t.Routine("ArrangeGemRoutine", gravity, &Gravity::ArrangeGemRoutine);
  t.On("EndMove", gravity, &Gravity::EndMove);
}

}  // namespace gf
