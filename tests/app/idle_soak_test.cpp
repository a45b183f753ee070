// Hours on one screen with nobody touching the game: the title, the map and
// a level with its pause menu open, on the headless backend with the real
// screens, reached the way a player reaches them. A leak that costs a few
// bytes per frame or a pooled object that never comes home shows up over the
// hours as a curve that keeps rising; what is sampled must stay flat after
// the warm-up.
//
// ./test plays 10 simulated minutes per screen (1 under the sanitizers);
// GEMFALL_SOAK=1 (./test --soak) plays 8 simulated hours per screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_play.h"
#include "app/memory_sample.h"
#include "app/screen_registry.h"
#include "app/session.h"
#include "effects/effect_pools.h"
#include "play/game_manager.h"
#include "screens/map_scene.h"
#include "screens/title_scene.h"

namespace gf {
namespace {

constexpr int kFramesPerHour = 30 * 3600;
constexpr int kSamples = 48;
// The first eighth of the run: the first look of every idle animation
// allocates its tween and routine state, the allocator settles its arenas.
constexpr int kWarmupSamples = kSamples / 8;
// Between two samples of an idle screen the heap in use is the same to the
// byte; what a tween or routine holds at the instant of a sample is a few
// hundred bytes. 4 KiB over the warm-up's highest is less than a leak of
// one byte a frame makes in 10 minutes (18 KB), or of one byte a second in
// 8 hours (28 KB).
constexpr long kHeapToleranceBytes = 4 * 1024;
// The resident set moves in pages, and glibc hands memory back to the
// system only now and then; 256 KiB is 64 pages.
constexpr long kRssToleranceKib = 256;

// Every pool and collection the game keeps across frames. The counts sit
// in a fixed array so that the samples, all made before the run, add
// nothing to the heap they measure.
enum Count {
  kObjects,
  kRoots,
  kDrawList,
  kSoundsPlayed,  // since the sample before
  kSoundsStopped,
  kSpareGems,
  kSpareEssences,
  kBurstRecords,
  kFreeBurstRecords,
  kSlideOrders,
  kMovingGems,
  kBurstEffects,
  kPointLabels,
  kSmokePuffs,
  kTouchWaves,
  kCountKinds
};
constexpr const char* kCountNames[kCountKinds] = {
    "objects",
    "roots",
    "draw list",
    "sounds started per sample",
    "sounds stopped per sample",
    "spare gems",
    "spare essences",
    "burst records",
    "free burst records",
    "slide orders",
    "moving gems",
    "burst effects",
    "point labels",
    "smoke puffs",
    "touch waves",
};
constexpr long kAbsent = -1;  // the open screen has no such pool
using Counts = std::array<long, kCountKinds>;

Counts CountsOf(const Runtime& rt, HeadlessBackend& backend) {
  Counts c;
  c.fill(kAbsent);
  long objects = 0;
  rt.ForEachObject([&](Object&) { ++objects; });
  c[kObjects] = objects;
  c[kRoots] = static_cast<long>(rt.roots().size());
  c[kDrawList] = static_cast<long>(backend.draws().items().size());
  // The headless sound card writes down every sound for the tests to read,
  // for as long as it lives; the soak reads and forgets them, or that
  // transcript would be the one thing growing.
  c[kSoundsPlayed] = static_cast<long>(backend.audio().plays().size());
  c[kSoundsStopped] = static_cast<long>(backend.audio().stops().size());
  backend.audio().ClearRecords();
  const Object* d = rt.screenName() == "GameScene" ? rt.Find("GameDirector") : nullptr;
  if (const GameManager* gm = d ? d->GetComponent<GameManager>() : nullptr) {
    c[kSpareGems] = static_cast<long>(gm->supply.mExtraGems.size());
    c[kSpareEssences] = static_cast<long>(gm->supply.mEsncs.size());
    c[kBurstRecords] = gm->records.RecordCount();
    c[kFreeBurstRecords] = static_cast<long>(gm->records.exBurstInfo.size());
    c[kSlideOrders] = static_cast<long>(gm->board.movs.size());
    c[kMovingGems] = static_cast<long>(gm->gravity.mArrangeHash.size());
    if (const EffectPools* p = gm->pools) {
      c[kBurstEffects] = static_cast<long>(p->mBurstAnims.size());
      c[kPointLabels] = static_cast<long>(p->mPointAnims.size());
      c[kSmokePuffs] = static_cast<long>(p->mSmokeAnims.size());
      c[kTouchWaves] = static_cast<long>(p->mCWaveAnims.size());
    }
  }
  return c;
}

struct Sample {
  long frame = 0;
  long rssKib = 0;
  long heap = 0;
  Counts counts{};
};

struct Screen {
  const char* name;
  const char* scene;  // what must be open all along
  const char* script;
};

std::ostream& operator<<(std::ostream& out, const Screen& s) {
  return out << s.name;
}

const Screen kScreens[] = {
    {"Title", "TitleScene", "frames 20\n"},
    {"Map", "MapScene", "frames 20\ntap BtnScenario\nwait 3\n"},
    {"PausedLevel", "GameScene",
     "frames 20\ntap BtnScenario\nwait 3\ntap LevelBtn1\nwait 5\ntap UIMenuBtn\nwait 3\n"},
};

long IdleFrames() {
  const long soak = test::SoakSetting();
  if (soak) return 8L * kFramesPerHour;
  return test::FastBuild() ? kFramesPerHour / 6 : kFramesPerHour / 60;
}

// What rose after the warm-up beyond its tolerance, one line each.
std::string Growth(const std::vector<Sample>& samples) {
  std::ostringstream bad;
  const auto warm = samples.begin() + kWarmupSamples;
  auto highest = [](auto from, auto to, auto field) {
    long top = std::numeric_limits<long>::min();
    for (auto s = from; s != to; ++s) top = std::max(top, field(*s));
    return top;
  };
  auto lowest = [](auto from, auto to, auto field) {
    long low = std::numeric_limits<long>::max();
    for (auto s = from; s != to; ++s) low = std::min(low, field(*s));
    return low;
  };
  auto check = [&](const std::string& what, auto field, long tolerance) {
    const long before = highest(samples.begin(), warm, field);
    const long after = highest(warm, samples.end(), field);
    if (after > before + tolerance)
      bad << what << " rose from " << before << " to " << after << " (tolerance " << tolerance
          << "); ";
  };
  if (test::MemoryMeasurable()) {
    check(
        "the resident set (KiB)", [](const Sample& s) { return s.rssKib; }, kRssToleranceKib);
    check(
        "the heap in use (bytes)", [](const Sample& s) { return s.heap; }, kHeapToleranceBytes);
  }
  for (int k = 0; k < kCountKinds; ++k) {
    const std::string name = kCountNames[k];
    auto field = [k](const Sample& s) { return s.counts[size_t(k)]; };
    if (k == kSoundsPlayed || k == kSoundsStopped) {
      // A rate, not a pool: a repeating music clip falls into an interval
      // once more or less depending on where the interval starts. A sound
      // started every frame would not pass.
      check(name, field, 1);
      continue;
    }
    check(name, field, 0);
    // A pool that empties is as bad as a list that grows: its objects went
    // somewhere and did not come back.
    const long lowBefore = lowest(samples.begin(), warm, field);
    const long lowAfter = lowest(warm, samples.end(), field);
    if (lowAfter < lowBefore)
      bad << name << " fell from " << lowBefore << " to " << lowAfter << "; ";
  }
  return bad.str();
}

std::string Figures(const Screen& screen, const std::vector<Sample>& samples) {
  const Sample& a = samples[kWarmupSamples];
  const Sample& z = samples.back();
  std::ostringstream f;
  f << screen.name << ": " << z.frame << " frames (" << z.frame / 30 << " simulated s), "
    << samples.size() << " samples; after the warm-up, resident " << a.rssKib << " -> " << z.rssKib
    << " KiB, heap " << a.heap << " -> " << z.heap << " bytes;";
  for (int k = 0; k < kCountKinds; ++k)
    if (z.counts[size_t(k)] != kAbsent) f << " " << kCountNames[k] << " " << z.counts[size_t(k)];
  return f.str();
}

class IdleSoak : public testing::TestWithParam<Screen> {};

TEST_P(IdleSoak, MemoryAndPoolsStayFlat) {
  const Screen& screen = GetParam();
  test::HeadlessGame game;
  RegisterTitleScene(game.rt);
  RegisterMapScene(game.rt);
  Rng().Seed(1);
  ASSERT_TRUE(game.rt.LoadScreenNow(StartScreen()));
  ParsedScript script = ParseScript(screen.script);
  ASSERT_FALSE(script.error);
  std::ostringstream out;
  std::string error;
  ASSERT_EQ(RunSession(script.commands, game.host, out, &error), 0) << error;
  ASSERT_EQ(game.rt.screenName(), screen.scene);
  if (std::string(screen.name) == "PausedLevel") {
    const GameManager* gm = game.rt.Find("GameDirector")->GetComponent<GameManager>();
    ASSERT_TRUE(gm->uxMenu) << "the pause menu did not open";
  }

  const long frames = IdleFrames();
  const long every = frames / kSamples;
  std::vector<Sample> samples(kSamples);
  game.backend.audio().ClearRecords();
  for (long f = 0, n = 0; f < frames && n < kSamples; ++f) {
    game.backend.Frame();
    if ((f + 1) % every) continue;
    ASSERT_EQ(game.rt.screenName(), screen.scene) << "the screen changed at frame " << f;
    Sample& s = samples[size_t(n++)];
    s.frame = f + 1;
    s.rssKib = test::ResidentKib();
    s.heap = test::HeapInUse();
    s.counts = CountsOf(game.rt, game.backend);
  }
  const std::string grew = Growth(samples);
  EXPECT_TRUE(grew.empty()) << grew;
  std::cout << Figures(screen, samples) << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Screens, IdleSoak, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gf
