#pragma once

#include "platform/component.h"

namespace gf {

// The map's main camera as a scene object. The runtime's camera is a plain
// value, so whatever moves this object (the "CamObj" holder it hangs from)
// only shows once its world position is copied there; that happens after
// the frame's tweens, so the picture and the next frame's rays agree.
class MapCameraAction : public ComponentT<MapCameraAction> {
 public:
  void Awake() override { Sync(); }
  void LateUpdate() override { Sync(); }
  void Sync();

  const char* TypeName() const override { return "MapCameraAction"; }
};

}  // namespace gf
