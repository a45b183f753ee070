#include "effects/point_action.h"

#include "board/ut.h"
#include "effects_fixture.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

class PointLabels : public testing::EffectsFixture {
 protected:
  PointLabels() {
    label = rt.Instantiate("PointAnim", BoardConst::readyPosPoint);
    text = label->GetComponent<TextRenderer>();
    shadow = label->GetChild("PointAnimBack")->GetComponent<TextRenderer>();
  }
  // What DisplayPoint does with a label.
  void Display(Vec3 at, E_ColorType kind, int point) {
    label->SetPosition(at);
    SendMessage(label, "SetKind", static_cast<int>(kind));
    SendMessage(label, "DrawPoint", point);
  }

  Object* label = nullptr;
  TextRenderer* text = nullptr;
  TextRenderer* shadow = nullptr;
};

TEST_F(PointLabels, KindGivesTheNumberItsColourAndTheShadowDarkGray) {
  struct Case {
    E_ColorType kind;
    Color color;
  };
  const Case cases[] = {
      {E_ColorType::RED, UT::clOrb1},   {E_ColorType::ORG, UT::clOrb2},
      {E_ColorType::YEL, UT::clOrb3},   {E_ColorType::GRN, UT::clOrb4},
      {E_ColorType::BLU, UT::clOrb5},   {E_ColorType::VIO, UT::clOrb6},
      {E_ColorType::ORB07, UT::clGold}, {E_ColorType::PEARL, UT::clGold},
      {E_ColorType::STONE, UT::clGold}, {E_ColorType::EXTRA, UT::clGold},
  };
  for (const Case& c : cases) {
    SendMessage(label, "SetKind", static_cast<int>(c.kind));
    EXPECT_EQ(text->color, c.color) << ColorTypeName(c.kind);
    EXPECT_EQ(shadow->color, UT::clDarkGray) << ColorTypeName(c.kind);
  }
}

TEST_F(PointLabels, NumberRisesThenFadesRisingAndGoesBackToItsPool) {
  Display({2, 3, BoardConst::layerPoint}, E_ColorType::BLU, 1234);
  EXPECT_EQ(text->text, "1234");
  EXPECT_EQ(shadow->text, "1234");

  StepFor(0.6);
  Vec3 p = label->position();
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 3.3f);
  EXPECT_FLOAT_EQ(p.z, BoardConst::layerPoint + 0.3f);
  EXPECT_FLOAT_EQ(text->color.a, UT::clOrb5.a);

  StepFor(0.4 - kFrame);
  p = label->position();
  EXPECT_GT(p.y, 3.3f);
  EXPECT_LT(p.y, 3.5f);
  EXPECT_TRUE(pools->mPointAnims.empty());
  rt.Step();
  // Twelve fading steps of 0.04 in the 0.4 s at 30 frames a second.
  EXPECT_NEAR(text->color.a, UT::clOrb5.a - 12 * 0.04f, 1e-5);
  EXPECT_NEAR(shadow->color.a, UT::clDarkGray.a - 12 * 0.04f, 1e-5);
  ASSERT_EQ(pools->mPointAnims.size(), 1u);
  EXPECT_EQ(pools->mPointAnims.front(), label);
  EXPECT_EQ(label->position(), BoardConst::readyPosPoint);
}

TEST_F(PointLabels, ReusedLabelShowsItsNumberAtFullOpacityAgain) {
  Display({2, 3, BoardConst::layerPoint}, E_ColorType::RED, 60);
  StepFor(1.1);
  ASSERT_EQ(pools->PopPointAnim(), label);
  ASSERT_LT(text->color.a, 0.5f);

  Display({5, 6, BoardConst::layerPoint}, E_ColorType::RED, 120);
  EXPECT_EQ(text->text, "120");
  EXPECT_EQ(text->color, UT::clOrb1);
  EXPECT_EQ(shadow->color, UT::clDarkGray);
  StepFor(0.6);
  // The first stage only rises: the fading of the last use is not carried on.
  EXPECT_EQ(text->color, UT::clOrb1);
  EXPECT_FLOAT_EQ(label->position().y, 6.3f);
  EXPECT_FLOAT_EQ(label->position().x, 5);
}

}  // namespace
}  // namespace gf
