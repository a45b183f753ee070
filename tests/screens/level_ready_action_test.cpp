/*
 * Follows the banner shown at the start of a level from its first text to its removal. One test
 * walks the timeline of a banner with a shadow child: the level text until 0.8 s, then "Start!",
 * then flattening until it is gone at 2.0 s. The parameterized test compares modes and shows that
 * a banner without a child gets its text but neither animates nor leaves.
 */
#include "screens/level_ready_action.h"

#include <gtest/gtest.h>

#include "board/ut.h"
#include "panel_test_director.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

using panels_test::Frames;
using panels_test::StepFor;
using panels_test::StepFrames;

constexpr Vec3 kUiCenter{3.5f, 4.5f, -3};

const std::string& TextOf(const Object* o) {
  return o->GetComponent<TextRenderer>()->text;
}

TEST(LevelReadyAction, ScenarioBannerShowsTheLevelThenStartInGoldAndGoesAfterTwoSeconds) {
  Runtime rt;
  panels_test::MakeDirector(rt);
  rt.RegisterTemplate("LevelReady", [](Runtime& r) { return MakeLevelReady(r, 7, false); });
  Object* banner = rt.Instantiate("LevelReady", kUiCenter);
  ASSERT_NE(banner, nullptr);
  // Turns false once the banner is destroyed; the raw pointer can't tell, so it must not be read
  // after that.
  const ObjectRef ref = banner;
  Object* shadow = banner->Child(0);

  rt.Step();  // the banner's first frame
  EXPECT_EQ(TextOf(banner), "Level 7");
  EXPECT_EQ(TextOf(shadow), "Level 7");

  // Stops one frame short, so that the single step below lands exactly on 0.8 s and pins the
  // change of text to that frame.
  StepFrames(rt, Frames(0.8) - 1);
  EXPECT_EQ(TextOf(banner), "Level 7") << "still popping in";
  rt.Step();
  EXPECT_EQ(TextOf(banner), "Start!");
  EXPECT_EQ(TextOf(shadow), "Start!");
  EXPECT_EQ(banner->GetComponent<TextRenderer>()->color, UT::clGold);
  // Only the front text turns gold; the shadow keeps a colour of its own.
  EXPECT_NE(shadow->GetComponent<TextRenderer>()->color, UT::clGold);
  EXPECT_FLOAT_EQ(banner->localScale.x, 1);
  EXPECT_FLOAT_EQ(banner->localScale.y, 1);

  StepFrames(rt, Frames(1.2) - 1);
  ASSERT_TRUE(ref) << "gone before 2.0 s";
  EXPECT_FLOAT_EQ(banner->localScale.x, 1) << "flattening keeps the width";
  // One frame before the end the height is nearly gone, while the width is still full.
  EXPECT_LT(banner->localScale.y, 0.2f);
  rt.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(rt.Find("LevelReady"), nullptr);
  // The shadow is a child of the banner and goes with it.
  EXPECT_EQ(rt.Find("LevelReadyShadow"), nullptr);
}

struct CreatedCase {
  const char* what;
  int lvlNo;
  bool infiniteMode;
  bool fromTemplate;  // else a bare text without children
  const char* text;
  Color color;
  bool removesItself;
};

class LevelReadyCreated : public testing::TestWithParam<CreatedCase> {};

TEST_P(LevelReadyCreated, TextColourAndWhetherItMoves) {
  const CreatedCase& c = GetParam();
  Runtime rt;
  Object* banner;
  if (c.fromTemplate) {
    banner = MakeLevelReady(rt, c.lvlNo, c.infiniteMode);
  } else {
    banner = rt.CreateObject("LevelReady");
    banner->AddComponent<TextRenderer>();
    banner->AddComponent<LevelReadyAction>(c.lvlNo, c.infiniteMode);
  }
  const ObjectRef ref = banner;
  const Vec3 scale = banner->localScale;
  rt.Step();
  EXPECT_EQ(TextOf(banner), c.text);
  // The marathon blue also depends on the child: without one the text keeps the default colour.
  EXPECT_EQ(banner->GetComponent<TextRenderer>()->color, c.color);

  // Longer than the 2.0 s a moving banner lives, so one that is still there is staying.
  StepFor(rt, 3);
  // An ASSERT, because the checks below read the banner and must not run if it was unexpectedly
  // destroyed.
  ASSERT_EQ(!ref, c.removesItself);
  if (!c.removesItself) {
    EXPECT_EQ(banner->localScale, scale) << "a banner without a child does not move";
    EXPECT_EQ(TextOf(banner), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelReadyCreated,
    testing::Values(CreatedCase{"scenario", 7, false, true, "Level 7", Color{}, true},
                    CreatedCase{"marathon", 1, true, true, "Marathon", UT::clLgtBlue, true},
                    CreatedCase{"marathonWithoutBack", 1, true, false, "Marathon", Color{}, false},
                    CreatedCase{"scenarioWithoutChild", 12, false, false, "Level 12", Color{},
                                false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace gf
