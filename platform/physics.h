#pragma once

#include "platform/math.h"

namespace gf {

class Collider;
class Object;
class Runtime;

struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;
  Vec3 point;  // world: the ray's x and y at the collider's depth
  explicit operator bool() const { return collider != nullptr; }
};

// What the pointer readers use. The camera looks along +z, so a ray through
// a screen point meets colliders in order of their world z; the nearest is
// the one with the smallest z (among equals, the later one in the hierarchy,
// which is also drawn on top). Disabled colliders, colliders on inactive
// objects and colliders behind the camera are passed through.
namespace Physics {
RaycastHit Raycast(const Runtime& rt, Vec2 screenPoint);
// The same for a point already in world space.
RaycastHit OverlapPoint(const Runtime& rt, Vec2 worldPoint);
}  // namespace Physics

}  // namespace gf
