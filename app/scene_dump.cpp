/*
 * Builds a JSON picture of the loaded screen for comparing as text. DumpScene walks the root
 * objects, DumpObject calls itself for the children, and the components of the "GameDirector"
 * object add their own state to one shared object.
 */
#include "app/scene_dump.h"

#include <cmath>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

// Dividing by a power of ten (not multiplying by its inverse) lands on the
// double that prints short.
double Round(float v, double perUnit) {
  // For 0.1f and 1e4: 1000.00001 rounds to 1000, and 1000 / 1e4 prints as 0.1.
  return std::round(static_cast<double>(v) * perUnit) / perUnit;
}

nlohmann::json ColorJson(const Color& c) {
  return {Round(c.r, 1e3), Round(c.g, 1e3), Round(c.b, 1e3), Round(c.a, 1e3)};
}

}  // namespace

nlohmann::json DumpObject(const Object& obj) {
  nlohmann::json j;
  j["name"] = obj.name();
  j["active"] = obj.activeSelf();
  const Vec3 p = obj.position();
  j["pos"] = {Round(p.x, 1e4), Round(p.y, 1e4), Round(p.z, 1e4)};
  const auto* sprite = obj.GetComponent<SpriteRenderer>();
  const auto* text = obj.GetComponent<TextRenderer>();
  if (sprite) j["sprite"] = sprite->picture;
  if (text) j["text"] = text->text;
  // An object with both components reports the sprite's colour.
  if (sprite || text) j["color"] = ColorJson(sprite ? sprite->color : text->color);
  // Starts as an array so that a childless object gives [] and not null.
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : obj.children()) children.push_back(DumpObject(*child));
  j["children"] = std::move(children);
  return j;
}

nlohmann::json DumpScene(const Runtime& rt) {
  nlohmann::json j;
  j["scene"] = rt.screenName();
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& root : rt.roots()) objects.push_back(DumpObject(*root));
  j["objects"] = std::move(objects);
  nlohmann::json director;  // null without a director
  if (const Object* d = rt.Find("GameDirector")) {
    // Made an object first, so a director that adds nothing is {} rather than null.
    director = nlohmann::json::object();
    for (const auto& c : d->components()) c->DumpState(director);
  }
  j["director"] = std::move(director);
  return j;
}

}  // namespace gf
