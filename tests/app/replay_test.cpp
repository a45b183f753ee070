#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/play_command.h"
#include "app/replay_command.h"
#include "app/replay_file.h"
#include "app/screen_registry.h"
#include "app/session_hosts.h"
#include "app/session_recorder.h"
#include "art/sound.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "play/game_statics.h"
#include "screens/game_scene.h"

namespace gf {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Frames of input as a backend would leave them, each built on the last
// after its edges were cleared.
std::vector<Input> Frames(const std::vector<std::function<void(Input&)>>& steps) {
  std::vector<Input> out;
  Input in;
  for (const auto& step : steps) {
    in.BeginFrame();
    step(in);
    out.push_back(in);
  }
  return out;
}

TEST(ReplayFile, EveryFrameOfInputComesBackExactlyThroughTheText) {
  const Vec2 odd{147.13208f, 275.220123f};
  const std::vector<Input> frames = Frames({
      [](Input&) {},
      [&](Input& in) {
        in.mousePosition = odd;
        in.mouseDown = in.mouseHeld = true;
      },
      [](Input& in) {
        in.mousePosition = {1e-7f, 959.999f};
      },
      [](Input& in) {
        // Down and up in one frame, as two SDL events can fall.
        in.mouseDown = in.mouseUp = true;
        in.mouseHeld = false;
      },
      [](Input& in) {
        in.touches.push_back({0, TouchPhase::Began, {10, 20}});
      },
      [](Input& in) {
        in.touches[0].phase = TouchPhase::Moved;
        in.touches[0].position = {11.5f, 22.25f};
        in.touches.push_back({1, TouchPhase::Began, {300, 40}});
      },
      [](Input& in) { in.touches[0].phase = TouchPhase::Ended; },
      [](Input& in) { in.touches[0].phase = TouchPhase::Canceled; },
      [](Input& in) {
        in.backKey = in.menuKey = true;
        in.wheelDelta = -2.5f;
      },
      [](Input& in) {
        in.keyUp = in.keyDown = in.keyLeft = in.keyRight = true;
        in.keyEnter = in.keySpace = in.keyTab = true;
      },
      // A backend that left the button held without a down edge.
      [](Input& in) { in.mouseHeld = true; },
      [](Input&) {},
      [](Input&) {},
  });

  std::stringstream file;
  ReplayHeader header;
  header.version = "9.9";
  header.seed = 18446744073709551615ull;
  header.scene = "GameScene";
  header.level = -3;
  header.infinite = true;
  header.ads = false;
  header.limit = 12.5;
  header.prefs = {{"Scr-3", 7}, {"StatHeart", -1}};
  {
    InputRecorder rec(file, header);
    for (size_t i = 0; i < frames.size(); ++i) rec.Record(frames[i], i + 1);
    rec.Finish();
  }
  const ParsedReplay parsed = ParseReplay(file.str());
  ASSERT_FALSE(parsed.error) << *parsed.error << "\n" << file.str();
  const ReplayHeader& h = parsed.replay.header;
  EXPECT_EQ(h.version, "9.9");
  EXPECT_EQ(h.seed, header.seed);
  EXPECT_EQ(h.scene, "GameScene");
  EXPECT_EQ(h.level, -3);
  EXPECT_TRUE(h.infinite);
  EXPECT_FALSE(h.ads);
  EXPECT_EQ(h.limit, 12.5);
  EXPECT_EQ(h.prefs, header.prefs);
  // Quiet frames at the end still count: the session ran through them.
  EXPECT_EQ(parsed.replay.endFrame, frames.size());

  InputPlayer player(parsed.replay);
  for (size_t i = 0; i < frames.size(); ++i) {
    Input in;
    in.mousePosition = {-1, -1};  // whatever the backend had is replaced
    player.Apply(in, i + 1);
    EXPECT_TRUE(SameInput(in, frames[i])) << "frame " << i + 1 << "\n" << file.str();
  }
  EXPECT_TRUE(player.Done(frames.size()));
}

TEST(ReplayFile, QuietFramesWriteNothing) {
  std::stringstream file;
  ReplayHeader header;
  header.scene = "TitleScene";
  InputRecorder rec(file, header);
  Input in;
  for (uint64_t f = 1; f <= 100; ++f) rec.Record(in, f);
  in.backKey = true;
  rec.Record(in, 101);
  rec.Finish();
  const ParsedReplay parsed = ParseReplay(file.str());
  ASSERT_FALSE(parsed.error) << *parsed.error;
  ASSERT_EQ(parsed.replay.events.size(), 1u);
  EXPECT_EQ(FormatEvent(parsed.replay.events[0]), "101 back");
}

TEST(ReplayFile, ReportsTheFirstBadLine) {
  const std::string head = "gemfall-replay 1\nversion 1\nseed 1\nscene TitleScene\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 1: empty: not a gemfall replay"},
      {"gemfall-script 1\n", "line 1: not a gemfall replay"},
      {"gemfall-replay 2\n", "line 1: replay format 2, this build reads 1"},
      {"gemfall-replay 1\nversion 1\n", "no scene line"},
      {head + "5 down\n4 up\n", "line 6: frame 4 comes after frame 5"},
      {head + "5 jump\n", "line 5: unknown event \"jump\""},
      {head + "5 m 1\n", "line 5: m takes 2 values"},
      {head + "5 m 1 nan\n", "line 5: m: not two numbers"},
      {head + "5 t 1 0 x 3 4\n", "line 5: t: finger 1 is not ID PHASE X Y"},
      {head + "5 t 2 0 b 3 4\n", "line 5: t takes a count"},
      {head + "5 key escape\n", "line 5: key: unknown key \"escape\""},
      {head + "5 held 2\n", "line 5: held takes 0 or 1"},
      {head + "end 9\n5 down\n", "line 6: nothing may follow the end line"},
      {head + "7 down\nend 6\n", "line 6: the end comes before the last event"},
      {head + "seed -1\n", "line 5: cannot read \"seed -1\""},
      {head + "pref Scr1 lots\n", "line 5: pref takes KEY VALUE"},
      // Numbers beyond what a session holds. 4 * (2^62 + 1) wraps to 4 in
      // 64 bits, so this count once passed for one finger and read on past
      // the line's words.
      {head + "1 t 4611686018427387905 0 b 1 1\n", "line 5: t takes a count of fingers from 0 to 32"},
      {head + "1 t 33" + std::string(33 * 8, ' ') + "\n", "line 5: t takes a count of fingers"},
      {head + "end 18446744073709551615\n", "line 5: end 18446744073709551615 is past the 2592000 frames (a day)"},
      {head + "2592001 down\n", "line 5: frame 2592001 is past the 2592000 frames"},
      {head + "1 m 1e7 0\n", "line 5: m: not two numbers within 1000000 pixels"},
      {head + "1 t 1 0 b 0 -2e6\n", "line 5: t: finger 1 is not ID PHASE X Y"},
      {head + "1 wheel 1e30\n", "line 5: wheel: not a number of notches"},
      {head + "screen 100000 100000\n", "line 5: screen takes WIDTH HEIGHT, each from 1 to 16384"},
      {head + "screen 0 960\n", "line 5: screen takes WIDTH HEIGHT"},
      {head + "level 151\n", "line 5: level takes a level number from -5 to 150"},
      {head + "limit 1e300\n", "line 5: limit takes a number of seconds up to a day"},
      // What the file says is echoed escaped, and a long line cut short.
      {head + "5 jump\x1b[2J\n", "line 5: unknown event \"jump\\x1b[2J\""},
      {head + "\x1b]0;x\x07 " + std::string(500, 'y') + "\n",
       "line 5: cannot read \"\\x1b]0;x\\x07 yyyy"},
  };
  for (const auto& c : cases) {
    const ParsedReplay parsed = ParseReplay(c.text);
    ASSERT_TRUE(parsed.error) << c.text;
    EXPECT_NE(parsed.error->find(c.error), std::string::npos) << *parsed.error << "\n" << c.text;
  }
  for (const auto& c : cases) {
    const ParsedReplay parsed = ParseReplay(c.text);
    ASSERT_TRUE(parsed.error);
    EXPECT_LT(parsed.error->size(), 200u) << *parsed.error;
    for (char ch : *parsed.error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << *parsed.error;
  }
  // Counts: a million events and a hundred thousand stored values at most.
  std::string many = head;
  for (size_t i = 0; i <= ReplayLimits::kEvents; ++i) many += "1 up\n";
  const ParsedReplay tooMany = ParseReplay(many);
  ASSERT_TRUE(tooMany.error);
  EXPECT_EQ(*tooMany.error, "line " + std::to_string(5 + ReplayLimits::kEvents) +
                                ": more than 1000000 events");
  std::string prefs = head;
  for (size_t i = 0; i <= ReplayLimits::kPrefs; ++i) prefs += "pref K" + std::to_string(i) + " 1\n";
  const ParsedReplay tooManyPrefs = ParseReplay(prefs);
  ASSERT_TRUE(tooManyPrefs.error);
  EXPECT_NE(tooManyPrefs.error->find("more than 100000 pref lines"), std::string::npos);
  // The edges themselves are a session's own.
  const ParsedReplay edges = ParseReplay(head + "screen 16384 1\nlevel -5\n1 t 32" +
                                         [] {
                                           std::string f;
                                           for (int i = 0; i < 32; ++i) f += " 0 m -1e6 1e6";
                                           return f;
                                         }() +
                                         "\n2592000 wheel -10000\nend 2592000\n");
  ASSERT_FALSE(edges.error) << *edges.error;
  EXPECT_EQ(edges.replay.events[0].touches.size(), 32u);
  EXPECT_EQ(edges.replay.endFrame, ReplayLimits::kFrames);

  // Without an end line (a session that crashed) it runs to its last event.
  const ParsedReplay cut = ParseReplay(head + "# a comment\n\n12 down\n40 up\n");
  ASSERT_FALSE(cut.error) << *cut.error;
  EXPECT_EQ(cut.replay.endFrame, 40u);
}

// A session that outgrows a replay is recorded up to the frame before, and
// the file still reads; the recorder says it is full.
TEST(ReplayFile, TheRecorderStopsWhereTheReaderWould) {
  ReplayHeader header;
  header.scene = "TitleScene";
  Input down;
  down.mouseDown = down.mouseHeld = true;
  Input far = down;
  far.mousePosition = {2e6f, 0};
  Input hands;
  hands.touches.resize(ReplayLimits::kFingers + 1);
  const struct {
    const char* name;
    Input input;
    uint64_t frame;
  } cases[] = {
      {"a frame past a day", down, ReplayLimits::kFrames + 1},
      {"a pointer off every screen", far, 3},
      {"more fingers than a replay takes", hands, 3},
  };
  for (const auto& c : cases) {
    std::stringstream file;
    InputRecorder rec(file, header);
    rec.Record(down, 2);
    EXPECT_FALSE(rec.full()) << c.name;
    rec.Record(c.input, c.frame);
    rec.Record(Input{}, c.frame + 1);
    rec.Finish();
    EXPECT_TRUE(rec.full()) << c.name;
    const ParsedReplay parsed = ParseReplay(file.str());
    ASSERT_FALSE(parsed.error) << c.name << ": " << *parsed.error;
    EXPECT_EQ(parsed.replay.endFrame, 2u) << c.name;
    EXPECT_EQ(parsed.replay.events.size(), 1u) << c.name;
  }
}

// A bot's level, recorded where input enters the runtime, then played back
// on a fresh runtime: the same end, down to the hash.
TEST(ReplaySession, ARecordedBotLevelReplaysToTheSameState) {
  // A name of this process's own, so that two test runs at once do not
  // write one file.
  const std::string path =
      testing::TempDir() + "gemfall-replay-bot-" + std::to_string(getpid()) + ".txt";
  PlayOptions o;
  o.level = 4;
  o.seed = 11;
  MemoryPrefStore store;
  store.SetInt("Scr4", 1234);
  SetPrefs(&store);
  Rng().Seed(o.seed);
  PlayReport played;
  {
    Runtime rt;
    RegisterGameScene(rt);
    HeadlessBackend backend(rt);
    backend.audio().clipSeconds = art::ClipSeconds;
    GameStatics::lvlNo = 4;
    GameStatics::infiniteMode = false;
    ReplayHeader header = SessionHeader(rt, o.seed, "GameScene", store);
    header.limit = o.maxSeconds;
    std::string error;
    auto recorder = SessionRecorder::Open(rt, path, header, &error);
    ASSERT_TRUE(recorder) << error;
    HeadlessHost host(backend);
    played = PlayWithBot(host, o);
  }
  SetPrefs(nullptr);
  ASSERT_EQ(played.ending, PlayReport::Ending::Over) << played.why;
  ASSERT_GT(played.moves, 0);

  const ParsedReplay parsed = ParseReplay(Slurp(path));
  ASSERT_FALSE(parsed.error) << *parsed.error;
  EXPECT_EQ(parsed.replay.header.prefs, (std::vector<std::pair<std::string, int>>{{"Scr4", 1234}}));
  const ReplayOutcome replayed = ReplayHeadless(parsed.replay);
  EXPECT_FALSE(replayed.otherVersion);
  EXPECT_EQ(replayed.report.stateHash, played.stateHash);
  EXPECT_EQ(OutcomeJson(replayed), ReportJson(played, o));
  EXPECT_EQ(replayed.report.bestBefore, 1234);

  // One event moved a frame later is another game.
  Replay shifted = parsed.replay;
  for (ReplayEvent& e : shifted.events)
    if (e.kind == ReplayEvent::Kind::Down) {
      ++e.frame;
      break;
    }
  EXPECT_NE(ReplayHeadless(shifted).report.stateHash, played.stateHash);
  std::filesystem::remove(path);
}

// Replays kept as regression cases, each beside the outcome it reached when
// it was recorded. One was recorded in the window under Xvfb, its clicks
// pushed through SDL's event queue. A change of any rule shows up here.
TEST(ReplaySession, KeptReplaysReachTheirRecordedOutcome) {
  const std::filesystem::path dir = std::filesystem::path(GEMFALL_SOURCE_DIR) / "tests/app/replays";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".replay") continue;
    ++count;
    const ParsedReplay parsed = ParseReplay(Slurp(entry.path().string()));
    ASSERT_FALSE(parsed.error) << entry.path() << ": " << *parsed.error;
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".json");
    const nlohmann::json want = nlohmann::json::parse(Slurp(expected.string()));
    const nlohmann::json got = OutcomeJson(ReplayHeadless(parsed.replay));
    // Every field kept with the replay must come out again; fields the
    // outcome gained since are no regression.
    ASSERT_TRUE(want.contains("stateHash")) << expected;
    for (const auto& [key, value] : want.items())
      EXPECT_EQ(got.value(key, nlohmann::json()), value) << entry.path() << ": " << key;
  }
  EXPECT_GE(count, 3);
}

}  // namespace
}  // namespace gf
