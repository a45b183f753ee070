/*
 * Looks up a direct child by name, with a null parent giving a null result.
 */
#include "board/ut.h"

#include "platform/object.h"

namespace gf {

Object* UT::GetChild(const Object* go, std::string_view pName) {
  return go ? go->GetChild(pName) : nullptr;
}

}  // namespace gf
