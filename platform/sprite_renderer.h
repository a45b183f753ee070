#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/renderer.h"

namespace gf {

// A picture centred on its object, looked up by name from art/ when drawn.
class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
 public:
  std::string picture;  // empty: draws nothing
  Vec2 size{1, 1};      // world units at unit scale
  bool flipX = false;
  bool flipY = false;

  void Render(DrawList& out) const override;
  const char* TypeName() const override { return "SpriteRenderer"; }
};

}  // namespace gf
