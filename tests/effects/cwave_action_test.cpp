/*
 * Tests the touch wave's life: it grows or turns for a fixed time, then parks itself at
 * readyPosBurst and lists itself in mCWaveAnims. The messages StartLightWave, StartHazardWave and
 * StartRotate drive it, and stepping the runtime moves it on. The main rule is that a wave is
 * never listed twice, even when a turn interrupts or follows a grow.
 */
#include "effects/cwave_action.h"

#include "board/ut.h"
#include "effects_fixture.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

class TouchWaves : public testing::EffectsFixture {
 protected:
  // The wave is moved away from its parking place, so a later return shows in its position.
  TouchWaves() {
    // The layout's ring pictures, as the touch waves borrow them.
    rt.CreateObject("SelectCircle")->AddComponent<SpriteRenderer>()->picture = "SelectCircle";
    rt.CreateObject("HazardCircle")->AddComponent<SpriteRenderer>()->picture = "HazardRingRed";
    wave = rt.Instantiate("CWaveAnim", BoardConst::readyPosBurst);
    sprite = wave->GetComponent<SpriteRenderer>();
    wave->SetPosition({3, 4, -4});
  }
  int Listed() const { return Count(pools->mCWaveAnims, wave); }

  Object* wave = nullptr;
  SpriteRenderer* sprite = nullptr;
};

TEST_F(TouchWaves, MadeAtATenthOfItsScale) {
  EXPECT_FLOAT_EQ(wave->localScale.x, 0.1f);
  EXPECT_FLOAT_EQ(wave->localScale.y, 0.1f);
}

TEST_F(TouchWaves, GrowWaveShowsItsRingGrowsAndReturnsAfterHalfASecond) {
  struct Case {
    const char* message;
    const char* picture;
  };
  const Color tint{0.2f, 0.4f, 0.6f, 1};
  for (const Case c :
       {Case{"StartLightWave", "SelectCircle"}, Case{"StartHazardWave", "HazardRingRed"}}) {
    // The same wave serves both cases, and the first leaves it parked at scale 1.5.
    wave->SetPosition({3, 4, -4});
    wave->localScale = {1, 1, 1};
    SendMessage(wave, c.message, tint);
    EXPECT_EQ(sprite->picture, c.picture) << c.message;
    EXPECT_EQ(sprite->color, tint) << c.message;
    EXPECT_FLOAT_EQ(wave->localScale.x, 0.1f) << c.message;

    // Stops one frame short of the end, so the next step must be the one that returns it.
    StepFor(0.5 - kFrame);
    EXPECT_EQ(Listed(), 0) << c.message;
    EXPECT_EQ(wave->position(), (Vec3{3, 4, -4})) << c.message;
    rt.Step();
    EXPECT_EQ(Listed(), 1) << c.message;
    EXPECT_EQ(wave->position(), BoardConst::readyPosBurst) << c.message;
    EXPECT_FLOAT_EQ(wave->localScale.x, 1.5f) << c.message;
    EXPECT_FLOAT_EQ(wave->localScale.y, 1.5f) << c.message;
    // Takes the wave out again, so the second case starts from an empty list.
    pools->PopCWaveAnim();
  }
}

TEST_F(TouchWaves, TurnStartedDuringTheGrowReturnsOnceWhenTheTurnEnds) {
  SendMessage(wave, "StartLightWave", UT::clDeepGreen);
  StepFor(0.3);
  const float before = wave->localRotation;
  SendMessage(wave, "StartRotate", UT::clDeepGreen);
  EXPECT_FLOAT_EQ(wave->localScale.x, 1);

  // The grow would have ended 0.5 s after it began; it was stopped.
  StepFor(0.3 - kFrame);
  EXPECT_EQ(Listed(), 0);
  rt.Step();
  EXPECT_EQ(Listed(), 1);
  EXPECT_FLOAT_EQ(wave->localRotation, before + 90);
  // Waits well past both ends to catch a second return.
  StepFor(1);
  EXPECT_EQ(Listed(), 1);
}

// The touch handler keeps its wave and may turn it after the grow has already
// given it back.
TEST_F(TouchWaves, TurnAfterTheGrowReturnedLeavesItListedOnce) {
  SendMessage(wave, "StartLightWave", UT::clDeepGreen);
  StepFor(0.6);
  ASSERT_EQ(Listed(), 1);
  SendMessage(wave, "StartRotate", UT::clDeepGreen);
  StepFor(0.5);
  EXPECT_EQ(Listed(), 1);
  EXPECT_EQ(pools->mCWaveAnims.size(), 1u);
}

}  // namespace
}  // namespace gf
