/*
 * Turns a text component into draw items and gives other code a way to ask how many lines a text
 * will take. Text with a box goes out as one item for the painter to break and size; without one,
 * Render splits it at newlines and places each line itself. Line counts come from a measure
 * function kept in one shared slot, which its owner installs and clears.
 */
#include "platform/text_renderer.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "platform/draw_list.h"
#include "platform/object.h"

namespace gf {

void TextRenderer::Render(DrawList& out) const {
  if (!visible || text.empty()) return;
  const Object& o = *gameObject();
  const Vec3 scale = o.lossyScale();
  const Vec3 origin = o.position();
  const float rotation = o.rotation();
  const float line = lineHeight * scale.y;
  // Line steps run down the text's own y axis, so turned text stays together.
  const float r = rotation * std::numbers::pi_v<float> / 180.0f;
  // At rotation 0 this is (0, -line), straight down; at 90 degrees it is about (line, 0), so
  // further lines go to the right.
  const Vec2 down{std::sin(r) * line, -std::cos(r) * line};

  if (box.x > 0) {
    // One item: the painter breaks and sizes it to the box.
    DrawItem& item = out.Add();
    item.kind = DrawItem::Kind::Text;
    item.text.assign(text);
    item.position = origin;
    item.size = {lineHeight * scale.x, line};
    item.rotation = rotation;
    item.color = color;
    item.align = static_cast<int>(align);
    item.bold = bold;
    item.box = {box.x * scale.x, box.y * scale.y};
    item.shrinkFloor = kShrinkFloor;
    item.wrap = wrap;
    return;
  }

  // Empty lines add no item but still advance `i`: "a\n\nb" draws "b" two steps below "a".
  std::string_view rest = text;
  for (int i = 0;; ++i) {
    const size_t cut = rest.find('\n');
    const std::string_view piece = rest.substr(0, cut);
    if (!piece.empty()) {
      DrawItem& item = out.Add();
      item.kind = DrawItem::Kind::Text;
      item.text.assign(piece);
      item.position = {origin.x + down.x * static_cast<float>(i),
                       origin.y + down.y * static_cast<float>(i), origin.z};
      item.size = {lineHeight * scale.x, line};
      item.rotation = rotation;
      item.color = color;
      item.align = static_cast<int>(align);
      item.bold = bold;
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
}

namespace {
struct Measure {
  const void* owner = nullptr;
  TextLineMeasure lines;
};
Measure& Installed() {
  static Measure m;
  return m;
}
}  // namespace

void SetTextLineMeasure(const void* owner, TextLineMeasure measure) {
  Installed() = {owner, std::move(measure)};
}

// A former owner's late call does nothing: if A installs, then B, A's clear leaves B's measure in
// place.
void ClearTextLineMeasure(const void* owner) {
  if (Installed().owner == owner) Installed() = {};
}

// 0 means no answer, also for sizes below one pixel, so callers must not take it for a line count.
int TextLines(std::string_view text, int linePixels, bool bold, int widthPixels) {
  const Measure& m = Installed();
  if (!m.lines || linePixels < 1 || widthPixels < 1) return 0;
  return m.lines(text, linePixels, bold, widthPixels);
}

// A null `o`, or one without a TextRenderer, passes through unchanged.
Object* FitText(Object* o, Vec2 box, bool wrap) {
  if (auto* t = o ? o->GetComponent<TextRenderer>() : nullptr) {
    t->box = box;
    t->wrap = wrap;
  }
  return o;
}

}  // namespace gf
