/*
 * Numbers each distinct name in order of first use and turns a number back into its name, so ids
 * depend on what was interned earlier in the run.
 */
#include "platform/message.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace gf {
namespace {

struct InternTable {
  std::unordered_map<std::string_view, uint32_t> ids;
  std::deque<std::string> names;  // deque: views into it stay valid
};

// Built on first use, so a Message constant set up before main can already intern its name.
InternTable& Table() {
  static InternTable table;
  return table;
}

}  // namespace

MsgId Intern(std::string_view name) {
  auto& t = Table();
  if (auto it = t.ids.find(name); it != t.ids.end()) return MsgId{it->second};
  const auto id = static_cast<uint32_t>(t.names.size());
  const std::string& stored = t.names.emplace_back(name);
  t.ids.emplace(stored, id);
  return MsgId{id};
}

std::string_view NameOf(MsgId id) {
  auto& t = Table();
  // An id never handed out gives an empty view.
  return id.value < t.names.size() ? std::string_view(t.names[id.value]) : std::string_view{};
}

const char* ArgTypeName(const MsgArg& arg) {
  static constexpr const char* kNames[] = {"none",   "int",  "float", "bool",
                                           "string", "Vec3", "Color", "Object"};
  return kNames[arg.index()];
}

}  // namespace gf
