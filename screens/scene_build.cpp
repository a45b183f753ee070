/*
 * Small helpers that create an object or add a picture or text component to one, then return the
 * raw pointer so the caller can go on setting fields.
 */
#include "screens/scene_build.h"

#include <utility>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf::scene_build {

Object* Make(Runtime& rt, std::string name, Vec3 at, Object* parent) {
  Object* o = rt.CreateObject(std::move(name), parent);
  o->localPosition = at;
  return o;
}

SpriteRenderer* Sprite(Object* o, std::string picture, Vec2 size, Color color) {
  // Each call adds a component; it does not restyle one already there.
  auto* s = o->AddComponent<SpriteRenderer>();
  s->picture = std::move(picture);
  s->size = size;
  s->color = color;
  return s;
}

TextRenderer* Text(Object* o, std::string text, float lineHeight, Color color, bool bold,
                   TextAlign align) {
  auto* t = o->AddComponent<TextRenderer>();
  t->text = std::move(text);
  t->lineHeight = lineHeight;
  t->color = color;
  t->bold = bold;
  t->align = align;
  return t;
}

}  // namespace gf::scene_build
