/*
 * Copies the object's world position to the runtime's camera.
 */
#include "screens/map_camera.h"

#include "platform/runtime.h"

namespace gf {

void MapCameraAction::Sync() {
  runtime().camera.position = gameObject()->position();
}

}  // namespace gf
