#include "screens/level_end_action.h"

#include <gtest/gtest.h>

#include "panel_test_director.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

using panels_test::Frames;
using panels_test::StepFor;
using panels_test::StepFrames;

TEST(LevelEndAction, PulsesBetweenSevenTenthsAndFullSizeUntilRemoved) {
  Runtime rt;
  Object* banner = MakeLevelEnd(rt);
  const ObjectRef ref = banner;
  rt.Step();  // its first frame: the first half of the pulse starts

  // Each half lands exactly on its size every 0.5 s, over and over.
  for (int half = 1; half <= 6; ++half) {
    StepFrames(rt, Frames(0.5));
    const float want = half % 2 ? 0.7f : 1.0f;
    ASSERT_FLOAT_EQ(banner->localScale.x, want) << "half " << half;
    ASSERT_FLOAT_EQ(banner->localScale.y, want) << "half " << half;
  }
  StepFor(rt, 30);
  EXPECT_TRUE(ref) << "the level-end banner stays until the screen is left";
}

TEST(LevelEndAction, ShowsItsLayoutTextUntilToldOtherwise) {
  Runtime rt;
  Object* banner = MakeLevelEnd(rt);
  rt.Step();
  const auto* text = banner->GetComponent<TextRenderer>();
  EXPECT_FALSE(text->text.empty()) << "a scenario win sends no text";

  // The level end sends its word to the banner and all its children.
  const uint64_t badBefore = rt.stats.badArguments;
  banner->BroadcastMessage("SetMessage", std::string("FAILED!"));
  EXPECT_EQ(text->text, "FAILED!");
  EXPECT_EQ(rt.stats.badArguments, badBefore);
}

}  // namespace
}  // namespace gf
