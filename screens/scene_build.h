#pragma once

#include <string>

#include "platform/math.h"
#include "platform/text_renderer.h"

namespace gf {

class Object;
class Runtime;
class SpriteRenderer;

// The few steps every screen builder repeats: an object at a local place, a
// picture on it, a line of text on it.
namespace scene_build {

Object* Make(Runtime& rt, std::string name, Vec3 at, Object* parent = nullptr);
SpriteRenderer* Sprite(Object* o, std::string picture, Vec2 size, Color color = {});
TextRenderer* Text(Object* o, std::string text, float lineHeight, Color color, bool bold = false,
                   TextAlign align = TextAlign::Center);

}  // namespace scene_build
}  // namespace gf
