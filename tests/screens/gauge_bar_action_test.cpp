/*
 * Drives the combo bar through filling, draining and ending against the runtime's clock. A test
 * triggers the gauge, steps whole frames, then reads the bar's x scale or the ends the listener on
 * GameDirector has collected. With the default settings the bar fills in 0.3 s and drains in 1.7
 * s, so a combo ends 2.0 s after its last trigger.
 */
#include "screens/gauge_bar_action.h"

#include <gtest/gtest.h>

#include "decor_test_util.h"

namespace gf {
namespace {

using decor_test::ComboListener;
using decor_test::Frames;
using decor_test::StepFrames;

class ComboGauge : public ::testing::Test {
 protected:
  ComboGauge() {
    director = rt.CreateObject("GameDirector")->AddComponent<ComboListener>();
    bar = rt.CreateObject("ComboGauge");
    bar->localScale = {0, 1, 1};
    gauge = bar->AddComponent<GaugeBarAction>();
  }
  // Frames from now until the combo ends, or -1 within `limit` seconds.
  int FramesUntilEnd(double limit = 10) {
    // Ends already in the list are left out, so the result belongs to the next end after the call.
    const size_t before = director->ends.size();
    const uint64_t from = rt.clock.frame;
    for (int i = 0; i < Frames(limit); ++i) {
      rt.Step();
      if (director->ends.size() > before) return static_cast<int>(rt.clock.frame - from);
    }
    return -1;
  }

  Runtime rt;
  ComboListener* director = nullptr;
  Object* bar = nullptr;
  GaugeBarAction* gauge = nullptr;
};

TEST_F(ComboGauge, FillsInPeakTimeDrainsInRestoreTimeThenEndsTheComboOnce) {
  SendMessage(bar, "Action");
  StepFrames(rt, Frames(0.3));
  EXPECT_FLOAT_EQ(bar->localScale.x, 1);
  StepFrames(rt, Frames(1.0));
  EXPECT_GT(bar->localScale.x, 0);
  EXPECT_LT(bar->localScale.x, 1);
  EXPECT_TRUE(director->ends.empty());
  // 1.0 s of the 1.7 s drain has run, which leaves 0.7 s.
  EXPECT_EQ(FramesUntilEnd(), Frames(1.7) - Frames(1.0));
  EXPECT_FLOAT_EQ(bar->localScale.x, 0);
  StepFrames(rt, Frames(3));
  EXPECT_EQ(director->ends.size(), 1u);
}

// Burst passes that follow each other within peakTime + restoreTime keep the
// combo going; it ends that long after the last one.
TEST_F(ComboGauge, RestartPostponesTheEndToAfterTheLastPass) {
  struct Case {
    double secondPassAt;  // after the first; 0.2 is while the bar fills
  };
  for (const Case c : {Case{1.0}, Case{0.2}, Case{1.9}}) {
    director->ends.clear();
    gauge->Action();
    StepFrames(rt, Frames(c.secondPassAt));
    gauge->Action();
    EXPECT_EQ(FramesUntilEnd(), Frames(2.0)) << "second pass at " << c.secondPassAt;
    // FramesUntilEnd can't see an end that came before the second pass, so the total is checked
    // too.
    EXPECT_EQ(director->ends.size(), 1u) << "second pass at " << c.secondPassAt;
  }
}

TEST_F(ComboGauge, PauseWhileDrainingHoldsTheEndUntilResume) {
  gauge->Action();
  StepFrames(rt, Frames(1.0));
  gauge->Pause();
  const float held = bar->localScale.x;
  StepFrames(rt, Frames(5));
  EXPECT_TRUE(director->ends.empty());
  EXPECT_FLOAT_EQ(bar->localScale.x, held);
  SendMessage(bar, "Resume");
  // The second before the pause was 0.3 s of filling and 0.7 s of draining. The 5 s on hold don't
  // count, so 1.7 - 0.7 = 1.0 s remains.
  EXPECT_EQ(FramesUntilEnd(), Frames(1.0));
}

TEST_F(ComboGauge, RestoreTimeIsASetting) {
  gauge->restoreTime = 4;
  gauge->Action();
  EXPECT_EQ(FramesUntilEnd(), Frames(4.3));
}

}  // namespace
}  // namespace gf
