#pragma once

#include <functional>
#include <string>
#include <string_view>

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

// How many lines the fonts break `text` into when set `linePixels` high in a
// box `widthPixels` wide, for a box that grows with its text. Whatever makes
// pictures (the window, a shot) installs its fonts' measure, with an owner to
// take it away again; where none is (headless, no picture made), TextLines
// answers 0 and the caller sizes the box by its own estimate, without fonts.
using TextLineMeasure =
    std::function<int(std::string_view text, int linePixels, bool bold, int widthPixels)>;
void SetTextLineMeasure(const void* owner, TextLineMeasure measure);
void ClearTextLineMeasure(const void* owner);
int TextLines(std::string_view text, int linePixels, bool bold, int widthPixels);

}  // namespace gf
