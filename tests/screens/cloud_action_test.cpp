#include "screens/cloud_action.h"

#include <gtest/gtest.h>

#include "board/ut.h"
#include "decor_test_util.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

using decor_test::Frames;
using decor_test::StepFrames;

class EdgeCloud : public ::testing::Test {
 protected:
  EdgeCloud() {
    Object* o = rt.CreateObject("CloudLeft");
    sprite = o->AddComponent<SpriteRenderer>();
    sprite->picture = "Cloud";
    cloud = o->AddComponent<CloudAction>();
    o->SetPosition({-6, 4, 0});  // laid out after the components, as a scene does
    rt.Step();
    cloud->viewPos = {-0.3f, 4, -3};
  }
  Vec3 Position() const { return cloud->gameObject()->position(); }

  Runtime rt;
  SpriteRenderer* sprite = nullptr;
  CloudAction* cloud = nullptr;
};

// With a combo time of 4 s the green step takes 1.5 s; yellow 1.5 s and red
// 1 s follow.
TEST_F(EdgeCloud, ShowsAtItsViewPlaceAndRunsWhiteGreenYellowRed) {
  SendMessage(cloud->gameObject(), "MoveViewPos", 4.0f);
  EXPECT_EQ(Position(), cloud->viewPos);
  EXPECT_EQ(sprite->color, UT::clWhite);
  StepFrames(rt, Frames(1.5));
  EXPECT_EQ(sprite->color, UT::clGreen);
  StepFrames(rt, Frames(1.5));
  EXPECT_EQ(sprite->color, UT::clYellow);
  StepFrames(rt, Frames(0.5));
  EXPECT_GT(sprite->color.g, 0);  // on the way to red
  StepFrames(rt, Frames(0.5));
  EXPECT_EQ(sprite->color, UT::clRed);
}

// The default combo time of 1.7 s is shorter than the yellow and red steps:
// the green one is skipped, not run with a negative length.
TEST_F(EdgeCloud, ShortComboTimeSkipsTheGreenStep) {
  cloud->MoveViewPos(1.7f);
  rt.Step();
  EXPECT_EQ(sprite->color, UT::clGreen);
  StepFrames(rt, Frames(1.5));
  EXPECT_EQ(sprite->color, UT::clYellow);
}

TEST_F(EdgeCloud, RestorePosHidesItWhereTheSceneHadIt) {
  cloud->MoveViewPos(1.7f);
  StepFrames(rt, 10);
  SendMessage(cloud->gameObject(), "RestorePos");
  EXPECT_EQ(Position(), (Vec3{-6, 4, 0}));
  const Color hidden = sprite->color;
  StepFrames(rt, Frames(3));
  EXPECT_EQ(sprite->color, hidden);
  // Shown again, the sequence starts over from white.
  cloud->MoveViewPos(4.0f);
  EXPECT_EQ(sprite->color, UT::clWhite);
  EXPECT_EQ(Position(), cloud->viewPos);
}

}  // namespace
}  // namespace gf
