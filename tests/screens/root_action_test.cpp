/*
 * Checks how a panel slides in and out when it is sent a movement message. Each test puts a
 * RootAction on a panel, steps one frame, sends the message and steps whole frames of 1/30 s to
 * the moment of landing. The director on "GameDirector" records the reports, so a test sees both
 * where the panel ended and when that was announced.
 */
#include "screens/root_action.h"

#include <gtest/gtest.h>

#include "panel_test_director.h"

namespace gf {
namespace {

using panels_test::Frames;
using panels_test::RecordingDirector;
using panels_test::StepFor;
using panels_test::StepFrames;

// One row of the table: the message to send, the local positions it starts from and must land on,
// its duration and easing, and the report expected at the end.
struct Movement {
  const char* message;
  Vec3 from;
  Vec3 to;
  double seconds;
  bool backIn;  // else ease-out back
  const char* report;
};

class RootActionMoves : public testing::TestWithParam<Movement> {};

// Each movement lands on its target exactly when its time is up, not a frame
// sooner, and then reports to the director with the panel. Ease-in back
// first draws back away from the target; ease-out back leaps towards it.
TEST_P(RootActionMoves, LandsOnTimeAndReportsWithThePanel) {
  const Movement& m = GetParam();
  Runtime rt;
  RecordingDirector* director = panels_test::MakeDirector(rt);
  Object* panel = rt.CreateObject("ResultObject");
  panel->localPosition = m.from;
  panel->AddComponent<RootAction>();
  rt.Step();

  SendMessage(panel, m.message);
  const float start = Distance(panel->localPosition, m.to);
  rt.Step();
  const float first = Distance(panel->localPosition, m.to);
  // Ease-in back must be further from the target after one frame than at the start. Ease-out back
  // must have covered more than an even share: for 0.1 s, which is 3 frames, more than a third of
  // the way.
  if (m.backIn)
    EXPECT_GT(first, start);
  else
    EXPECT_LT(first, start * (1 - 1.0f / static_cast<float>(Frames(m.seconds))));
  // One frame has been stepped and one is kept for the landing: 30 - 2 = 28 here for a second, 3 -
  // 2 = 1 for 0.1 s.
  StepFrames(rt, Frames(m.seconds) - 2);
  EXPECT_TRUE(director->heard.empty()) << "reported early";
  EXPECT_NE(panel->localPosition, m.to);
  rt.Step();
  // Compared exactly, z included, so the last frame must set the target itself and not a rounded
  // value near it.
  EXPECT_EQ(panel->localPosition, m.to);
  ASSERT_EQ(director->heard.size(), 1u);
  EXPECT_EQ(director->heard[0].message, m.report);
  EXPECT_EQ(director->heard[0].obj, panel);
}

// The message also names the test case, so a message can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Table, RootActionMoves,
    testing::Values(Movement{"SwipeLeft", {0, 0, -1}, {-15, 0, -1}, 1, true, "OnSwipePos"},
                    Movement{"SwipeRight", {0, 0, -1}, {15, 0, -1}, 1, true, "OnSwipePos"},
                    Movement{"SwipeTop", {0, 0, -1}, {0, 15, -1}, 1, true, "OnSwipePos"},
                    Movement{"SwipeDown", {0, 0, -1}, {0, -15, -1}, 1, true, "OnSwipePos"},
                    Movement{"WarpLeft", {0, 0, -1}, {-15, 0, -1}, 0.1, true, "OnSwipePos"},
                    Movement{"WarpTop", {0, 0, -1}, {0, 15, -1}, 0.1, true, "OnSwipePos"},
                    Movement{"WarpRestore", {-15, 15, -1}, {0, 0, -1}, 0.1, false, "OnRestorePos"},
                    Movement{"RestorePos", {-15, 0, -1}, {0, 0, -1}, 1, true, "OnRestorePos"}),
    [](const auto& info) { return std::string(info.param.message); });

TEST(RootAction, AMovementOfOneAxisKeepsTheOtherAxisTargetSetBefore) {
  // At 0.5 s the first swipe is still under way when the second takes over, and x must reach -15
  // all the same.
  for (const double gap : {1.0, 0.5}) {  // after the first has landed, and half-way
    SCOPED_TRACE(gap);
    Runtime rt;
    panels_test::MakeDirector(rt);
    Object* panel = rt.CreateObject("MenuObject");
    panel->AddComponent<RootAction>();
    rt.Step();
    SendMessage(panel, "SwipeLeft");
    StepFor(rt, gap);
    SendMessage(panel, "SwipeTop");
    StepFor(rt, 1);
    EXPECT_EQ(panel->localPosition, (Vec3{-15, 15, 0}));
  }
}

TEST(RootAction, MovesInItsParentsFrame) {
  Runtime rt;
  Object* root = rt.CreateObject("RootObject");
  root->localPosition = {3.5f, 6.5f, 0};
  Object* panel = rt.CreateObject("HelpObject", root);
  panel->AddComponent<RootAction>();
  rt.Step();
  SendMessage(panel, "WarpLeft");
  StepFor(rt, 0.1);
  // The target is local to the parent: 3.5 - 15 = -11.5 across, with the parent's height
  // unchanged.
  EXPECT_EQ(panel->position(), (Vec3{-11.5f, 6.5f, 0}));
  SendMessage(panel, "WarpRestore");
  StepFor(rt, 0.1);
  EXPECT_EQ(panel->position(), (Vec3{3.5f, 6.5f, 0})) << "shown on its parent's centre";
}

// A director without a single message handler.
class Deaf : public ComponentT<Deaf> {};

TEST(RootAction, ReportsNobodyAnswersAreNotCountedAsDropped) {
  // The title director answers neither report; the game director not
  // "OnSwipePos". A typo counter must not fill up with them.
  Runtime rt;
  rt.CreateObject("GameDirector")->AddComponent<Deaf>();
  Object* panel = rt.CreateObject("CreditObject");
  panel->AddComponent<RootAction>();
  rt.Step();
  const uint64_t dropped = rt.stats.droppedMessages;
  SendMessage(panel, "WarpLeft");
  // Twice the 0.1 s a warp takes, so the report has been sent by the time the counter is read.
  StepFor(rt, 0.2);
  SendMessage(panel, "WarpRestore");
  StepFor(rt, 0.2);
  EXPECT_EQ(panel->localPosition, (Vec3{0, 0, 0}));
  EXPECT_EQ(rt.stats.droppedMessages, dropped);
}

}  // namespace
}  // namespace gf
