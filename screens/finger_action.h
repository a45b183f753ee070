#pragma once

#include <deque>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace gf {

class Runtime;
class Tweener;

// The tutorial's pointing finger (template "Finger"). It is told board
// indices and stands half a cell below the cell's centre, in front of the
// board, so the gem it points at stays in view. Slides queue up and play
// one after the other; a press shows a marker on the cell itself.
class FingerAction : public ComponentT<FingerAction> {
 public:
  static void DeclareMessages(MessageTable<FingerAction>& t);

  static constexpr float kDepth = -4;
  static constexpr float kBelowCentre = 0.5f;
  static constexpr float kMoveSeconds = 0.6f;

  ObjectRef touchPointer;  // the press marker while pressed
  Tweener* tweenMain = nullptr;
  std::deque<Vec3> mMoves;  // targets still to slide to, oldest first

  void Awake() override;
  void Start() override;

  // Where the finger stands for board index pos (x and y of pos).
  static Vec3 GetPos(Vec3 pos);
  // Jumps to the cell in the next frame (the tween plays once by itself).
  void Appear(Vec3 pos);
  void MoveFinger(Vec3 pos);
  void AppendMove(Vec3 toPos);
  void PlayMove(Vec3 toPos);
  void OnPlayMove();
  void ActiveFinger(bool toggle);

  const char* TypeName() const override { return "FingerAction"; }
  void DumpState(nlohmann::json& out) const override;
};

// The template "Finger": the finger picture, whose fingertip is the
// object's position, and its actor.
Object* MakeFingerObject(Runtime& rt);
void RegisterFingerTemplate(Runtime& rt);

}  // namespace gf
