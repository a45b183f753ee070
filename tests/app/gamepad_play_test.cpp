// A gamepad plugged into the running game: SDL's virtual joystick, its
// buttons set the way a driver sets a real pad's, read by the window on the
// dummy video driver through SDL's own event queue and the game's readers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session.h"
#include "matching/moves.h"
#include "platform/sdl/virtual_pad.h"
#include "play/game_manager.h"
#include "play/puzzle_input.h"
#include "screens/map_input.h"
#include "support/window_game.h"

namespace gf {
namespace {

class GamepadPlay : public test::WindowGame {
 protected:
  void SetUp() override { OpenWindow(5, /*placeFromSettings=*/false); }
  void TearDown() override {
    pad.Unplug();
    WindowGame::TearDown();
  }

  // Plugs the pad in; the window opens it as the game controller SDL
  // announces.
  void PlugIn() {
    std::string error;
    ASSERT_TRUE(pad.Plug(&error)) << error;
    Frames(2);
    ASSERT_EQ(window->gamepads(), 1);
  }
  // A button pressed for a frame and let go.
  void Press(PadButton b) {
    ASSERT_TRUE(pad.Set(b, true));
    Frames(1);
    ASSERT_TRUE(pad.Set(b, false));
    Frames(1);
  }

  sdl::VirtualPad pad;
};

TEST_F(GamepadPlay, APadPluggedInDuringALevelSwapsGemsAndOpensThePauseMenu) {
  ASSERT_TRUE(rt.LoadScreenNow("GameScene"));
  Frames(FramesFor(4));
  GameManager* gm = Director();
  ASSERT_NE(gm, nullptr);
  PlugIn();
  const std::vector<SwapMove> swaps = AllowedSwaps(gm->board);
  ASSERT_FALSE(swaps.empty());
  const SwapMove s = swaps.front();
  const int movesBefore = gm->counters.moveRemains;

  // The d-pad walks the cursor to the swap's cell; A picks the gem and the
  // d-pad's direction swaps it.
  KeyCursor& cursor = gm->puzzleInput->keys;
  Press(PadButton::Right);
  ASSERT_EQ(cursor.cellX, KeyCursor::kStartX + 1);
  Press(PadButton::Left);
  ASSERT_EQ(cursor.cellX, KeyCursor::kStartX);
  for (int i = 0; i < 8 && cursor.cellX != s.x; ++i)
    Press(cursor.cellX < s.x ? PadButton::Right : PadButton::Left);
  for (int i = 0; i < 8 && cursor.cellY != s.y; ++i)
    Press(cursor.cellY < s.y ? PadButton::Up : PadButton::Down);
  ASSERT_EQ(cursor.cellX, s.x);
  ASSERT_EQ(cursor.cellY, s.y);
  Press(PadButton::A);
  ASSERT_TRUE(cursor.picked);
  const PadButton towards = s.dir == DC::RIGHT  ? PadButton::Right
                                           : s.dir == DC::LEFT ? PadButton::Left
                                           : s.dir == DC::UP   ? PadButton::Up
                                                               : PadButton::Down;
  Press(towards);
  Frames(FramesFor(3));
  EXPECT_EQ(gm->counters.moveRemains, movesBefore - 1);

  // Start opens the pause menu and closes it again; B backs out like Escape.
  Press(PadButton::Start);
  EXPECT_TRUE(gm->uxMenu);
  Press(PadButton::Start);
  EXPECT_FALSE(gm->uxMenu);
  Press(PadButton::B);
  EXPECT_TRUE(gm->uxMenu);

  // Pulled out, the pad is let go of.
  pad.Unplug();
  Frames(2);
  EXPECT_EQ(window->gamepads(), 0);
}

TEST_F(GamepadPlay, OnTheTitleStartPressesTheButtonInTheRing) {
  ASSERT_TRUE(rt.LoadScreenNow(StartScreen()));
  Frames(FramesFor(1));
  PlugIn();
  // The first press puts the ring on the first button, the next presses it.
  Press(PadButton::Start);
  Press(PadButton::Start);
  Frames(3);
  EXPECT_EQ(rt.screenName(), "MapScene");
}

TEST_F(GamepadPlay, OnTheMapAHeldStickWalksTheMarkerOnAndOn) {
  prefs.SetInt("openLevel", 30);
  ASSERT_TRUE(rt.LoadScreenNow("MapScene"));
  Frames(FramesFor(1));
  PlugIn();
  auto* input = rt.Find("GameDirector")->GetComponent<MapInput>();
  ASSERT_NE(input, nullptr);
  // A thumb resting a little off the middle moves nothing.
  ASSERT_TRUE(pad.Stick(0.1f, 0.3f));
  Frames(FramesFor(1));
  EXPECT_EQ(input->focus.level(), 0);
  // Held down for a second: one step at once, then the repeats.
  ASSERT_TRUE(pad.Stick(0.1f, 0.9f));
  Frames(FramesFor(1));
  const int walked = input->focus.level();
  EXPECT_GE(walked, 5);
  EXPECT_LE(walked, 7);
  ASSERT_TRUE(pad.Stick(0, 0));
  Frames(FramesFor(1));
  EXPECT_EQ(input->focus.level(), walked);
}

}  // namespace
}  // namespace gf
