#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/image.h"
#include "art/picture.h"

namespace gf::art {
namespace {

const Image& Gem(int kind) {
  return *Picture("orbs_" + std::to_string(kind));
}

int Diff(float a, int b) {
  return std::abs(static_cast<int>(std::lround(a * 255)) - b);
}

TEST(GemPictures, SampledTexelIsTheBodyColour) {
  // The gem actor builds its colour table from texel (30, 30) counted from the
  // lower-left corner; the body must be flat there, so a neighbourhood of it
  // (a texel off either way) must show the same colour, opaque.
  for (int k = 0; k <= 10; ++k) {
    SCOPED_TRACE("orbs_" + std::to_string(k));
    const Image& g = Gem(k);
    ASSERT_EQ(g.width, kGemTexels);
    ASSERT_EQ(g.height, kGemTexels);
    const Color want = GemBodyColor(k);
    const Color got = g.TexelFromBottomLeft(kGemSampleTexel, kGemSampleTexel);
    EXPECT_FLOAT_EQ(got.a, 1.0f);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const uint32_t p = g.At(kGemSampleTexel + dx, g.height - 1 - kGemSampleTexel - dy);
        EXPECT_LE(Diff(want.r, RedOf(p)), 2) << dx << "," << dy;
        EXPECT_LE(Diff(want.g, GreenOf(p)), 2) << dx << "," << dy;
        EXPECT_LE(Diff(want.b, BlueOf(p)), 2) << dx << "," << dy;
        EXPECT_EQ(AlphaOf(p), 255);
      }
    }
  }
}

// The gem actor's colour table is read without making the pictures.
TEST(GemPictures, SampledTexelIsKnownWithoutThePicture) {
  for (int k = 0; k <= 10; ++k) {
    const Image& g = Gem(k);
    EXPECT_EQ(GemSampledTexel("orbs_" + std::to_string(k)),
              g.At(kGemSampleTexel, g.height - 1 - kGemSampleTexel))
        << "orbs_" << k;
  }
  for (const char* other : {"orbs_s", "orbs_11", "orbs_01", "orbs_", "Stone", "orbs_-1"})
    EXPECT_EQ(GemSampledTexel(other), std::nullopt) << other;
}

TEST(GemPictures, ColourKindsAreWellApart) {
  for (int a = 1; a <= 10; ++a) {
    for (int b = a + 1; b <= 10; ++b) {
      const Color x = GemBodyColor(a), y = GemBodyColor(b);
      const float d = std::sqrt((x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) +
                                (x.b - y.b) * (x.b - y.b));
      EXPECT_GT(d, 0.25f) << "kinds " << a << " and " << b << " look alike";
    }
  }
  EXPECT_EQ(GemBodyColor(101), (Color{1, 1, 1, 1}));
}

// Without colour the kinds must still differ: compare the greyscale pictures
// texel by texel and demand that a good share of the picture differs clearly.
TEST(GemPictures, KindsDifferInGreyscale) {
  for (int a = 1; a <= 10; ++a) {
    const Image ga = Greyscale(Gem(a));
    for (int b = a + 1; b <= 10; ++b) {
      const Image gb = Greyscale(Gem(b));
      int differ = 0;
      for (size_t i = 0; i < ga.pixels.size(); ++i) {
        const uint32_t p = ga.pixels[i], q = gb.pixels[i];
        const bool shapeDiffers = (AlphaOf(p) > 128) != (AlphaOf(q) > 128);
        const bool markDiffers =
            AlphaOf(p) > 128 && AlphaOf(q) > 128 && std::abs(RedOf(p) - RedOf(q)) > 60;
        differ += shapeDiffers || markDiffers;
      }
      EXPECT_GT(differ, static_cast<int>(ga.pixels.size()) / 25) << "kinds " << a << " and " << b;
    }
  }
}

TEST(GemPictures, OverlaysLeaveTheGemVisible) {
  // Ice and cables sit over a gem: its middle must still show through.
  for (const char* name :
       {"status_frozen", "status_bound", "Badge_bomb", "Badge_plus", "Badge_elec"}) {
    const Image& o = *Picture(name);
    int seeThrough = 0, total = 0;
    for (int y = o.height / 4; y < o.height * 3 / 4; ++y) {
      for (int x = o.width / 4; x < o.width * 3 / 4; ++x) {
        ++total;
        seeThrough += AlphaOf(o.At(x, y)) < 200;
      }
    }
    EXPECT_GT(seeThrough, total / 4) << name;
  }
}

}  // namespace
}  // namespace gf::art
