#pragma once

#include "platform/component.h"

namespace gf {

class Tweener;

// A decoration gear that turns for as long as it exists; "Gear1" turns the
// other way so that two gears mesh.
class GearAction : public ComponentT<GearAction> {
 public:
  float maxPos = 180;   // degrees per round
  float roundTime = 3;  // seconds per round

  void Start() override;
  const char* TypeName() const override { return "GearAction"; }

  Tweener* tween = nullptr;
};

}  // namespace gf
