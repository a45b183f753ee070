#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace gf {

class Runtime;

// Where `tap NAME` presses: the screen point (bottom-left origin) of the
// centre of the named object's collider. Nothing, with the reason in `why`,
// when there is no such object, it has no collider, or the collider cannot
// be hit (inactive object, disabled collider).
std::optional<Vec2> TapPoint(const Runtime& rt, std::string_view name, std::string* why);

}  // namespace gf
