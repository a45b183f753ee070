/*
 * Runs whole scripts through ParseScript and RunSession against a headless backend, and checks
 * what the screen, the output and the clock show afterwards. A test first loads a screen, then Run
 * plays its script on the fixture's one runtime. A small probe component records the input frame
 * by frame, which shows how script commands turn into pointer and key states. The demo screen
 * covers the rest: dump, shot, sound and quitting.
 */
#include "app/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/demo_scene.h"
#include "app/screen_registry.h"
#include "app/session_hosts.h"
#include "platform/collider.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/sdl/offscreen.h"

namespace gf {
namespace {

// Writes down the pointer and keys of every frame.
class InputProbe : public ComponentT<InputProbe> {
 public:
  // One record per frame that had input. Update fills it by position, so a new field must be added
  // at the same place in both.
  struct Seen {
    uint64_t frame;
    bool down, held, up, back, menu;
    Vec2 at;
    bool enter = false, start = false, left = false;
  };
  std::vector<Seen> seen;
  void Update() override {
    const Input& in = runtime().input;
    // Frames with none of these inputs leave no record, so the tests can take the number of
    // records as the number of input frames. An input missing from this condition would go unseen
    // unless another one came in the same frame.
    if (in.mouseDown || in.mouseHeld || in.mouseUp || in.backKey || in.menuKey || in.keyEnter ||
        in.padStart || in.keyLeft)
      seen.push_back({runtime().clock.frame, in.mouseDown, in.mouseHeld, in.mouseUp, in.backKey,
                      in.menuKey, in.mousePosition, in.keyEnter, in.padStart, in.keyLeft});
  }
};

std::vector<ScriptCommand> Parse(const char* text) {
  ParsedScript s = ParseScript(text);
  EXPECT_FALSE(s.error) << s.error->message;
  return s.commands;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder runs when the screen is loaded, not here. Until LoadScreenNow("Probe") has run,
    // probe is null, and it points to a component that belongs to the screen's button.
    rt.RegisterScreen("Probe", [this](Runtime& r) {
      Object* button = r.CreateObject("Button");
      // From the middle of the 540 x 960 screen: 270 + 1 * 96 = 366 across and 480 + 2 * 96 = 672
      // up.
      button->localPosition = {1, 2, 0};  // 96 px to the unit: screen (366, 672)
      button->AddComponent<BoxCollider>()->size = {1, 0.5f};
      probe = button->AddComponent<InputProbe>();
      // Has no collider on purpose: it is the object that exists but cannot be tapped.
      r.CreateObject("Label");
    });
    RegisterScreens(rt);
  }
  // Each call makes a new host over the same backend, so the screen, the clock and the text in out
  // carry on from one call to the next. Without an error pointer the message is dropped and only
  // the status is returned.
  int Run(const char* script, std::string* error = nullptr) {
    HeadlessHost host(backend);
    std::string e;
    const int status = RunSession(Parse(script), host, out, error ? error : &e);
    return status;
  }
  // Must stay declared before the backend, which is built from it and is destroyed first.
  Runtime rt;
  HeadlessBackend backend{rt};
  InputProbe* probe = nullptr;
  std::stringstream out;
};

TEST_F(SessionTest, ScriptPixelsCountFromTheTopAndEachInputGetsItsOwnFrame) {
  rt.LoadScreenNow("Probe");
  ASSERT_EQ(Run("press 10 60\ndrag 20 900\nrelease\nkey back\nkey menu\ntap Button\n"), 0);
  const auto& s = probe->seen;
  // Six commands give seven records, since a tap takes two frames: one for down and one for up.
  ASSERT_EQ(s.size(), 7u);
  EXPECT_TRUE(s[0].down);
  EXPECT_EQ(s[0].at, Vec2(10, 900));  // 960 - 60
  EXPECT_TRUE(s[1].held && !s[1].down);
  // The drag to 900 from the top lands at 960 - 900 = 60 from the bottom.
  EXPECT_EQ(s[1].at, Vec2(20, 60));
  EXPECT_TRUE(s[2].up);
  // A release names no place, so the pointer stays where the drag left it.
  EXPECT_EQ(s[2].at, Vec2(20, 60));
  EXPECT_TRUE(s[3].back && !s[3].menu);
  EXPECT_TRUE(s[4].menu && !s[4].back);
  EXPECT_TRUE(s[5].down);
  EXPECT_EQ(s[5].at, Vec2(366, 672));  // the collider's centre
  EXPECT_TRUE(s[6].up);
  // Consecutive frame numbers prove that no idle frame slips in between two inputs and that no two
  // share a frame.
  for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i].frame, s[i - 1].frame + 1);
}

TEST_F(SessionTest, PadButtonsArriveAsTheKeysTheyStandForOneFrameEach) {
  rt.LoadScreenNow("Probe");
  ASSERT_EQ(Run("pad b\npad start\npad a\npad left\n"), 0);
  const auto& s = probe->seen;
  ASSERT_EQ(s.size(), 4u);
  // The b button comes in as the back key, and below, a comes in as enter. Start has a flag of its
  // own and must not set enter as well.
  EXPECT_TRUE(s[0].back && !s[0].start);
  EXPECT_TRUE(s[1].start && !s[1].enter);
  EXPECT_TRUE(s[2].enter && !s[2].back);
  EXPECT_TRUE(s[3].left);
  for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i].frame, s[i - 1].frame + 1);
}

TEST_F(SessionTest, WaitAndFramesRunTheFramesThatCoverTheTime) {
  rt.LoadScreenNow("Probe");
  ASSERT_EQ(Run("frames 4\nwait 0.1\nwait 1\nwait 0\nframes 0\n"), 0);
  // Time is covered at 30 frames a second: 0.1 s takes 3 frames and 1 s takes 30. A zero wait and
  // zero frames add nothing, so the sum is 37.
  EXPECT_EQ(rt.clock.frame, 4u + 3u + 30u);
}

TEST_F(SessionTest, AFailingCommandStopsWithItsLine) {
  rt.LoadScreenNow("Probe");
  struct Case {
    const char* script;
    const char* says;
  };
  const Case cases[] = {
      {"frames 1\ntap Nobody\nframes 5\n", "line 2: tap Nobody: no such object"},
      {"tap Label\n", "line 1: tap Label: the object has no collider"},
      {"shot /no/such/folder/x.png\n", "line 1: shot: cannot write"},
  };
  for (const Case& c : cases) {
    // The clock runs on from case to case, so each case is measured from its own start. The first
    // script may use one frame before its bad line; had "frames 5" run too, the limit below would
    // be passed.
    const uint64_t before = rt.clock.frame;
    std::string error;
    EXPECT_EQ(Run(c.script, &error), 1) << c.script;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_LE(rt.clock.frame, before + 1) << "ran on after the failure";
  }
  // The button still has its collider and is still found by name, but being inactive it gets a
  // different refusal from the two tap cases above.
  rt.Find("Button")->SetActive(false);
  std::string error;
  EXPECT_EQ(Run("tap Button\n", &error), 1);
  EXPECT_NE(error.find("cannot be hit"), std::string::npos) << error;
}

TEST_F(SessionTest, TheGameQuittingEndsTheSessionWell) {
  rt.LoadScreenNow(kDemoScene);
  // The demo quits on the back key; nothing after it runs.
  EXPECT_EQ(Run("key back\ndump\nframes 100\n"), 0);
  EXPECT_TRUE(backend.device().QuitRequested());
  // The dump after the quit would have written a line here, and the 100 frames would have moved
  // the clock far past 2.
  EXPECT_EQ(out.str(), "");
  EXPECT_LE(rt.clock.frame, 2u);
}

TEST_F(SessionTest, TheDemoScreenEndToEnd) {
  rt.LoadScreenNow(kDemoScene);
  // The process id in the name keeps test processes running at the same time from writing the same
  // picture.
  const std::string shot =
      testing::TempDir() + "gemfall-session-shot-" + std::to_string(getpid()) + ".png";
  const std::string script = "frames 3\ntap Gem1\nwait 0.5\ndump\nshot " + shot + "\n";
  std::string error;
  ASSERT_EQ(Run(script.c_str(), &error), 0) << error;

  // One line, valid JSON, with the screen's objects and the director.
  const std::string text = out.str();
  // Must hold before the parse: the whole output is read as a single JSON value.
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  const nlohmann::json dump = nlohmann::json::parse(text);
  EXPECT_EQ(dump["scene"], "DemoScene");
  std::set<std::string> roots;
  for (const auto& o : dump["objects"]) roots.insert(o["name"]);
  for (const char* name : {"Backdrop", "Title", "Gems", "Spinner", "Hint", "GameDirector"})
    EXPECT_TRUE(roots.count(name)) << name;
  const auto gems = std::find_if(dump["objects"].begin(), dump["objects"].end(),
                                 [](const nlohmann::json& o) { return o["name"] == "Gems"; });
  ASSERT_EQ((*gems)["children"].size(), 6u);
  const nlohmann::json& gem1 = (*gems)["children"][1];
  EXPECT_EQ(gem1["name"], "Gem1");
  EXPECT_EQ(gem1["sprite"], "orbs_1");
  EXPECT_EQ(gem1["active"], true);
  EXPECT_EQ(gem1["pos"], nlohmann::json::parse("[0.0, 1.3, 0.0]"));
  EXPECT_EQ(gem1["color"].size(), 4u);
  // A gem draws no text, and the dump leaves the key out instead of writing an empty one.
  EXPECT_FALSE(gem1.contains("text"));
  // The director's count and the hint's text below both come from the one tap, so they show that
  // it went through the collider into the game.
  EXPECT_EQ(dump["director"]["taps"], 1);
  EXPECT_EQ(dump["director"]["lastTapped"], "Gem1");
  const auto hint = std::find_if(dump["objects"].begin(), dump["objects"].end(),
                                 [](const nlohmann::json& o) { return o["name"] == "Hint"; });
  EXPECT_EQ((*hint)["text"], "Gem1 tapped (1)");
  // The tap played the touch sound.
  EXPECT_EQ(backend.audio().PlayCount("AudioTouch"), 1);

  // The shot is the whole screen and shows something.
  const Image img = sdl::LoadPng(shot, &error);
  ASSERT_EQ(img.width, 540) << error;
  ASSERT_EQ(img.height, 960);
  // An empty or flat picture would have the right size too, but only a few colours.
  std::set<uint32_t> colours(img.pixels.begin(), img.pixels.end());
  EXPECT_GT(colours.size(), 100u);
  std::filesystem::remove(shot);
}

TEST_F(SessionTest, WithoutADirectorTheDumpSaysNull) {
  rt.LoadScreenNow("Probe");
  ASSERT_EQ(Run("dump\n"), 0);
  const nlohmann::json dump = nlohmann::json::parse(out.str());
  EXPECT_TRUE(dump["director"].is_null());
  ASSERT_EQ(dump["objects"].size(), 2u);
  EXPECT_EQ(dump["objects"][0]["pos"], nlohmann::json::parse("[1.0, 2.0, 0.0]"));
  EXPECT_FALSE(dump["objects"][0].contains("sprite"));
  EXPECT_FALSE(dump["objects"][0].contains("color"));
}

}  // namespace
}  // namespace gf
