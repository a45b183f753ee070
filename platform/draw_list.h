#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gf {

// One thing to draw, in world space. The backend sorts by z (smaller z is
// nearer, so larger z draws first) and keeps hierarchy order among equals.
struct DrawItem {
  enum class Kind : uint8_t { Sprite, Text, Particle };
  Kind kind = Kind::Sprite;
  std::string picture;  // Sprite/Particle: picture name looked up in art/
  std::string text;     // Text: the string (UTF-8)
  Vec3 position;        // world centre (Text: anchor point, see align)
  Vec2 size{1, 1};      // world units, negative flips (Text: y line height, x/y squeeze)
  float rotation = 0;   // degrees, counter-clockwise
  Color color;
  int align = 0;       // Text: -1 left, 0 centre, 1 right
  bool bold = false;   // Text
  // Text with a box (world units, x width, y height; 0 height: one line's
  // room): its lines are broken to the width when `wrap`, and the whole
  // shrinks until it fits, down to `shrinkFloor` times its line height.
  Vec2 box{0, 0};
  float shrinkFloor = 1;
  bool wrap = false;
  uint32_t order = 0;  // filled by DrawList::Add: hierarchy order
};

// Filled again every frame. A frame that draws what the last one drew
// allocates nothing: the list keeps its storage, and each item's strings
// keep theirs for the item drawn at the same place in the next frame.
class DrawList {
 public:
  void Clear();
  // A fresh item at the end of the list, to be filled in.
  DrawItem& Add();
  void Add(DrawItem item) {
    item.order = static_cast<uint32_t>(items_.size());
    items_.push_back(std::move(item));
  }
  const std::vector<DrawItem>& items() const { return items_; }
  // Back to front: larger z first, hierarchy order among equal z.
  void SortBackToFront();

 private:
  std::vector<DrawItem> items_;
  // The strings of the last frame's items, by hierarchy order.
  std::vector<DrawItem> spare_;
};

}  // namespace gf
