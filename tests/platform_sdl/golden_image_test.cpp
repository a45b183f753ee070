#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "paint_test_util.h"
#include "platform/sdl/offscreen.h"

namespace gf::sdl {
namespace {

// A small fixed scene through the software renderer, compared with the
// picture it made when it was last looked at and found right. Set
// GEMFALL_UPDATE_GOLDEN=1 to write the picture again after a deliberate
// change, then look at it before committing.
//
// The pictures are made here, not taken from art/, so that a change to the
// game's art does not move this image.
Image Checker(int n, int cell, uint32_t a, uint32_t b) {
  Image img = test::Solid(n, n, a);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if ((x / cell + y / cell) % 2) img.pixels[static_cast<size_t>(y * n + x)] = b;
  return img;
}

Image Disc(int n) {
  Image img = test::Solid(n, n, PackRgba(255, 255, 255, 0));
  const float r = static_cast<float>(n) / 2;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      if (dx * dx + dy * dy <= r * r) img.pixels[static_cast<size_t>(y * n + x)] = test::kWhite;
    }
  return img;
}

DrawList TinyScene() {
  DrawList list;
  auto add = [&](std::string picture, Vec3 at, Vec2 size, float rotation, Color color) {
    DrawItem item;
    item.kind = DrawItem::Kind::Sprite;
    item.picture = std::move(picture);
    item.position = at;
    item.size = size;
    item.rotation = rotation;
    item.color = color;
    list.Add(item);
  };
  add("Checker", {0, 0.8f, 2}, {2.4f, 2.4f}, 0, Color(1, 1, 1, 1));
  add("Checker", {0.5f, -1.2f, 1}, {1.6f, 1.6f}, 30, Color(1, 0.8f, 0.3f, 1));
  add("Disc", {-0.6f, -0.4f, 0}, {1.2f, 1.2f}, 0, Color(0.2f, 0.6f, 1, 0.6f));
  DrawItem spark;
  spark.kind = DrawItem::Kind::Particle;
  spark.picture = "Disc";
  spark.position = {0.9f, 1.6f, -1};
  spark.size = {0.5f, 0.5f};
  spark.color = Color(1, 0.2f, 0.2f, 1);
  list.Add(spark);
  return list;
}

TEST(GoldenImage, TinySceneMatchesTheLookedAtPicture) {
  test::TestPictures pictures;
  pictures.images["Checker"] =
      Checker(16, 4, PackRgba(240, 240, 240, 255), PackRgba(40, 40, 120, 255));
  pictures.images["Disc"] = Disc(32);
  Camera camera;
  camera.orthographicSize = 2;
  camera.background = Color(0.1f, 0.3f, 0.2f, 1);

  OffscreenRender target(96, 128, pictures.Source(), test::DejaVu());
  ASSERT_TRUE(target.ok());
  DrawList list = TinyScene();
  target.Paint(list, camera);
  const Image got = target.ToImage();

  const std::string path =
      std::string(GEMFALL_SOURCE_DIR) + "/tests/platform_sdl/golden/tiny_scene.png";
  if (std::getenv("GEMFALL_UPDATE_GOLDEN")) {
    std::string error;
    ASSERT_TRUE(SavePng(got, path, &error)) << error;
    GTEST_SKIP() << "wrote " << path;
  }
  std::string error;
  const Image want = LoadPng(path, &error);
  ASSERT_FALSE(want.Empty()) << error;
  ASSERT_EQ(want.width, got.width);
  ASSERT_EQ(want.height, got.height);

  // RGB only: the software renderer's alpha channel is not what is shown.
  // A little slack per channel for rounding; a few edge pixels may differ
  // more where filtering meets a rotated edge.
  constexpr int kTolerance = 6;
  int off = 0;
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    const uint32_t a = got.pixels[i], b = want.pixels[i];
    if (std::abs(RedOf(a) - RedOf(b)) > kTolerance ||
        std::abs(GreenOf(a) - GreenOf(b)) > kTolerance ||
        std::abs(BlueOf(a) - BlueOf(b)) > kTolerance)
      ++off;
  }
  EXPECT_LE(off, static_cast<int>(got.pixels.size() / 200))
      << off << " pixels differ from " << path;

  // The golden picture itself is checked at a few points worked out by hand,
  // so a wrong picture cannot be blessed unnoticed. 32 pixels to the unit,
  // world (0, 0) at pixel (48, 64), rows counted from the top.
  auto rgb = [&](int x, int y) {
    const uint32_t p = want.At(x, y);
    return std::array<int, 3>{RedOf(p), GreenOf(p), BlueOf(p)};
  };
  EXPECT_EQ(rgb(2, 125), (std::array<int, 3>{26, 77, 51}));     // background
  EXPECT_EQ(rgb(19, 10), (std::array<int, 3>{240, 240, 240}));  // checker's top-left cell
  EXPECT_EQ(rgb(38, 10), (std::array<int, 3>{40, 40, 120}));    // the cell right of it
  const auto disc = rgb(16, 84);                                // 60 % disc over the background
  EXPECT_NEAR(disc[0], 0.6 * 51 + 0.4 * 26, 3);
  EXPECT_NEAR(disc[1], 0.6 * 153 + 0.4 * 77, 3);
  EXPECT_NEAR(disc[2], 0.6 * 255 + 0.4 * 51, 3);
  EXPECT_EQ(rgb(76, 12), (std::array<int, 3>{255, 51, 51}));  // particle, nearest of all
}

}  // namespace
}  // namespace gf::sdl
