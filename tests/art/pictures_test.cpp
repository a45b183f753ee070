#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "art/image.h"
#include "art/particle_look.h"
#include "art/picture.h"
#include "art/sound.h"

namespace gf::art {
namespace {

// Every picture name the screens and actors look up.
std::vector<std::string> NamesTheGameUses() {
  std::vector<std::string> n = {"orbs_s",       "Stone",      "status_frozen", "status_bound",
                                "Badge_bomb",   "Badge_plus", "Badge_elec",    "SkyDay",
                                "SkyNight",     "BulbOn",     "BTNR_NEXT",     "BTNR_HEART",
                                "BTNS_SOUND",   "BTNS_FX",    "BTNS_MUTE",     "SelectCircle",
                                "HazardCircle", "Blind",      "Finger",        "Spinner"};
  for (int k = 0; k <= 10; ++k) n.push_back("orbs_" + std::to_string(k));
  for (int b = 1; b <= 5; ++b) n.push_back("Battery" + std::to_string(b));
  char frame[32];
  for (int i = 0; i <= 18; ++i) {
    std::snprintf(frame, sizeof frame, "light_man_%05d", i);
    n.push_back(frame);
  }
  for (int i = 0; i <= 7; ++i) {
    std::snprintf(frame, sizeof frame, "little_light_%05d", i);
    n.push_back(frame);
  }
  return n;
}

TEST(Pictures, EveryNameTheGameUsesResolvesToAVisiblePicture) {
  const auto& listed = PictureNames();
  const std::set<std::string_view> known(listed.begin(), listed.end());
  for (const std::string& name : NamesTheGameUses()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(known.count(name));
    const Image* img = Picture(name);
    ASSERT_NE(img, nullptr);
    ASSERT_FALSE(img->Empty());
    ASSERT_EQ(img->pixels.size(), static_cast<size_t>(img->width) * img->height);
    EXPECT_GT(img->pixelsPerUnit, 0);
    int visible = 0;
    for (uint32_t p : img->pixels) visible += AlphaOf(p) > 128;
    EXPECT_GT(visible, img->width * img->height / 50) << "almost nothing drawn";
  }
}

TEST(Pictures, UnknownNameGivesNothingAndPicturesAreKept) {
  EXPECT_EQ(Picture("orbs_11"), nullptr);
  EXPECT_EQ(Picture(""), nullptr);
  EXPECT_TRUE(RenderPicture("nope").Empty());
  EXPECT_EQ(Picture("Stone"), Picture("Stone"));
  const std::set<std::string_view> unique(PictureNames().begin(), PictureNames().end());
  EXPECT_EQ(unique.size(), PictureNames().size()) << "a name is listed twice";
}

// The map's focus frame, drawn 4.5 by 1.5 units round a 3.7 by 0.9 chip:
// clear over the chip, its line just outside each of the chip's edges.
TEST(Pictures, TheFocusFrameGoesRoundTheChip) {
  const Image* f = Picture("FocusFrame");
  ASSERT_NE(f, nullptr);
  ASSERT_NEAR(f->WorldWidth(), 4.5f, 1e-3);
  ASSERT_NEAR(f->WorldHeight(), 1.5f, 1e-3);
  const auto alphaAt = [&](float x, float y) {  // world units from the centre, y up
    const int px = static_cast<int>((x + 2.25f) * f->pixelsPerUnit);
    const int py = static_cast<int>((0.75f - y) * f->pixelsPerUnit);
    return AlphaOf(f->At(px, py));
  };
  for (const Vec2 inside : {Vec2{0, 0}, Vec2{1.7f, 0.35f}, Vec2{-1.7f, -0.35f}})
    EXPECT_LT(alphaAt(inside.x, inside.y), 40) << inside.x << "," << inside.y;
  for (const Vec2 edge : {Vec2{2.02f, 0}, Vec2{-2.02f, 0}, Vec2{0, 0.6f}, Vec2{0, -0.6f}})
    EXPECT_GT(alphaAt(edge.x, edge.y), 200) << edge.x << "," << edge.y;
}

TEST(Pictures, RenderingIsRepeatable) {
  // Art never draws from the game's generator, so a picture made twice (or
  // made later in a game) is the same picture.
  for (const char* name : {"SkyNight", "Blind", "Stone"}) {
    EXPECT_EQ(RenderPicture(name).pixels, Picture(name)->pixels) << name;
  }
}

TEST(Pictures, BackgroundHelpersAndTheGameThreadFillEachSlotOnce) {
  // At start-up the helpers work from the front of the list while the title
  // asks for what it draws; here the asking thread works from the back, so
  // the two meet on the same slots.
  const auto& names = PictureNames();
  std::vector<const Image*> seen(names.size());
  const Sound* track = nullptr;
  {
    BackgroundGeneration helpers(3);
    for (size_t i = names.size(); i-- > 0;) seen[i] = Picture(names[i]);
    track = SoundClip("AudioTBGM0");
  }
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_NE(seen[i], nullptr) << names[i];
    EXPECT_EQ(Picture(names[i]), seen[i]) << names[i] << " was made twice";
  }
  for (const char* name : {"orbs_0", "TitleSky", "light_man_00018", "ParticleRing"})
    EXPECT_EQ(Picture(name)->pixels, RenderPicture(name).pixels) << name;
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(SoundClip("AudioTBGM0"), track);
  EXPECT_EQ(track->samples, RenderSound("AudioTBGM0").samples);
}

// Under a process limit a helper thread cannot start (std::system_error).
// The game starts all the same, with the helpers it got or none, and the
// pictures are made when asked for.
TEST(Pictures, HelpersThatCannotStartLeaveTheWorkToTheGameThread) {
  for (unsigned allowed : {0u, 1u}) {
    unsigned asked = 0;
    auto start = [&](std::function<void()> body) {
      if (asked++ >= allowed)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      return std::thread(std::move(body));
    };
    std::optional<BackgroundGeneration> helpers;
    ASSERT_NO_THROW(helpers.emplace(3, start)) << allowed;
    EXPECT_EQ(helpers->started(), allowed);
    EXPECT_EQ(asked, allowed + 1) << "one refusal is enough to stop asking";
    for (const char* name : {"orbs_4", "MapSky", "little_light_00003"}) {
      const Image* picture = Picture(name);
      ASSERT_NE(picture, nullptr) << name;
      EXPECT_EQ(picture->pixels, RenderPicture(name).pixels) << name;
    }
    helpers->Wait();
  }
}

TEST(Pictures, GenerateAllFillsEveryCacheSlotWithTheSamePictures) {
  // Start-up generation runs on every core; what it leaves behind must be
  // exactly what the lazy path would have made.
  GenerateAll();
  for (std::string_view name : PictureNames()) {
    const Image* first = Picture(name);
    ASSERT_NE(first, nullptr) << name;
    EXPECT_EQ(Picture(name), first);
  }
  for (const char* name : {"orbs_3", "SkyDay", "light_man_00007", "TitleEmblem"}) {
    EXPECT_EQ(Picture(name)->pixels, RenderPicture(name).pixels) << name;
  }
}

TEST(Pictures, FigureFramesMove) {
  for (const char* prefix : {"light_man_", "little_light_"}) {
    const int frames = std::string(prefix) == "light_man_" ? 19 : 8;
    char a[32], b[32];
    for (int i = 0; i < frames; ++i) {
      std::snprintf(a, sizeof a, "%s%05d", prefix, i);
      std::snprintf(b, sizeof b, "%s%05d", prefix, (i + 1) % frames);
      EXPECT_NE(Picture(a)->pixels, Picture(b)->pixels)
          << a << " and " << b << " are the same frame";
    }
  }
}

TEST(Pictures, FingerPivotSitsOnTheFingertip) {
  const Image& f = *Picture("Finger");
  const int x = static_cast<int>(f.pivotX * f.width),
            yTop = f.height - 1 - static_cast<int>(f.pivotY * f.height);
  // Drawn just below the pivot, empty a little above it.
  EXPECT_GT(AlphaOf(f.At(x, yTop + 6)), 200);
  EXPECT_LT(AlphaOf(f.At(x, std::max(0, yTop - 10))), 200);
}

TEST(ParticleLooks, EveryLookNamesAPicture) {
  for (const char* name : {"BurstBallEffect", "FireworksBlue", "FireworksRed", "FireworksGreen",
                           "MagicPoof", "HeartPickUp", "IceHit", "Smoke"}) {
    SCOPED_TRACE(name);
    const ParticleLook* look = FindParticleLook(name);
    ASSERT_NE(look, nullptr);
    EXPECT_NE(Picture(look->picture), nullptr);
    EXPECT_GT(look->burst + look->rate, 0);
    EXPECT_LE(look->lifeMin, look->lifeMax);
  }
  EXPECT_EQ(FindParticleLook("Sparkles"), nullptr);
  EXPECT_EQ(ParticleLookNames().size(), 8u);
}

TEST(ContactSheet, ShowsEveryPictureAndTheGreyGemRow) {
  const Image sheet = ContactSheet();
  ASSERT_FALSE(sheet.Empty());
  // One 168-texel cell per picture in rows of ten, plus the grey row.
  const size_t rows = (PictureNames().size() + 9) / 10 + 2;
  EXPECT_GE(static_cast<size_t>(sheet.height), rows * 168);
  // The grey row really is grey.
  const uint32_t p = sheet.At(84, sheet.height - 168 - 14 - 84 + 168);
  EXPECT_EQ(RedOf(p), GreenOf(p));
  EXPECT_EQ(GreenOf(p), BlueOf(p));
}

}  // namespace
}  // namespace gf::art
