#pragma once

#include "matching/rules_model.h"
#include "platform/object.h"
#include "support/fake_gem.h"

namespace gf::test {

// The rules without a screen, with the stand-in gem actor: what the rule
// tests draw boards into (Load) and play swaps and passes on.
struct RulesWorld : RulesModel {
  explicit RulesWorld(bool infiniteMode = false)
      : RulesModel(infiniteMode, [](Object* gem) { gem->AddComponent<FakeGem>(); }) {}
};

}  // namespace gf::test
