#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/renderer.h"

namespace gf {

enum class TextAlign { Left = -1, Center = 0, Right = 1 };

// Text anchored at its object: the first line's middle height sits on the
// object's position; further lines ("\n") go down by one line height each.
class TextRenderer : public ComponentT<TextRenderer, Renderer> {
 public:
  std::string text;
  float lineHeight = 0.5f;  // world units at unit scale
  TextAlign align = TextAlign::Center;
  bool bold = false;

  void Render(DrawList& out) const override;
  const char* TypeName() const override { return "TextRenderer"; }
};

}  // namespace gf
