#include "platform/sprite_renderer.h"

#include "platform/draw_list.h"
#include "platform/object.h"

namespace gf {

void SpriteRenderer::Render(DrawList& out) const {
  if (!visible || picture.empty()) return;
  const Object& o = *gameObject();
  const Vec3 scale = o.lossyScale();
  DrawItem& item = out.Add();
  item.kind = DrawItem::Kind::Sprite;
  item.picture.assign(picture);
  item.position = o.position();
  // A negative size is how a flipped picture travels to the painter.
  item.size = {size.x * scale.x * (flipX ? -1.0f : 1.0f),
               size.y * scale.y * (flipY ? -1.0f : 1.0f)};
  item.rotation = o.rotation();
  item.color = color;
}

}  // namespace gf
