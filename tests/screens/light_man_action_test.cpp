#include "screens/light_man_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decor_test_util.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

struct Shown {
  std::string picture;
  double at;
};

// Every change of picture with the game time it happened at, for `seconds`.
std::vector<Shown> Watch(Runtime& rt, const SpriteRenderer& sprite, double seconds) {
  std::vector<Shown> out;
  std::string last = sprite.picture;
  while (rt.clock.time < seconds) {
    rt.Step();
    if (sprite.picture != last) out.push_back({sprite.picture, rt.clock.time});
    last = sprite.picture;
  }
  return out;
}

class LightMan : public ::testing::Test {
 protected:
  LightMan() {
    Object* o = rt.CreateObject("LightMan");
    sprite = o->AddComponent<SpriteRenderer>();
    sprite->picture = "Star";  // what the layout put there
    man = o->AddComponent<LightManAction>();
  }
  Runtime rt;
  SpriteRenderer* sprite = nullptr;
  LightManAction* man = nullptr;
};

TEST_F(LightMan, WarmsUpFromNothingThroughFrames18To7ThenStridesFrom8) {
  const auto shown = Watch(rt, *sprite, 4.5);
  std::vector<std::string> order;
  for (const auto& s : shown) order.push_back(s.picture);
  std::vector<std::string> expected = {""};  // the empty slot 19 after the first wait
  for (int i = 18; i >= 7; --i) expected.push_back(LightManAction::Frames().FrameName(i));
  for (int i = 8; i <= 18; ++i) expected.push_back(LightManAction::Frames().FrameName(i));
  expected.push_back("light_man_00000");  // the first run cycle
  ASSERT_GE(order.size(), expected.size());
  order.resize(expected.size());
  EXPECT_EQ(order, expected);
  // 0.14 s of the layout's picture, 0.14 s of nothing, then frame 18; the
  // figure started in frame 1.
  const double start = 1.0 / 30;
  EXPECT_NEAR(shown[0].at - start, 0.14, 1.0 / 30);
  EXPECT_NEAR(shown[1].at - start, 0.28, 1.0 / 30);
}

// Run cycles of 19 frames, each cycle faster, down to 0.035 s a frame.
TEST_F(LightMan, EachRunCycleTakesNineteenFramesAtItsFrameTime) {
  const auto shown = Watch(rt, *sprite, 33);
  std::vector<double> cycleStarts;
  for (size_t i = 1; i < shown.size(); ++i)
    if (shown[i].picture == "light_man_00000") cycleStarts.push_back(shown[i].at);
  ASSERT_GE(cycleStarts.size(), 16u);
  const double frame = 1.0 / 30;
  const double expected[] = {0.16, 0.15, 0.14, 0.13, 0.12, 0.11,  0.1,  0.09,
                             0.07, 0.07, 0.06, 0.05, 0.04, 0.035, 0.035};
  for (size_t c = 0; c < std::size(expected); ++c) {
    EXPECT_NEAR(cycleStarts[c + 1] - cycleStarts[c], 19 * expected[c], frame) << "cycle " << c;
  }
  // The warm-up has ended at 4.028 s: 0.28 s, twelve frames of 0.14 s and
  // eleven from 0.198 s down to 0.178 s.
  EXPECT_NEAR(cycleStarts[0], 4.028 + frame, frame);
  EXPECT_GE(man->cnt, 15);
  EXPECT_EQ(LightManAction::Frames().loads(), 19);
}

}  // namespace
}  // namespace gf
