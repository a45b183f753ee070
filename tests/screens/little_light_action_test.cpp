/*
 * Runs two little lights started at different times and checks that each keeps its own place in
 * the eight-picture loop while the pictures are loaded just once for both. FrameOf reads the place
 * from the picture's name, and the loop compares the two lights after each step.
 */
#include "screens/little_light_action.h"

#include <gtest/gtest.h>

#include <string>

#include "decor_test_util.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

int FrameOf(const SpriteRenderer& s) {
  const std::string prefix = "little_light_";
  // A picture without the prefix, an empty one included, gives -1 instead of making stoi throw.
  if (s.picture.rfind(prefix, 0) != 0) return -1;
  return std::stoi(s.picture.substr(prefix.size()));
}

TEST(LittleLight, TwoLightsShareOneCacheAndDanceEachInItsOwnTime) {
  Runtime rt;
  auto make = [&](const char* name) {
    Object* o = rt.CreateObject(name);
    auto* s = o->AddComponent<SpriteRenderer>();
    o->AddComponent<LittleLightAction>();
    return s;
  };
  SpriteRenderer* first = make("LittleLight1");
  rt.Step();
  EXPECT_EQ(first->picture, "little_light_00000");
  decor_test::StepFrames(rt, 7);  // 0.24 s on: frame 4
  SpriteRenderer* second = make("LittleLight2");
  rt.Step();
  EXPECT_EQ(FrameOf(*second), 0);
  EXPECT_EQ(FrameOf(*first), 4);

  // Eight frames of 0.06 s: a round takes 0.48 s. The second started 0.3 s
  // later, 4.44 pictures behind, and stays so.
  int changes = 0;
  int last = FrameOf(*first);
  for (int f = 0; f < decor_test::Frames(4.8); ++f) {
    rt.Step();
    const int now = FrameOf(*first);
    if (now != last) ++changes;
    last = now;
    // Adding 8 keeps the difference positive when the first light has wrapped: 1 against 5 gives
    // (1 - 5 + 8) % 8 = 4.
    const int lead = (FrameOf(*first) - FrameOf(*second) + 8) % 8;
    EXPECT_TRUE(lead == 4 || lead == 5) << "frame " << rt.clock.frame << " lead " << lead;
  }
  // 4.8 s / 0.06 s = 80; a frame is shorter than a picture, so no change is skipped.
  EXPECT_EQ(changes, 80);
  EXPECT_EQ(LittleLightAction::Frames().loads(), 8);
}

}  // namespace
}  // namespace gf
