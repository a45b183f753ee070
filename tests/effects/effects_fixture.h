#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "board/board_types.h"
#include "effects/effect_pools.h"
#include "effects/effect_templates.h"
#include "platform/runtime.h"

namespace gf::testing {

// A game screen reduced to what the effects need: the director's object with
// the pools, and the effect templates.
class EffectsFixture : public ::testing::Test {
 protected:
  EffectsFixture() {
    director = rt.CreateObject("GameDirector");
    pools = director->AddComponent<EffectPools>();
    RegisterEffectTemplates(rt);
  }

  // Steps until pred holds, at most maxSeconds; the seconds it took, or -1.
  template <class Pred>
  double StepUntil(Pred pred, double maxSeconds = 10) {
    const double start = rt.clock.time;
    while (rt.clock.time - start < maxSeconds) {
      rt.Step();
      if (pred()) return rt.clock.time - start;
    }
    return -1;
  }
  void StepFor(double seconds) {
    const double end = rt.clock.time + seconds - 1e-6;
    while (rt.clock.time < end) rt.Step();
  }
  static int Count(const std::deque<Object*>& pool, const Object* o) {
    int n = 0;
    for (const Object* p : pool) n += p == o;
    return n;
  }

  static constexpr double kFrame = 1.0 / 30;

  Runtime rt;
  Object* director = nullptr;
  EffectPools* pools = nullptr;
};

}  // namespace gf::testing
