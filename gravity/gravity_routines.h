#pragma once

#include "gravity/gravity.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace gf {

// The director's side of gravity. The runtime starts routines and delivers
// messages by name to member functions of the director's own class, so the
// director mixes this in to forward them to its Gravity:
//
//   class GameManager : public ComponentT<GameManager>,
//                       public GravityRoutines<GameManager> {
//     static void DeclareMessages(MessageTable<GameManager>& t) {
//       DeclareGravity(t);  // "DropGemRoutine", "ArrangeGemRoutine", "EndMove"
//       ...
//     }
//     Gravity gravity{...};   // the member these forward to
//   };
//
// and points gravity.director at itself, so that gravity can start
// "ArrangeGemRoutine" and the routines that end the settling by name.
template <class D>
class GravityRoutines {
 public:
  Routine DropGemRoutine() { return Self().gravity.DropGemRoutine(); }
  Routine ArrangeGemRoutine() { return Self().gravity.ArrangeGemRoutine(); }
  void EndMove(Object* gemObj) { Self().gravity.EndMove(gemObj); }

  static void DeclareGravity(MessageTable<D>& t) {
    using Make = Routine (D::*)();
    using Report = void (D::*)(Object*);
    t.Routine("DropGemRoutine", static_cast<Make>(&GravityRoutines::DropGemRoutine));
    t.Routine("ArrangeGemRoutine", static_cast<Make>(&GravityRoutines::ArrangeGemRoutine));
    t.On("EndMove", static_cast<Report>(&GravityRoutines::EndMove));
  }

 private:
  D& Self() { return static_cast<D&>(*this); }
};

}  // namespace gf
