/*
 * Checks the life of a message that pops up over the game: it takes its text, grows to full size
 * in 0.8 s, fades for another 0.8 s together with its shadow, and then removes itself. Without a
 * shadow child it only takes the text and stays.
 */
#include "screens/msg_evt_action.h"

#include <gtest/gtest.h>

#include "panel_test_director.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

using panels_test::Frames;
using panels_test::StepFor;
using panels_test::StepFrames;

const TextRenderer& TextOf(const Object* o) {
  return *o->GetComponent<TextRenderer>();
}

TEST(MsgEvtAction, GrowsFadesWithItsShadowAndGoes) {
  Runtime rt;
  rt.RegisterTemplate("MsgEvt", MakeMsgEvt);
  Object* msg = rt.Instantiate("MsgEvt", {3.5f, 4.5f, -3});
  // Turns false once the object is destroyed, so it can be tested where the raw pointer would
  // dangle.
  const ObjectRef ref = msg;
  Object* shadow = msg->Child(0);
  // Sent at once by the level end, before the message's first frame.
  SendMessage(msg, "SetMessage", std::string("Good Job!"));
  EXPECT_EQ(TextOf(msg).text, "Good Job!");
  EXPECT_EQ(TextOf(shadow).text, "Good Job!");

  rt.Step();
  EXPECT_NEAR(msg->localScale.x, 0.01f, 1e-4f) << "starts from a hundredth";
  StepFrames(rt, Frames(0.8));
  EXPECT_FLOAT_EQ(msg->localScale.x, 1);
  EXPECT_FLOAT_EQ(TextOf(msg).color.a, 1) << "the fade starts once grown";

  // One frame short of the end of the fade, so the single step below must be the one that removes
  // it.
  StepFrames(rt, Frames(0.8) - 1);
  ASSERT_TRUE(ref);
  EXPECT_LT(TextOf(msg).color.a, 0.5f);
  EXPECT_LT(TextOf(shadow).color.a, 0.5f) << "the shadow fades with the text";
  rt.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(rt.Find("MsgEvtShadow"), nullptr);
}

TEST(MsgEvtAction, WithoutAChildTakesItsTextAndStays) {
  Runtime rt;
  Object* msg = rt.CreateObject("MsgEvt");
  msg->AddComponent<TextRenderer>();
  msg->AddComponent<MsgEvtAction>();
  const ObjectRef ref = msg;
  SendMessage(msg, "SetMessage", std::string("Good Job!"));
  // Well past the 1.6 s after which a message with a shadow would be gone.
  StepFor(rt, 3);
  ASSERT_TRUE(ref);
  EXPECT_EQ(TextOf(msg).text, "Good Job!");
  EXPECT_EQ(msg->localScale, (Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(TextOf(msg).color.a, 1);
}

}  // namespace
}  // namespace gf
