/*
 * Steps a bare Runtime and watches the picture name on a SpriteRenderer that a SpriteDisplay
 * beside it changes over time. One test records order and timing, the other the cases with nothing
 * to show.
 */
#include "screens/sprite_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decor_test_util.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

TEST(SpriteDisplay, ShowsTheNextPictureJustAfterEachFrameRateHasPassed) {
  Runtime rt;
  Object* o = rt.CreateObject("Blinker");
  auto* sprite = o->AddComponent<SpriteRenderer>();
  auto* display = o->AddComponent<SpriteDisplay>();
  display->sprites = {"Star", "Gear", "Cloud"};

  std::vector<std::string> shown;
  std::vector<double> at;
  while (shown.size() < 5) {
    const std::string before = sprite->picture;
    rt.Step();
    // The first frame puts up the first picture, which is not a timed change and must stay out of
    // the record.
    if (rt.clock.frame == 1) {
      EXPECT_EQ(sprite->picture, "Star");
      continue;
    }
    if (sprite->picture != before) {
      shown.push_back(sprite->picture);
      at.push_back(rt.clock.time);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Gear", "Cloud", "Star", "Gear", "Cloud"}));
  EXPECT_EQ(display->sprtMax, 3);
  // Each change comes in the first frame past 0.8 s since the last one.
  double last = 0;
  for (double t : at) {
    EXPECT_GT(t - last, 0.8) << t;
    // A change can be noticed one frame late at most, so the gap lies between 0.8 and about 0.8333
    // s, plus a little for rounding.
    EXPECT_LE(t - last, 0.8 + 1.0 / 30 + 1e-6) << t;
    last = t;
  }
}

TEST(SpriteDisplay, WithoutPicturesOrRendererItDoesNothing) {
  Runtime rt;
  auto* bare = rt.CreateObject("Bare")->AddComponent<SpriteDisplay>();
  bare->sprites = {"Star"};
  Object* empty = rt.CreateObject("Empty");
  auto* sprite = empty->AddComponent<SpriteRenderer>();
  sprite->picture = "Gear";
  empty->AddComponent<SpriteDisplay>();
  decor_test::StepFrames(rt, 60);
  // One picture is listed, yet the count stays 0 because there is no renderer.
  EXPECT_EQ(bare->sprtMax, 0);
  EXPECT_EQ(sprite->picture, "Gear");
}

}  // namespace
}  // namespace gf
