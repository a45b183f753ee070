#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/renderer.h"

namespace gf {

enum class TextAlign { Left = -1, Center = 0, Right = 1 };

// Text anchored at its object: the first line's middle height sits on the
// object's position; further lines ("\n") go down by one line height each.
//
// A text given a box stays inside it whatever its language: the box is `box.x`
// wide (from the anchor to the right, round it or to its left, as aligned)
// and reaches `box.y` down from the first line's top (0: one line). With
// `wrap` the lines are broken to the width; a text that is still too large
// is set smaller, down to kShrinkFloor of its line height.
class TextRenderer : public ComponentT<TextRenderer, Renderer> {
 public:
  static constexpr float kShrinkFloor = 0.6f;

  std::string text;
  float lineHeight = 0.5f;  // world units at unit scale
  TextAlign align = TextAlign::Center;
  bool bold = false;
  Vec2 box{0, 0};  // world units at unit scale; 0 wide: no box
  bool wrap = false;

  void Render(DrawList& out) const override;
  const char* TypeName() const override { return "TextRenderer"; }
};

// Gives the text on `o` its box (see TextRenderer); returns `o`.
Object* FitText(Object* o, Vec2 box, bool wrap = false);

}  // namespace gf
