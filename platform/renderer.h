#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace gf {

// What sprites and texts share: a tint and a switch. Colour tweens drive the
// `color` of every renderer on their object.
class Renderer : public Component {
 public:
  Color color;
  bool visible = true;
};

}  // namespace gf
