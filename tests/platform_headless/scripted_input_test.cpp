/*
 * Checks how ScriptedInput spreads queued actions over frames. A test queues everything up front,
 * then each BeginFrame takes actions from the front of the queue until one needs a device
 * (pointer, finger or key) that has already changed in that frame. That action and all behind it
 * wait, so order is kept. Most results are compared as one line of text per frame.
 */
#include "platform/headless/scripted_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gf {
namespace {

// One frame of input as text: mouse edges and position, touches, keys.
std::string Describe(const Input& in) {
  std::string s;
  if (in.mouseDown) s += "down ";
  if (in.mouseHeld) s += "held ";
  if (in.mouseUp) s += "up ";
  if (in.mouseDown || in.mouseHeld || in.mouseUp)
    s += std::to_string(static_cast<int>(in.mousePosition.x)) + "," +
         std::to_string(static_cast<int>(in.mousePosition.y)) + " ";
  // Indexed by the number of the TouchPhase, so the words must stay in the order of that enum.
  static const char* kPhase[] = {"began", "moved", "still", "ended", "cancelled"};
  for (const Touch& t : in.touches)
    s += "#" + std::to_string(t.fingerId) + " " + kPhase[static_cast<int>(t.phase)] + " ";
  if (in.backKey) s += "back ";
  if (in.menuKey) s += "menu ";
  // An idle frame reads "-". This must come before the pop_back, which drops the trailing space
  // and may not be called on an empty string.
  if (s.empty()) return "-";
  s.pop_back();
  return s;
}

std::vector<std::string> Frames(ScriptedInput& script, int frames) {
  // One Input serves all the frames, as in a running game, so an edge that BeginFrame failed to
  // clear would show up in the next line.
  Input in;
  std::vector<std::string> seen;
  for (int i = 0; i < frames; ++i) {
    script.BeginFrame(in);
    seen.push_back(Describe(in));
  }
  return seen;
}

TEST(ScriptedInput, APressHoldsUntilItsReleaseOneEventPerFrame) {
  ScriptedInput script;
  script.Press({10, 20});
  script.MoveTo({30, 20});
  script.MoveTo({40, 25});
  script.Release();
  script.PressBack();
  // Five actions fill four frames, because the back key is a different device from the pointer and
  // joins the release. The extra frames show that nothing is left over or repeated.
  EXPECT_EQ(Frames(script, 6), (std::vector<std::string>{
                                   "down held 10,20",
                                   "held 30,20",
                                   "held 40,25",
                                   "up 40,25 back",  // keys keep their place in the queue
                                   "-",
                                   "-",
                               }));
  EXPECT_EQ(script.pending(), 0u);
}

TEST(ScriptedInput, TouchesGoThroughTheirPhasesFingerByFinger) {
  ScriptedInput script;
  script.TouchBegin(0, {100, 100});
  script.TouchBegin(1, {200, 100});
  script.TouchMove(0, {120, 100});
  script.TouchEnd(0);
  script.TouchCancel(1);
  script.TouchMove(5, {0, 0});  // never began: nothing to move
  script.PressMenu();
  script.PressMenu();
  // In the second frame finger 0 has already moved, so its end waits, and finger 1's cancel waits
  // behind it although that finger is free. The second menu press needs a fourth frame.
  EXPECT_EQ(Frames(script, 6), (std::vector<std::string>{
                                   "#0 began #1 began",
                                   "#0 moved #1 still",
                                   "#0 ended #1 cancelled menu",
                                   "menu",
                                   "-",
                                   "-",
                               }));
}

// Each key is a device of its own: different keys share a frame, one key
// pressed twice takes two.
TEST(ScriptedInput, PlayKeysAreEdgesOneFrameEach) {
  ScriptedInput script;
  script.PressKey(Key::Left);
  script.PressKey(Key::Enter);
  script.PressKey(Key::Left);
  Input in;
  script.BeginFrame(in);
  EXPECT_TRUE(in.keyLeft);
  EXPECT_TRUE(in.keyEnter);
  // Keys that were not pressed must stay clear, which catches a key wired to the wrong field.
  EXPECT_FALSE(in.keyRight || in.keyUp || in.keyDown || in.keySpace || in.keyTab);
  script.BeginFrame(in);
  EXPECT_TRUE(in.keyLeft);
  EXPECT_FALSE(in.keyEnter);
  script.BeginFrame(in);
  EXPECT_FALSE(in.keyLeft);
}

}  // namespace
}  // namespace gf
