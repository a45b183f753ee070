#include "app/play_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/cli.h"
#include "app/session_hosts.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "play/game_statics.h"
#include "screens/game_scene.h"
#include "store/map_records.h"

namespace gf {
namespace {

std::optional<int> Parse(std::vector<const char*> args, AppOptions& o, std::string* err = nullptr) {
  args.insert(args.begin(), "gemfall");
  std::stringstream out, errs;
  auto status = ParseCommandLine(static_cast<int>(args.size()), args.data(), o, out, errs);
  if (err) *err = errs.str();
  return status;
}

TEST(PlayCommand, TheCommandLineNeedsOneModeAndTakesTheProgramsSeed) {
  const std::vector<std::vector<const char*>> bad = {
      {"play"},
      {"play", "--infinite", "--level", "3"},
      {"play", "--infinite", "--max-seconds", "0"},
      {"play", "--infinite", "--max-seconds", "-1"},
      {"play", "--level", "x"},
      {"play", "--level", "0"},
      {"play", "--level", "-2"},
      {"play", "--level", "151"},
  };
  for (const auto& args : bad) {
    AppOptions o;
    std::string err;
    EXPECT_EQ(Parse(args, o, &err), kUsageError) << args.back();
    // One short line that names what is wrong.
    const std::string line = err.substr(0, err.find('\n'));
    EXPECT_NE(line.find(args.size() > 1 ? "-" : "play"), std::string::npos) << line;
    EXPECT_LT(line.size(), 100u) << line;
  }
  AppOptions o;
  ASSERT_EQ(Parse({"play", "--infinite", "--max-seconds", "90", "--json", "--seed", "9"}, o),
            std::nullopt);
  EXPECT_EQ(o.mode, AppOptions::Mode::PlayBot);
  EXPECT_TRUE(o.play.infinite);
  EXPECT_EQ(o.play.maxSeconds, 90);
  EXPECT_TRUE(o.play.json);
  EXPECT_EQ(o.play.seed, 9u);

  AppOptions t;
  ASSERT_EQ(Parse({"play", "--level", "-1"}, t), std::nullopt);
  EXPECT_EQ(t.play.level, -1);
  EXPECT_EQ(t.play.seed, 1u) << "a bot replays the same game unless told otherwise";
}

// The bot on the headless backend, with a store of its own.
class BotRun : public ::testing::Test {
 protected:
  void SetUp() override { SetPrefs(&prefs); }
  void TearDown() override {
    SetPrefs(nullptr);
    GameStatics::infiniteMode = false;
  }
  PlayReport Play(PlayOptions o) {
    Rng().Seed(o.seed);
    Runtime rt;
    RegisterGameScene(rt);
    HeadlessBackend backend(rt);
    HeadlessHost host(backend);
    return PlayWithBot(host, o);
  }
  MemoryPrefStore prefs;
};

TEST_F(BotRun, AnEndlessRunClimbsStagesAndStoresItsFirstScoreAsTheRecord) {
  PlayOptions o;
  o.infinite = true;
  o.maxSeconds = 35;
  o.seed = 3;
  const PlayReport r = Play(o);
  EXPECT_TRUE(r.ending == PlayReport::Ending::Time || r.ending == PlayReport::Ending::Over)
      << EndingName(r.ending) << " " << r.why;
  EXPECT_GE(r.moves, 20);
  EXPECT_EQ(r.level, 1 + r.moves / 20);
  EXPECT_GT(r.score, 0);
  EXPECT_EQ(r.bestBefore, 0);
  EXPECT_TRUE(r.record);
  EXPECT_EQ(r.best, r.score);
  EXPECT_EQ(prefs.GetInt("Scr2147483647", 0), r.score);
}

TEST_F(BotRun, ASeedReplaysTheSameRun) {
  PlayOptions o;
  o.infinite = true;
  o.maxSeconds = 8;
  o.seed = 21;
  const PlayReport a = Play(o);
  prefs = MemoryPrefStore{};
  const PlayReport b = Play(o);
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_EQ(a.score, b.score);
  EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
}

TEST_F(BotRun, TheTutorialIsWaitedOutAndWonWithinItsTenMoves) {
  PlayOptions o;
  o.level = -1;
  o.seed = 3;
  const PlayReport r = Play(o);
  EXPECT_EQ(r.ending, PlayReport::Ending::Over) << r.why;
  EXPECT_TRUE(r.won);
  EXPECT_GE(r.score, 1500);
  EXPECT_LE(r.moves, 10);
  EXPECT_GT(r.seconds, 5.2) << "nothing is swapped while the finger shows how";
}

}  // namespace
}  // namespace gf
