/*
 * Steps a tutorial finger through its messages: appear, slide, press and lift. Slides join a queue
 * and play one at a time, and a press hangs a marker on the finger that travels with it. Time is
 * counted in frames of 1/30 s, so a slide of 0.6 s takes 18 of them.
 */
#include "screens/finger_action.h"

#include <gtest/gtest.h>

#include "decor_test_util.h"
#include "levels/tutorial_host.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

using decor_test::Frames;
using decor_test::StepFrames;

// A finger made from its template at the director's parking place.
struct FingerWorld {
  FingerWorld() {
    // Instantiate finds the template by name, so it has to be registered first.
    RegisterFingerTemplate(rt);
    finger = rt.Instantiate(kFingerTemplate, {-10, -1, 0});
    actor = finger->GetComponent<FingerAction>();
  }
  Runtime rt;
  Object* finger;
  FingerAction* actor;
};

TEST(FingerAction, AppearsOnTheNextFrameHalfACellBelowTheCellInFrontOfTheBoard) {
  FingerWorld w;
  SendMessage(w.finger, kAppear, Vec3{2, 2, 0});
  EXPECT_EQ(w.finger->position(), (Vec3{-10, -1, 0})) << "jumps in the next frame, not at once";
  w.rt.Step();
  // Cell (2, 2) becomes x = 2 + 1 and y = 2 + 1 - 0.5.
  EXPECT_EQ(w.finger->position(), (Vec3{3, 2.5f, -4}));
  EXPECT_EQ(FingerAction::GetPos({5, 2, 0}), (Vec3{6, 2.5f, -4}));
}

TEST(FingerAction, SlidesQueueAndPlayOneAfterTheOtherInSixTenthsOfASecondEach) {
  FingerWorld w;
  SendMessage(w.finger, kAppear, Vec3{2, 2, 0});
  w.rt.Step();
  SendMessage(w.finger, kMoveFinger, Vec3{5, 2, 0});
  SendMessage(w.finger, kMoveFinger, Vec3{5, 4, 0});
  EXPECT_EQ(w.actor->mMoves.size(), 2u);

  StepFrames(w.rt, Frames(0.3));
  // After 9 of 18 frames x is halfway from 3 to 6.
  EXPECT_NEAR(w.finger->position().x, 4.5f, 0.01f) << "linear: half way after half the time";
  StepFrames(w.rt, Frames(0.3));
  EXPECT_EQ(w.finger->position(), (Vec3{6, 2.5f, -4}));
  EXPECT_EQ(w.actor->mMoves.size(), 1u);
  StepFrames(w.rt, Frames(0.6));
  EXPECT_EQ(w.finger->position(), (Vec3{6, 4.5f, -4})) << "z stays where Appear put it";
  EXPECT_TRUE(w.actor->mMoves.empty());
}

TEST(FingerAction, ASlideToWhereItStandsIsLoggedAndStillTakesItsTime) {
  FingerWorld w;
  SendMessage(w.finger, kAppear, Vec3{2, 2, 0});
  w.rt.Step();
  Log::ResetCounts();
  SendMessage(w.finger, kMoveFinger, Vec3{2, 2, 0});
  EXPECT_EQ(Log::ErrorCount(), 1);
  // After 17 of the 18 frames the slide is still queued; the next frame ends it.
  StepFrames(w.rt, Frames(0.6) - 1);
  EXPECT_EQ(w.actor->mMoves.size(), 1u);
  w.rt.Step();
  EXPECT_TRUE(w.actor->mMoves.empty());
}

TEST(FingerAction, APressShowsOneMarkerOnTheCellThatGoesWithTheFingerAndALiftRemovesIt) {
  FingerWorld w;
  SendMessage(w.finger, kAppear, Vec3{1, 1, 0});
  w.rt.Step();
  SendMessage(w.finger, kActiveFinger, true);
  SendMessage(w.finger, kActiveFinger, true);
  ASSERT_EQ(w.finger->children().size(), 1u);
  Object* marker = w.actor->touchPointer.Get();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->parent(), w.finger);
  // The marker sits on the centre of cell (1, 1), half a unit above the finger's own position and
  // 0.1 behind it in depth.
  EXPECT_EQ(marker->position(), (Vec3{2, 2, -3.9f}));
  w.rt.Step();
  EXPECT_LT(marker->GetComponent<SpriteRenderer>()->color.a, 1.0f) << "drawn as a faint echo";

  SendMessage(w.finger, kMoveFinger, Vec3{4, 1, 0});
  StepFrames(w.rt, Frames(0.6));
  EXPECT_EQ(marker->position(), (Vec3{5, 2, -3.9f}));

  SendMessage(w.finger, kActiveFinger, false);
  // The handle empties at once, while the object leaves the finger's children only in the next
  // frame.
  EXPECT_FALSE(w.actor->touchPointer);
  w.rt.Step();
  EXPECT_TRUE(w.finger->children().empty());
}

}  // namespace
}  // namespace gf
