/*
 * Looks up an object by name, makes sure its collider can be hit, and takes the middle of the
 * collider's world bounds through the camera to the screen.
 */
#include "app/tap_point.h"

#include "platform/collider.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gf {

std::optional<Vec2> TapPoint(const Runtime& rt, std::string_view name, std::string* why) {
  // Every failure leaves through here, and `why` may be null.
  auto fail = [&](std::string reason) -> std::optional<Vec2> {
    if (why) *why = "tap " + std::string(name) + ": " + std::move(reason);
    return std::nullopt;
  };
  const Object* obj = rt.Find(name);
  if (!obj) return fail("no such object in \"" + rt.screenName() + "\"");
  const Collider* collider = obj->GetComponent<Collider>();
  if (!collider) return fail("the object has no collider");
  if (!collider->IsActive())
    return fail("its collider cannot be hit (object inactive or collider disabled)");
  const Bounds b = collider->WorldBounds();
  const Vec2 centre{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f};
  return rt.camera.WorldToScreenPoint(Vec3(centre, 0));
}

}  // namespace gf
