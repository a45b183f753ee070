#include "platform/particle_emitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/draw_list.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace gf {
namespace {

struct Burst {
  Runtime rt;
  Object* obj = rt.CreateObject("BurstAnim");
  ParticleEmitter* ps = obj->AddComponent<ParticleEmitter>();
  Burst() {
    ps->burstCount = 10;
    ps->startLifetime = 1.2f;
    ps->gravity = 3;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  std::vector<DrawItem> Draws() const {
    DrawList list;
    rt.CollectDraws(list);
    return list.items();
  }
};

TEST(ParticleEmitter, ABurstLivesExactlyItsStartLifetime) {
  Burst b;
  EXPECT_FALSE(b.ps->IsAlive());
  b.ps->Play();
  EXPECT_EQ(b.ps->particleCount(), 10);
  EXPECT_TRUE(b.ps->IsAlive());
  b.Frames(35);
  EXPECT_TRUE(b.ps->IsAlive());
  b.Frames(1);  // 36 frames are 1.2 s
  EXPECT_FALSE(b.ps->IsAlive());
  EXPECT_TRUE(b.Draws().empty());
}

TEST(ParticleEmitter, DrawsFadingParticlesWithTheStartSettings) {
  Burst b;
  b.obj->localPosition = {2, 3, -1};
  b.ps->picture = "ParticleSpark";
  b.ps->startColor = {1, 0.06f, 0, 1};
  b.ps->startSize = 0.4f;
  b.ps->Play();
  auto born = b.Draws();
  ASSERT_EQ(born.size(), 10u);
  for (const auto& d : born) {
    EXPECT_EQ(d.kind, DrawItem::Kind::Particle);
    EXPECT_EQ(d.picture, "ParticleSpark");
    EXPECT_EQ(d.position, Vec3(2, 3, -1));
    EXPECT_EQ(d.size, Vec2(0.4f, 0.4f));
    EXPECT_EQ(d.color, Color(1, 0.06f, 0, 1));
  }
  b.Frames(18);  // half a life
  for (const auto& d : b.Draws()) {
    EXPECT_NEAR(d.color.a, 0.5f, 1e-3);
    EXPECT_LT(d.size.x, 0.4f);
    EXPECT_NE(d.position, Vec3(2, 3, -1));
  }
}

TEST(ParticleEmitter, IsRepeatableAndLeavesTheGamesGeneratorAlone) {
  const Random before = Rng();
  Burst a, b, elsewhere;
  elsewhere.obj->localPosition = {1, 0, 0};
  for (Burst* x : {&a, &b, &elsewhere}) {
    x->ps->Play();
    x->Frames(5);
  }
  const auto da = a.Draws(), db = b.Draws(), de = elsewhere.Draws();
  ASSERT_EQ(da.size(), db.size());
  for (size_t i = 0; i < da.size(); ++i) EXPECT_EQ(da[i].position, db[i].position);
  // Elsewhere, the sparks fly another way (not merely shifted).
  EXPECT_GT(Distance(de[0].position - Vec3(1, 0, 0), da[0].position), 0.01f);
  Random after = Rng();
  Random untouched = before;
  EXPECT_EQ(after.NextU32(), untouched.NextU32());
}

// A run nobody draws moves no particle until something does; the picture
// must be the one an emitter drawn every frame gives, in the same order,
// across births by rate and by burst, lifetimes and gravity changed on the
// way, deaths taking particles out between others, and more frames between
// two draws than the emitter keeps steps for.
TEST(ParticleEmitter, DrawsTheSameWhetherDrawnEveryFrameOrSeldom) {
  Burst every, seldom;
  for (Burst* x : {&every, &seldom}) {
    x->ps->emissionRate = 25;
    x->ps->duration = 0.7f;
    x->ps->loop = true;
    x->ps->maxParticles = 40;
    x->ps->startLifetime = 0.9f;
    x->ps->Play();
  }
  const auto same = [&](int frame) {
    const auto a = every.Draws(), b = seldom.Draws();
    ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
    ASSERT_FALSE(a.empty()) << "frame " << frame;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].position, b[i].position) << "frame " << frame << ", particle " << i;
      EXPECT_EQ(a[i].size, b[i].size) << "frame " << frame << ", particle " << i;
      EXPECT_EQ(a[i].color, b[i].color) << "frame " << frame << ", particle " << i;
    }
  };
  for (int frame = 1; frame <= 160; ++frame) {
    for (Burst* x : {&every, &seldom}) {
      if (frame == 20) x->ps->startLifetime = 1.4f;  // later births outlive earlier ones
      if (frame == 45) x->ps->gravity = -2;
      if (frame == 50) x->ps->Play();  // a burst among the rate's births
      x->Frames(1);
    }
    every.Draws();
    if (frame == 7 || frame == 51 || frame == 150 || frame == 160) same(frame);
  }
}

TEST(ParticleEmitter, EmitsByRateForItsDurationAndStopEndsTheEmission) {
  Burst b;
  b.ps->burstCount = 0;
  b.ps->emissionRate = 30;
  b.ps->duration = 0.5f;
  b.ps->Play();
  EXPECT_EQ(b.ps->particleCount(), 0);
  EXPECT_TRUE(b.ps->IsAlive());  // more to come
  b.Frames(20);
  EXPECT_FALSE(b.ps->isEmitting());
  EXPECT_EQ(b.ps->particleCount(), 15);

  Burst looping;
  looping.ps->burstCount = 0;
  looping.ps->emissionRate = 30;
  looping.ps->loop = true;
  looping.ps->maxParticles = 8;
  looping.ps->Play();
  looping.Frames(60);
  EXPECT_TRUE(looping.ps->isEmitting());
  EXPECT_EQ(looping.ps->particleCount(), 8);  // capped
  looping.ps->Stop();
  looping.Frames(36);
  EXPECT_FALSE(looping.ps->IsAlive());
}

TEST(ParticleEmitter, AnyAliveLooksIntoChildren) {
  Burst b;
  Object* inner = b.rt.CreateObject("Sparks", b.obj);
  auto* child = inner->AddComponent<ParticleEmitter>();
  child->startLifetime = 2;
  b.ps->Play();
  child->Play();
  b.Frames(40);
  EXPECT_FALSE(b.ps->IsAlive());
  EXPECT_TRUE(ParticleEmitter::AnyAlive(b.obj));
  child->Clear();
  EXPECT_FALSE(ParticleEmitter::AnyAlive(b.obj));
}

}  // namespace
}  // namespace gf
