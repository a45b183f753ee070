#include "effects/oneshot_effect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw_list.h"
#include "platform/particle_emitter.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// The level end's fireworks, as the screen draws them a frame after each is
// made: a full shell of large sparks in the shell's own strong colour
// (white-hot sparks on the dark panel read as a faint glitter, not a party).
TEST(Fireworks, EachShellBurstsLargeAndInItsOwnColour) {
  struct Case {
    const char* look;
    int channel;  // 0 red, 1 green, 2 blue: the one that leads
  };
  for (const Case c : {Case{"FireworksRed", 0}, Case{"FireworksGreen", 1}, Case{"FireworksBlue", 2}}) {
    SCOPED_TRACE(c.look);
    Runtime rt;
    RegisterOneShotTemplates(rt);
    Object* shell = rt.Instantiate(c.look, {0, 0, -5});
    ASSERT_NE(shell, nullptr);
    rt.Step();
    const int room = shell->GetComponent<ParticleEmitter>()->maxParticles;
    DrawList list;
    rt.CollectDraws(list);
    const auto& draws = list.items();
    EXPECT_GE(static_cast<int>(draws.size()), room * 7 / 8) << "a thin shell";
    EXPECT_LE(static_cast<int>(draws.size()), room);
    for (const DrawItem& d : draws) {
      const float rgb[3] = {d.color.r, d.color.g, d.color.b};
      const float hi = *std::max_element(rgb, rgb + 3);
      const float lo = *std::min_element(rgb, rgb + 3);
      ASSERT_GE(hi - lo, 0.5f) << "washed out towards white";
      ASSERT_EQ(std::max_element(rgb, rgb + 3) - rgb, c.channel) << "not the shell's colour";
      ASSERT_GE(d.size.x, 0.5f) << "a spark smaller than half a gem";
      ASSERT_GT(d.color.a, 0.8f) << "faint at birth";
    }
  }
}

}  // namespace
}  // namespace gf
