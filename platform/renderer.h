#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace gf {

// What sprites and texts share: a tint and a switch. Colour tweens drive the
// `color` of every renderer on their object.
class Renderer : public Component {
 public:
  Renderer() { isRenderer_ = true; }
  Color color;
  bool visible = true;
};

inline Renderer* AsRenderer(Component* c) {
  return c && c->IsRenderer() ? static_cast<Renderer*>(c) : nullptr;
}
inline const Renderer* AsRenderer(const Component* c) {
  return c && c->IsRenderer() ? static_cast<const Renderer*>(c) : nullptr;
}

}  // namespace gf
