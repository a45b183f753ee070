#include "platform/sdl/scene_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "paint_test_util.h"
#include "platform/log.h"
#include "platform/sdl/offscreen.h"

namespace gf::sdl {
namespace {

using test::kBlue;
using test::kRed;
using test::kWhite;

// A 40 x 40 pixel screen showing 4 x 4 world units: 10 pixels to the unit,
// world (0, 0) at the centre, on a black background.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures.images["Red"] = test::Solid(4, 4, kRed);
    pictures.images["White"] = test::Solid(4, 4, kWhite);
    pictures.images["Blue"] = test::Solid(4, 4, kBlue);
    pictures.images["RedCorner"] = test::Solid(4, 4, kRed, 0, 0);
    camera.orthographicSize = 2;
    camera.position = {0, 0, -10};
    camera.background = Color(0, 0, 0, 1);
  }

  static DrawItem Sprite(std::string picture, Vec3 at, Vec2 size = {1, 1}, Color color = {}) {
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.picture = std::move(picture);
    item.position = at;
    item.size = size;
    item.color = color;
    return item;
  }

  // Paints and returns the picture; (x, y) reads count rows from the top.
  Image Paint(DrawList& list) {
    OffscreenRender target(40, 40, pictures.Source(), test::DejaVu());
    EXPECT_TRUE(target.ok());
    target.Paint(list, camera);
    return target.ToImage();
  }

  test::TestPictures pictures;
  Camera camera;
};

TEST_F(PaintTest, ASpriteSitsOnItsPivotWithWorldYUp) {
  DrawList list;
  list.Add(Sprite("Red", {1, 1}));          // centre pivot: x 25..35, rows 5..15
  list.Add(Sprite("RedCorner", {-2, -2}));  // lower-left pivot: x 0..10, rows 30..40
  const Image img = Paint(list);
  EXPECT_EQ(img.At(30, 10), kRed);
  EXPECT_EQ(img.At(25, 5), kRed);
  EXPECT_EQ(RedOf(img.At(23, 10)), 0);
  EXPECT_EQ(RedOf(img.At(30, 17)), 0);
  EXPECT_EQ(RedOf(img.At(30, 30)), 0);  // not mirrored below the middle
  EXPECT_EQ(img.At(5, 35), kRed);
  EXPECT_EQ(RedOf(img.At(5, 25)), 0);
}

TEST_F(PaintTest, ColourTintsAndAlphaBlendsOverTheBackground) {
  camera.background = Color(0, 1, 0, 1);
  DrawList list;
  list.Add(Sprite("White", {-1, 0}, {1, 1}, Color(0, 0, 1, 1)));
  list.Add(Sprite("White", {1, 0}, {1, 1}, Color(1, 0, 0, 0.5f)));
  list.Add(Sprite("White", {0, 1.5f}, {1, 1}, Color(1, 1, 1, 0)));  // invisible
  const Image img = Paint(list);
  EXPECT_EQ(img.At(10, 20), kBlue);
  const uint32_t half = img.At(30, 20);
  EXPECT_NEAR(RedOf(half), 128, 3);
  EXPECT_NEAR(GreenOf(half), 127, 3);
  EXPECT_EQ(BlueOf(half), 0);
  EXPECT_EQ(img.At(20, 5), PackRgba(0, 255, 0, 255));
}

TEST_F(PaintTest, LargerZDrawsFirstAndEqualZKeepsHierarchyOrder) {
  DrawList list;
  list.Add(Sprite("Blue", {-1, 0, 0}, {2, 2}));
  list.Add(Sprite("Red", {-1, 0, 1}, {2, 2}));  // behind the blue one
  list.Add(Sprite("Red", {1, 0, 0}, {2, 2}));
  list.Add(Sprite("Blue", {1, 0, 0}, {2, 2}));  // same depth, later: on top
  const Image img = Paint(list);
  EXPECT_EQ(img.At(10, 20), kBlue);
  EXPECT_EQ(img.At(30, 20), kBlue);
}

TEST_F(PaintTest, RotationIsCounterClockwiseAboutThePivot) {
  // A bar 2 units wide and 0.4 high with its pivot at its left end, turned
  // a quarter counter-clockwise: it now points up from its pivot.
  pictures.images["Bar"] = test::Solid(20, 4, kRed, 0, 0.5f);
  DrawList list;
  DrawItem bar = Sprite("Bar", {0, 0}, {2, 0.4f});
  bar.rotation = 90;
  list.Add(bar);
  const Image img = Paint(list);
  EXPECT_EQ(RedOf(img.At(20, 5)), 255);  // 1.5 units above the pivot
  EXPECT_EQ(RedOf(img.At(20, 35)), 0);   // not below it
  EXPECT_EQ(RedOf(img.At(35, 20)), 0);   // nor where it pointed before
}

TEST_F(PaintTest, NegativeSizeMirrors) {
  Image half = test::Solid(4, 4, kRed);
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 4; ++x) half.pixels[static_cast<size_t>(y * 4 + x)] = kBlue;
  pictures.images["Half"] = half;
  DrawList list;
  list.Add(Sprite("Half", {-1, 0}, {2, 2}));
  list.Add(Sprite("Half", {1, 0}, {-2, 2}));
  const Image img = Paint(list);
  EXPECT_EQ(img.At(2, 20), kRed);
  EXPECT_EQ(img.At(18, 20), kBlue);
  EXPECT_EQ(img.At(22, 20), kBlue);
  EXPECT_EQ(img.At(38, 20), kRed);
}

TEST_F(PaintTest, TextIsDrawnFromItsAnchorByAlignment) {
  DrawList list;
  DrawItem left;
  left.kind = DrawItem::Kind::Text;
  left.text = "HH";
  left.position = {0, 1};
  left.size = {1, 1};
  left.align = -1;
  list.Add(left);
  DrawItem right = left;
  right.position = {0, -1};
  right.align = 1;
  right.color = Color(0, 0, 1, 1);
  list.Add(right);
  const Image img = Paint(list);
  // Upper line (rows 5..15) only right of x = 20, lower line (25..35) only left.
  int leftOfAnchor = 0, rightOfAnchor = 0, lowerLeft = 0, lowerRight = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t p = img.At(x, y);
      if (y < 20 && RedOf(p) > 128) (x < 20 ? leftOfAnchor : rightOfAnchor)++;
      if (y >= 20 && BlueOf(p) > 128) (x < 20 ? lowerLeft : lowerRight)++;
    }
  EXPECT_EQ(leftOfAnchor, 0);
  EXPECT_GT(rightOfAnchor, 10);
  EXPECT_GT(lowerLeft, 10);
  EXPECT_EQ(lowerRight, 0);
}

TEST_F(PaintTest, AnUnknownPictureIsReportedOnceAndSkipped) {
  Log::ResetCounts();
  DrawList list;
  list.Add(Sprite("NoSuchPicture", {0, 0}, {4, 4}));
  list.Add(Sprite("NoSuchPicture", {0, 0}, {4, 4}));
  list.Add(Sprite("Red", {1, 1}));
  const Image img = Paint(list);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_EQ(img.At(30, 10), kRed);
  EXPECT_EQ(img.At(10, 30), PackRgba(0, 0, 0, 255));
}

}  // namespace
}  // namespace gf::sdl
