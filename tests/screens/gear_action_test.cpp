/*
 * Steps gears through their rounds and compares the rotation with steady motion at chosen times.
 * By default a round covers half a turn in 3 s and then starts again from 0; the object's name
 * decides the direction.
 */
#include "screens/gear_action.h"

#include <gtest/gtest.h>

#include "decor_test_util.h"

namespace gf {
namespace {

using decor_test::Frames;
using decor_test::StepFrames;

TEST(GearAction, Gear1TurnsTheOtherWayAndEveryRoundStartsOver) {
  struct Case {
    const char* name;
    float towards;
  };
  for (const Case c : {Case{"Gear1", -180}, Case{"Gear2", 180}, Case{"Gear", 180}}) {
    Runtime rt;
    Object* gear = rt.CreateObject(c.name);
    gear->AddComponent<GearAction>();
    rt.Step();  // started before the first frame
    StepFrames(rt, Frames(1.5));
    EXPECT_NEAR(gear->localRotation, c.towards / 2, 1e-3) << c.name;
    StepFrames(rt, Frames(1.5));
    // The landing step of a round and the start of the next coincide.
    EXPECT_NEAR(std::fabs(gear->localRotation), 0, 1e-3) << c.name;
    StepFrames(rt, Frames(0.6));
    // This is 0.6 s into the second round: 0.6 / 3 = 0.2 of 180, so 36 degrees, or -36 for Gear1.
    EXPECT_NEAR(gear->localRotation, c.towards * 0.2f, 1e-3) << c.name;
  }
}

TEST(GearAction, SettingsGivenByTheLayoutAreTheOnesItTurnsWith) {
  Runtime rt;
  auto* gear = rt.CreateObject("Gear2")->AddComponent<GearAction>();
  // Set before the first step, so the gear starts with these values.
  gear->maxPos = 90;
  gear->roundTime = 1;
  rt.Step();
  StepFrames(rt, Frames(0.5));
  EXPECT_NEAR(gear->gameObject()->localRotation, 45, 1e-3);
}

}  // namespace
}  // namespace gf
