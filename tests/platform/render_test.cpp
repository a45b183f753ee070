/*
 * Checks what the sprite and text renderers put into a draw list. Each test builds a small scene
 * in its own Runtime without stepping it, sets fields on a renderer component, collects the items
 * through Draws and compares them with values worked out by hand. Draws starts from a fresh list
 * on each call, so a test can change a field and collect again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

std::vector<DrawItem> Draws(const Runtime& rt) {
  DrawList list;
  rt.CollectDraws(list);
  return list.items();
}

TEST(SpriteRenderer, DrawsAtTheWorldTransformWithFlipsAsNegativeSizes) {
  Runtime rt;
  Object* panel = rt.CreateObject("panel");
  panel->localPosition = {1, 1, -3};
  panel->localScale = {2, 2, 1};
  panel->localRotation = 90;
  Object* icon = rt.CreateObject("icon", panel);
  icon->localPosition = {1, 0, 0};
  auto* s = icon->AddComponent<SpriteRenderer>();
  s->picture = "BtnMenu";
  s->size = {1, 0.5f};
  s->flipX = true;
  s->color = {1, 0, 0, 0.5f};

  auto items = Draws(rt);
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& d = items[0];
  EXPECT_EQ(d.kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(d.picture, "BtnMenu");
  EXPECT_NEAR(d.position.x, 1, 1e-5);  // one unit, doubled, turned a quarter up
  EXPECT_NEAR(d.position.y, 3, 1e-5);
  EXPECT_EQ(d.position.z, -3);
  // The panel's scale of 2 makes 1 by 0.5 into 2 by 1; the flip changes only the sign of the
  // width.
  EXPECT_EQ(d.size, Vec2(-2, 1));
  EXPECT_EQ(d.rotation, 90);
  EXPECT_EQ(d.color, Color(1, 0, 0, 0.5f));

  s->visible = false;
  EXPECT_TRUE(Draws(rt).empty());
  s->visible = true;
  s->picture.clear();
  EXPECT_TRUE(Draws(rt).empty());
}

TEST(TextRenderer, EachLineIsOneItemGoingDownByTheLineHeight) {
  Runtime rt;
  Object* label = rt.CreateObject("label");
  label->localPosition = {0, 4, -2};
  label->localScale = {1, 2, 1};
  auto* t = label->AddComponent<TextRenderer>();
  t->text = "Level\n\n7";
  t->lineHeight = 0.5f;
  t->align = TextAlign::Right;
  t->bold = true;
  t->color = {1, 0.8f, 0, 1};

  auto items = Draws(rt);
  ASSERT_EQ(items.size(), 2u);  // the empty line draws nothing but takes its room
  EXPECT_EQ(items[0].text, "Level");
  EXPECT_EQ(items[1].text, "7");
  EXPECT_EQ(items[0].position, Vec3(0, 4, -2));
  // The 7 is the third line, two line heights down: 2 * 0.5 * the scale of 2 is 2 units, so 4 - 2
  // = 2.
  EXPECT_NEAR(items[1].position.y, 2, 1e-5);
  for (const auto& d : items) {
    EXPECT_EQ(d.kind, DrawItem::Kind::Text);
    EXPECT_EQ(d.size.y, 1);
    EXPECT_EQ(d.align, 1);
    EXPECT_TRUE(d.bold);
    EXPECT_EQ(d.color, Color(1, 0.8f, 0, 1));
  }
}

}  // namespace
}  // namespace gf
