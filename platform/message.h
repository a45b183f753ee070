#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math.h"

namespace gf {

class Object;

// The one argument a named message may carry.
using MsgArg = std::variant<std::monostate, int, float, bool, std::string, Vec3, Color, Object*>;

// Message and routine names are interned once; handlers are looked up by id.
struct MsgId {
  uint32_t value = 0;
  constexpr bool operator==(const MsgId&) const = default;
};

MsgId Intern(std::string_view name);
std::string_view NameOf(MsgId id);

// A message declared once with its argument type, so that a sender with the
// wrong type does not compile:
//   inline const Message<int> kSetHazard{"SetHazard"};
//   SendMessage(gem, kSetHazard, 2);
template <class T = void>
struct Message {
  explicit Message(std::string_view n) : name(n), id(Intern(n)) {}
  std::string_view name;
  MsgId id;
};

const char* ArgTypeName(const MsgArg& arg);

}  // namespace gf
