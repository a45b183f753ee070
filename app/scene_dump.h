#pragma once

#include <nlohmann/json.hpp>

namespace gf {

class Runtime;
class Object;

// The loaded screen as the `dump` command prints it:
//   {"scene": screen name,
//    "objects": [{"name", "active", "pos": [x, y, z] (world),
//                 "sprite", "text", "color": [r, g, b, a] (where it has them),
//                 "children": [...]}, ...],
//    "director": public state of the "GameDirector" object's components by
//                field name, or null when the screen has none}
// Numbers are rounded (positions to 1/10000, colours to 1/1000) so that
// dumps compare cleanly as text.
nlohmann::json DumpScene(const Runtime& rt);
nlohmann::json DumpObject(const Object& obj);

}  // namespace gf
