#include "screens/blink_action.h"

#include <gtest/gtest.h>

#include "decor_test_util.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

using decor_test::Frames;
using decor_test::StepFrames;

TEST(BlinkAction, PulsesBetweenFaintAndAlmostSolidForEver) {
  Runtime rt;
  Object* o = rt.CreateObject("Glow");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  sprite->color = {0.5f, 0.6f, 0.7f, 1};
  o->AddComponent<BlinkAction>();
  rt.Step();
  for (int round = 0; round < 3; ++round) {
    StepFrames(rt, Frames(0.6));
    EXPECT_FLOAT_EQ(sprite->color.a, 0.3f) << "round " << round;
    StepFrames(rt, Frames(0.3));
    // Out of the faint end fast (ease-out), so past halfway at half time.
    EXPECT_GT(sprite->color.a, 0.6f) << "round " << round;
    StepFrames(rt, Frames(0.3));
    EXPECT_FLOAT_EQ(sprite->color.a, 0.9f) << "round " << round;
  }
  // Only the opacity pulses.
  EXPECT_FLOAT_EQ(sprite->color.r, 0.5f);
  EXPECT_FLOAT_EQ(sprite->color.b, 0.7f);
}

}  // namespace
}  // namespace gf
