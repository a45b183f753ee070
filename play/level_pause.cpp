#include "play/level_pause.h"

#include <algorithm>
#include <string_view>

#include "platform/runtime.h"
#include "play/puzzle_input.h"

namespace gf {
namespace {

// What goes on while the level stands: the panels over it (their slides,
// buttons and blinks) and the touch sound they play.
constexpr std::string_view kKeepRunning[] = {"MenuObjectHolder", "HelpObjectHolder", "AudioTouch"};

bool KeptRunning(const Object& o) {
  return std::find(std::begin(kKeepRunning), std::end(kKeepRunning), o.name()) !=
         std::end(kKeepRunning);
}

}  // namespace

void HoldLevel(Runtime& rt, bool held) {
  for (const auto& root : rt.roots()) {
    if (KeptRunning(*root)) continue;
    if (root->name() != "GameDirector") {
      root->HoldTree(held);
      continue;
    }
    // The director's reader carries the clicks on the panels.
    for (const auto& c : root->components())
      if (!dynamic_cast<PuzzleInput*>(c.get())) held ? c->Hold() : c->Release();
    for (const auto& child : root->children()) child->HoldTree(held);
  }
}

}  // namespace gf
