#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/player_notice.h"

namespace gf::sdl {
namespace {

int OpaqueTexels(const TextCache::Line& line) {
  int n = 0;
  for (int y = 0; y < line.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(
                                                            line.surface->pixels) +
                                                        y * line.surface->pitch);
    for (int x = 0; x < line.width; ++x) n += AlphaOf(row[x]) == 255;
  }
  return n;
}

// No font file (none found, or one that is not a font): the text is set in
// the built-in letters, measured as it is drawn, so a text fitted to a box
// stays in it; the player is told once, however many caches meet the lack.
TEST(TextCache, WithoutAFontSetsTextInTheBuiltInLetters) {
  const std::string junk = testing::TempDir() + "gemfall-not-a-font.ttf";
  std::ofstream(junk) << "not a font";
  struct Case {
    const char* name;
    std::string path;
  };
  for (const Case& c : {Case{"no file", ""}, Case{"not a font", junk}}) {
    SCOPED_TRACE(c.name);
    PlayerNotice::Reset();
    for (int round = 0; round < 2; ++round) {
      TextCache cache([&](bool) { return c.path; });
      const TextCache::Line line = cache.Get("Play levels\nMarathon", 33, true, 0);
      ASSERT_NE(line.surface, nullptr);
      EXPECT_TRUE(cache.usesBuiltInFace(true));
      EXPECT_EQ(line.height, 2 * 33);
      EXPECT_GT(OpaqueTexels(line), 200);

      const TextCache::Fitted& fit =
          cache.Fit("Progress could not be saved: the disk is full", 30, false, 220, 200, true, 15);
      EXPECT_TRUE(fit.fits);
      EXPECT_GT(fit.lines, 1);
      const TextCache::Line fitted = cache.Get(fit.text, fit.lineHeight, false, -1);
      ASSERT_NE(fitted.surface, nullptr);
      EXPECT_LE(fitted.width, 220);
      EXPECT_EQ(fitted.width, fit.width);
      EXPECT_EQ(fitted.height, fit.lines * fit.lineHeight);
    }
    EXPECT_TRUE(PlayerNotice::Take().has_value());
    EXPECT_FALSE(PlayerNotice::Take().has_value());
  }
  std::filesystem::remove(junk);
  PlayerNotice::Reset();
}

}  // namespace
}  // namespace gf::sdl
