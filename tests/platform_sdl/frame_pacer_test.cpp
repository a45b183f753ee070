#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace gf::sdl {
namespace {

// Times are in periods of 1/10 s to keep the arithmetic readable.
TEST(FramePacer, SleepsTheRestOfEachPeriodAndKeepsTheRhythm) {
  FramePacer pacer(0.1);
  EXPECT_NEAR(pacer.SleepBeforeNextFrame(1.00), 0.1, 1e-9);   // next frame at 1.1
  EXPECT_NEAR(pacer.SleepBeforeNextFrame(1.13), 0.07, 1e-9);  // next due 1.2
  // A frame that ran long is not followed by a full period: the rhythm holds.
  EXPECT_DOUBLE_EQ(pacer.SleepBeforeNextFrame(1.32), 0.0);    // 1.3 already due
  EXPECT_NEAR(pacer.SleepBeforeNextFrame(1.36), 0.04, 1e-9);  // 1.4
}

TEST(FramePacer, FarBehindStartsAFreshRhythmInsteadOfRacing) {
  FramePacer pacer(0.1);
  pacer.SleepBeforeNextFrame(0.0);  // next due 0.1, then 0.2
  EXPECT_DOUBLE_EQ(pacer.SleepBeforeNextFrame(5.0), 0.0);
  // Without the restart the next 49 frames would run back to back.
  EXPECT_NEAR(pacer.SleepBeforeNextFrame(5.01), 0.09, 1e-9);
}

}  // namespace
}  // namespace gf::sdl
