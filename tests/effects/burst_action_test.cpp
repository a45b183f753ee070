#include "effects/burst_action.h"

#include "effects/smoke_action.h"
#include "effects_fixture.h"
#include "platform/particle_emitter.h"

namespace gf {
namespace {

using testing::EffectsFixture;
using BurstEffects = EffectsFixture;

// The watcher looks every 0.5 s and lets go at the first look that finds
// nothing alive.
TEST_F(BurstEffects, BurstReturnsToItsPoolAtTheFirstCheckAfterTheLastSparkDied) {
  struct Case {
    float lifetime;
    double returnsAfter;
  };
  for (const Case c : {Case{0.3f, 0.5}, Case{0.9f, 1.0}, Case{1.2f, 1.5}}) {
    Object* fx = rt.Instantiate("BurstBallEffect", BoardConst::readyPosBurst);
    ASSERT_NE(fx, nullptr);
    fx->GetComponent<ParticleEmitter>()->startLifetime = c.lifetime;
    fx->SetPosition({3, 4, BoardConst::layerFx});
    SendMessage(fx, "Burst", 1);

    const double took = StepUntil([&] { return Count(pools->mBurstAnims, fx) > 0; });
    EXPECT_NEAR(took, c.returnsAfter, kFrame / 2) << "lifetime " << c.lifetime;
    EXPECT_EQ(fx->position(), BoardConst::readyPosBurst);
    EXPECT_FALSE(ParticleEmitter::AnyAlive(fx));
    EXPECT_EQ(pools->PopBurstAnim(), fx);
  }
}

TEST_F(BurstEffects, BurstPlaysWhereItWasPut) {
  Object* fx = rt.Instantiate("BurstBallEffect", BoardConst::readyPosBurst);
  fx->SetPosition({2, 5, BoardConst::layerFx});
  SendMessage(fx, "Burst", 2);
  auto* ps = fx->GetComponent<ParticleEmitter>();
  EXPECT_GT(ps->particleCount(), 0);
  rt.Step();
  EXPECT_TRUE(pools->mBurstAnims.empty());  // not back before it has played
}

TEST_F(BurstEffects, SmokeWatchesEveryPuffAndSetPlayTimeReachesThemAll) {
  Object* smoke = rt.Instantiate("SmokeAnim", BoardConst::readyPosBurst);
  ASSERT_NE(smoke, nullptr);
  // A second, long-lived puff below the main one: the smoke must wait for it
  // unless SetPlayTime shortened it too.
  Object* extra = rt.CreateObject("Wisp", smoke);
  extra->AddComponent<ParticleEmitter>()->startLifetime = 5;

  SendMessage(smoke, "SetPlayTime", 0.8f);
  for (auto* e : smoke->GetComponent<SmokeAction>()->pss) EXPECT_FLOAT_EQ(e->startLifetime, 0.8f);

  smoke->SetPosition({4, 3, -4});
  SendMessage(smoke, "Burst");
  extra->GetComponent<ParticleEmitter>()->Play();
  // Looks at 0.4 and 0.8 s find puffs; at 1.2 s they are gone.
  const double took = StepUntil([&] { return !pools->mSmokeAnims.empty(); });
  EXPECT_NEAR(took, 1.2, kFrame / 2);
  EXPECT_EQ(smoke->position(), BoardConst::readyPosBurst);
  EXPECT_EQ(pools->PopSmokeAnim(), smoke);
  EXPECT_EQ(pools->PopSmokeAnim(), nullptr);
}

}  // namespace
}  // namespace gf
