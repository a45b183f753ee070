#include "effects/point_action.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Hue of a colour in degrees, for telling that lightening kept it.
float Hue(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx - mn < 1e-4f) return 0;
  float h = mx == c.r ? (c.g - c.b) / (mx - mn) : mx == c.g ? 2 + (c.b - c.r) / (mx - mn)
                                                            : 4 + (c.r - c.g) / (mx - mn);
  h *= 60;
  return h < 0 ? h + 360 : h;
}

// Every kind's number is opaque, keeps its kind's hue, and stands out of
// its dark outline (which the dark kinds, blue, green, teal and violet, did
// not as they were); a colour that reads already is left as it is.
TEST_F(PointLabels, EveryKindReadsInItsOwnHueInsideADarkOutline) {
  const E_ColorType kinds[] = {E_ColorType::RED, E_ColorType::ORG,   E_ColorType::YEL,
                               E_ColorType::GRN, E_ColorType::BLU,   E_ColorType::VIO,
                               E_ColorType::ORB07, E_ColorType::EXTRA};
  std::vector<TextRenderer*> outline;
  for (const auto& child : label->children())
    if (auto* t = child->GetComponent<TextRenderer>()) outline.push_back(t);
  ASSERT_EQ(outline.size(), 8u) << "an outline all round";
  for (E_ColorType kind : kinds) {
    SCOPED_TRACE(ColorTypeName(kind));
    SendMessage(label, "SetKind", static_cast<int>(kind));
    const Color design = PointAction::KindColor(kind);
    EXPECT_EQ(text->color.a, 1);
    EXPECT_GE(PointAction::Contrast(text->color, PointAction::kOutline), PointAction::kMinContrast);
    EXPECT_NEAR(Hue(text->color), Hue(design), 1.0f);
    if (PointAction::Contrast(Color{design.r, design.g, design.b, 1}, PointAction::kOutline) >=
        PointAction::kMinContrast) {
      EXPECT_EQ(text->color, (Color{design.r, design.g, design.b, 1}));
    }
    for (TextRenderer* t : outline) EXPECT_EQ(t->color, PointAction::kOutline);
  }
  // The darkest kinds needed lightening.
  EXPECT_LT(PointAction::Contrast(UT::clOrb4, PointAction::kOutline), PointAction::kMinContrast);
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
  EXPECT_FLOAT_EQ(text->color.a, 1);

  StepFor(0.4 - kFrame);
  p = label->position();
  EXPECT_GT(p.y, 3.3f);
  EXPECT_LT(p.y, 3.5f);
  EXPECT_TRUE(pools->mPointAnims.empty());
  rt.Step();
  // Twelve fading steps of 0.04 in the 0.4 s at 30 frames a second.
  EXPECT_NEAR(text->color.a, 1 - 12 * 0.04f, 1e-5);
  EXPECT_NEAR(shadow->color.a, 1 - 12 * 0.04f, 1e-5);
  ASSERT_EQ(pools->mPointAnims.size(), 1u);
  EXPECT_EQ(pools->mPointAnims.front(), label);
  EXPECT_EQ(label->position(), BoardConst::readyPosPoint);
}

TEST_F(PointLabels, ReusedLabelShowsItsNumberAtFullOpacityAgain) {
  Display({2, 3, BoardConst::layerPoint}, E_ColorType::RED, 60);
  StepFor(1.1);
  ASSERT_EQ(pools->PopPointAnim(), label);
  ASSERT_LT(text->color.a, 0.6f);

  Display({5, 6, BoardConst::layerPoint}, E_ColorType::RED, 120);
  EXPECT_EQ(text->text, "120");
  EXPECT_EQ(text->color, PointAction::ReadableColor(E_ColorType::RED));
  EXPECT_EQ(shadow->color, PointAction::kOutline);
  StepFor(0.6);
  // The first stage only rises: the fading of the last use is not carried on.
  EXPECT_EQ(text->color, PointAction::ReadableColor(E_ColorType::RED));
  EXPECT_FLOAT_EQ(label->position().y, 6.3f);
  EXPECT_FLOAT_EQ(label->position().x, 5);
}

// Numbers that start on one spot are spread a line apart: "1160" and "1180"
// from neighbouring cells in one frame, and the level end's "5000"s that
// start at the moves counter every 0.3 s. No two overlap while they rise.
TEST_F(PointLabels, LabelsStartingOnOneSpotAreSpreadApart) {
  struct Start {
    float x;
    int point;
    double after;  // seconds after the one before
  };
  struct Case {
    const char* what;
    std::vector<Start> starts;
  };
  const Case cases[] = {
      {"one frame, neighbouring cells", {{2, 1160, 0}, {3, 1180, 0}, {4, 1200, 0}}},
      {"the level end's count", {{4, 5000, 0}, {4, 5000, 0.3}, {4, 5000, 0.3}, {4, 5000, 0.3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Object*> labels;
    for (const Start& s : c.starts) {
      StepFor(s.after);
      Object* l = rt.Instantiate("PointAnim", BoardConst::readyPosPoint);
      l->SetPosition({s.x, 3, BoardConst::layerPoint});
      SendMessage(l, "SetKind", static_cast<int>(E_ColorType::BLU));
      SendMessage(l, "DrawPoint", s.point);
      labels.push_back(l);
    }
    // While the last one rises, every pair stands clear of each other.
    for (int frame = 0; frame < 15; ++frame) {
      for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
          const Vec3 a = labels[i]->position(), b = labels[j]->position();
          if (a.x < 0 || b.x < 0) continue;  // gone back to the pool
          const float width = 0.62f * text->lineHeight * 4;
          EXPECT_FALSE(std::fabs(a.x - b.x) < width && std::fabs(a.y - b.y) < text->lineHeight)
              << "labels " << i << " and " << j << " overlap, frame " << frame;
        }
      rt.Step();
    }
    StepFor(1.5);
  }
}

}  // namespace
}  // namespace gf
