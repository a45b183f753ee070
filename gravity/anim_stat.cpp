/*
 * Maps turn and level states to their names for log lines.
 */
#include "gravity/anim_stat.h"

namespace gf {

std::string AnimStatName(ANIM_STAT stat) {
  switch (stat) {
    case ANIM_STAT::READY:
      return "READY";
    case ANIM_STAT::SWAPPING:
      return "SWAPPING";
    case ANIM_STAT::RESTORING:
      return "RESTORING";
    case ANIM_STAT::BURSTING:
      return "BURSTING";
    case ANIM_STAT::DROPPING:
      return "DROPPING";
    case ANIM_STAT::ARRANGING:
      return "ARRANGING";
    case ANIM_STAT::LVLMENU:
      return "LVLMENU";
    case ANIM_STAT::LVLREADY:
      return "LVLREADY";
    case ANIM_STAT::LVLSCENARIO:
      return "LVLSCENARIO";
    case ANIM_STAT::LVLSUCCESS:
      return "LVLSUCCESS";
    case ANIM_STAT::LVLFAIL:
      return "LVLFAIL";
  }
  // Reached only by a value outside the enumerators, such as a cast 42, which gives "42". Leaving
  // out a default lets compilers warn about an unhandled state.
  return std::to_string(static_cast<int>(stat));
}

}  // namespace gf
