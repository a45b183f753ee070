/*
 * Feeds hand-made SDL events to EventInput and checks the Input it fills. Each frame starts with
 * BeginFrame, which clears the last frame's edges and brings out changes that had to wait; Apply
 * then takes the frame's events one at a time. Pointer and touch changes, keys and the wheel land
 * in Input, while window matters such as quitting come back as Apply's return value. SDL counts
 * rows from the top and the game from the bottom, so with a height of 960 a row y becomes 960 - y.
 */
#include "platform/sdl/event_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace gf::sdl {
namespace {

// The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL
// makes up from touches.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Within this namespace the function's name hides the enum gf::Key, so a test that needs both has
// to qualify one of them.
SDL_Event Key(SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class EventInputTest : public ::testing::Test {
 protected:
  // Width and height in pixels: finger fractions are scaled by them, and rows are flipped against
  // the height.
  EventInput events{540, 960};
  Input in;
};

TEST_F(EventInputTest, MouseClickFlipsRowsToABottomLeftOriginAndGivesEdges) {
  events.BeginFrame(in);
  // Row 10 from the top is 960 - 10 = 950 from the bottom.
  events.Apply(Button(SDL_MOUSEBUTTONDOWN, 100, 10), in);
  EXPECT_TRUE(in.mouseDown);
  EXPECT_TRUE(in.mouseHeld);
  EXPECT_EQ(in.mousePosition, Vec2(100, 950));

  events.BeginFrame(in);
  // The press edge lasts one frame, while held stays set until the release.
  EXPECT_FALSE(in.mouseDown);
  EXPECT_TRUE(in.mouseHeld);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 200;
  // A row equal to the height maps to 0, the bottom edge.
  move.motion.y = 960;
  events.Apply(move, in);
  EXPECT_EQ(in.mousePosition, Vec2(200, 0));

  events.BeginFrame(in);
  events.Apply(Button(SDL_MOUSEBUTTONUP, 200, 960), in);
  EXPECT_TRUE(in.mouseUp);
  EXPECT_FALSE(in.mouseHeld);
}

// A quick click (a touchpad's tap) puts its press and release into one
// frame; each frame shows one change, so a reader that looks for "went
// down" before "went up" sees both. A finger's tap drives the mouse fields
// the same way.
TEST_F(EventInputTest, AButtonChangesOnceAFrameAndLaterChangesWaitTheirTurn) {
  struct Frame {
    bool down, held, up;
  };
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;  // all in the first frame
    std::vector<Frame> frames;
  };
  // Every change takes one frame, so a double click needs four. The idle frame at the end of each
  // case shows that the queue is empty and no edge is repeated.
  const Case cases[] = {
      {"click",
       {Button(SDL_MOUSEBUTTONDOWN, 10, 20), Button(SDL_MOUSEBUTTONUP, 30, 40)},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"double click",
       {Button(SDL_MOUSEBUTTONDOWN, 10, 20), Button(SDL_MOUSEBUTTONUP, 10, 20),
        Button(SDL_MOUSEBUTTONDOWN, 10, 20), Button(SDL_MOUSEBUTTONUP, 30, 40)},
       {{true, true, false},
        {false, false, true},
        {true, true, false},
        {false, false, true},
        {false, false, false}}},
      {"finger tap",
       {Finger(SDL_FINGERDOWN, 4, 30 / 540.0f, 40 / 960.0f),
        Finger(SDL_FINGERUP, 4, 30 / 540.0f, 40 / 960.0f)},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
  };
  for (const Case& c : cases) {
    EventInput fresh{540, 960};
    Input input;
    fresh.BeginFrame(input);
    for (const SDL_Event& e : c.events) fresh.Apply(e, input);
    // Frame 0 was begun before the events went in. Later frames get no events, only BeginFrame, so
    // whatever they show was held back from the first.
    for (size_t i = 0; i < c.frames.size(); ++i) {
      if (i > 0) fresh.BeginFrame(input);
      EXPECT_EQ(input.mouseDown, c.frames[i].down) << c.what << " frame " << i;
      EXPECT_EQ(input.mouseHeld, c.frames[i].held) << c.what << " frame " << i;
      EXPECT_EQ(input.mouseUp, c.frames[i].up) << c.what << " frame " << i;
    }
    // The release lands where it happened.
    EXPECT_NEAR(input.mousePosition.x, 30, 0.01f) << c.what;
    // Row 40 from the top is 920. The tolerance is for the finger case, where 40 / 960 is not
    // exact in a float.
    EXPECT_NEAR(input.mousePosition.y, 920, 0.01f) << c.what;
  }
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A drag quicker than a frame (or a flick whose release follows its last
// movement) keeps its parts apart: the press where it happened, the held
// pointer where it moved to, then the release. A reader that drags only
// on held frames then sees the drag. Rows are y from the top, as SDL gives
// them; the game's y is 960 - row.
TEST_F(EventInputTest, AQuickDragShowsItsPressItsMovementAndItsReleaseInTurn) {
  struct Frame {
    bool down, held, up;
    float x, row;
    TouchPhase phase;  // of finger 0, where the case has one
  };
  struct Case {
    const char* what;
    std::vector<std::vector<SDL_Event>> events;  // by frame
    std::vector<Frame> frames;
    bool finger;
  };
  // Dividing pixels by these gives the fractions that finger events carry, so mouse and finger
  // cases can be written in the same pixel numbers.
  const float w = 540, h = 960;
  // In the first case the two movements merge into one held frame at the latest row, 540, and row
  // 580 is never seen. The press stays at 600 and the release at 530, so each frame shows the
  // place that belongs to its own change. In the second case the press is already a frame old, so
  // the movement shows at once and only the release waits.
  const Case cases[] = {
      {"mouse drag within a frame",
       {{Button(SDL_MOUSEBUTTONDOWN, 100, 600), Motion(100, 580), Motion(100, 540),
         Button(SDL_MOUSEBUTTONUP, 100, 530)}},
       {{true, true, false, 100, 600, {}},
        {false, true, false, 100, 540, {}},
        {false, false, true, 100, 530, {}},
        {false, false, false, 100, 530, {}}},
       false},
      {"mouse release in the frame of the last movement",
       {{Button(SDL_MOUSEBUTTONDOWN, 100, 600)},
        {Motion(100, 560), Button(SDL_MOUSEBUTTONUP, 100, 550)}},
       {{true, true, false, 100, 600, {}},
        {false, true, false, 100, 560, {}},
        {false, false, true, 100, 550, {}}},
       false},
      {"finger drag within a frame",
       {{Finger(SDL_FINGERDOWN, 7, 100 / w, 600 / h), Finger(SDL_FINGERMOTION, 7, 100 / w, 570 / h),
         Finger(SDL_FINGERMOTION, 7, 100 / w, 540 / h), Finger(SDL_FINGERUP, 7, 100 / w, 530 / h)}},
       {{true, true, false, 100, 600, TouchPhase::Began},
        {false, true, false, 100, 540, TouchPhase::Moved},
        {false, false, true, 100, 530, TouchPhase::Ended}},
       true},
  };
  for (const Case& c : cases) {
    EventInput fresh{540, 960};
    Input input;
    // Runs over the expected frames, which outnumber the frames with events; the rest are filled
    // by what was held back.
    for (size_t i = 0; i < c.frames.size(); ++i) {
      fresh.BeginFrame(input);
      if (i < c.events.size())
        for (const SDL_Event& e : c.events[i]) fresh.Apply(e, input);
      const Frame& f = c.frames[i];
      EXPECT_EQ(input.mouseDown, f.down) << c.what << " frame " << i;
      EXPECT_EQ(input.mouseHeld, f.held) << c.what << " frame " << i;
      EXPECT_EQ(input.mouseUp, f.up) << c.what << " frame " << i;
      EXPECT_NEAR(input.mousePosition.x, f.x, 0.01f) << c.what << " frame " << i;
      EXPECT_NEAR(input.mousePosition.y, 960 - f.row, 0.01f) << c.what << " frame " << i;
      // Mouse cases leave phase at its default, which means nothing there. The finger case ends on
      // its Ended frame, before the touch is dropped, so there is one touch in each of its frames.
      if (!c.finger) continue;
      ASSERT_EQ(input.touches.size(), 1u) << c.what << " frame " << i;
      EXPECT_EQ(input.touches[0].phase, f.phase) << c.what << " frame " << i;
      EXPECT_NEAR(input.touches[0].position.y, 960 - f.row, 0.01f) << c.what << " frame " << i;
    }
  }
}

TEST_F(EventInputTest, OnlyThePrimaryButtonOfARealMouseCounts) {
  events.BeginFrame(in);
  events.Apply(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), in);
  // The finger event behind such a copy already drives the pointer, so counting the copy too would
  // press twice.
  events.Apply(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), in);
  EXPECT_FALSE(in.mouseDown);
  EXPECT_FALSE(in.mouseHeld);
}

TEST_F(EventInputTest, WheelNotchesAddUpInAFrameAndFollowTheFlip) {
  auto wheel = [](int y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    // FLIPPED tells that the system has turned the scroll direction round, so the sign is turned
    // back: 1 counts as -1.
    e.wheel.direction = direction;
    return e;
  };
  events.BeginFrame(in);
  events.Apply(wheel(1, SDL_MOUSEWHEEL_NORMAL), in);
  events.Apply(wheel(2, SDL_MOUSEWHEEL_NORMAL), in);
  EXPECT_EQ(in.wheelDelta, 3);
  events.BeginFrame(in);
  // The sum belongs to one frame; without this reset, the flipped notch below would give 2 instead
  // of -1.
  EXPECT_EQ(in.wheelDelta, 0);
  events.Apply(wheel(1, SDL_MOUSEWHEEL_FLIPPED), in);
  EXPECT_EQ(in.wheelDelta, -1);
}

TEST_F(EventInputTest, TheOnlyFingerDownIsATouchAndThePointerOnce) {
  events.BeginFrame(in);
  events.Apply(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), in);
  ASSERT_EQ(in.touchCount(), 1);
  // SDL's finger ids can be any number, so the game gets small ones of its own, the lowest free
  // first: 77 becomes 0 here and 91 becomes 1 below.
  EXPECT_EQ(in.touches[0].fingerId, 0);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
  // 0.5 * 540 = 270 and 960 - 0.25 * 960 = 720. These fractions are exact in binary, so the
  // positions can be compared without a tolerance.
  EXPECT_EQ(in.touches[0].position, Vec2(270, 720));
  EXPECT_TRUE(in.mouseDown);
  EXPECT_EQ(in.mousePosition, Vec2(270, 720));

  // A second finger is a touch of its own but does not move the pointer.
  events.BeginFrame(in);
  events.Apply(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.1f), in);
  events.Apply(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), in);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.touches[1].fingerId, 1);
  EXPECT_EQ(in.touches[1].phase, TouchPhase::Began);
  // The pointer follows finger 0 to 960 - 480 = 480, although finger 1 came down in the same
  // frame.
  EXPECT_EQ(in.mousePosition, Vec2(270, 480));
  EXPECT_FALSE(in.mouseDown);

  events.BeginFrame(in);
  events.Apply(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f), in);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
  // Finger 1 had no event in this frame; BeginFrame turned its Began into Stationary.
  EXPECT_EQ(in.touches[1].phase, TouchPhase::Stationary);
  // Lifting the finger that drives the pointer releases the mouse, even with another finger still
  // down.
  EXPECT_TRUE(in.mouseUp);

  events.BeginFrame(in);
  // An ended touch stays in the list for the frame that shows it and is removed by the next
  // BeginFrame.
  ASSERT_EQ(in.touchCount(), 1);
  // The remaining finger moves to the front of the list but keeps its id, so an index into touches
  // is not a finger id.
  EXPECT_EQ(in.touches[0].fingerId, 1);
  // Finger 0 is free again.
  events.Apply(Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f), in);
  // The new touch goes to the end of the list although its id is the lower one.
  EXPECT_EQ(in.touches.back().fingerId, 0);
}

TEST_F(EventInputTest, AFingerLiftedInItsFirstFrameStillShowsBegan) {
  events.BeginFrame(in);
  events.Apply(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), in);
  events.Apply(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f), in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
  // No event comes in here: the lift held back from the frame before is brought out by BeginFrame
  // alone.
  events.BeginFrame(in);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
  events.BeginFrame(in);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(EventInputTest, KeysAndWindowEvents) {
  struct Case {
    SDL_Event event;
    bool back, menu;
    EventInput::Action action;
  };
  // Two keys lead to each of back and menu. A repeated Escape sets nothing, so holding the key
  // down goes back once.
  const Case cases[] = {
      {Key(SDLK_ESCAPE), true, false, EventInput::Action::None},
      {Key(SDLK_AC_BACK), true, false, EventInput::Action::None},
      {Key(SDLK_F10), false, true, EventInput::Action::None},
      {Key(SDLK_MENU), false, true, EventInput::Action::None},
      {Key(SDLK_ESCAPE, true), false, false, EventInput::Action::None},
      {Key(SDLK_F11), false, false, EventInput::Action::ToggleFullscreen},
      {Key(SDLK_a), false, false, EventInput::Action::None},
      {Window(SDL_WINDOWEVENT_MINIMIZED), false, false, EventInput::Action::Minimised},
      {Window(SDL_WINDOWEVENT_RESTORED), false, false, EventInput::Action::Restored},
      {Window(SDL_WINDOWEVENT_EXPOSED), false, false, EventInput::Action::Redraw},
  };
  for (const Case& c : cases) {
    // All the cases share one EventInput and one Input, so a flag left from the case before would
    // fail the next one.
    events.BeginFrame(in);
    EXPECT_EQ(events.Apply(c.event, in), c.action);
    EXPECT_EQ(in.backKey, c.back);
    EXPECT_EQ(in.menuKey, c.menu);
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(events.Apply(quit, in), EventInput::Action::Quit);
}

TEST_F(EventInputTest, PlayKeysAreEdgesOfTheirFrame) {
  using gf::Key;
  struct Case {
    SDL_Keycode sym;
    // A pointer to the Input field the key should set, so one loop can check them all.
    bool Input::*field;
  };
  const Case cases[] = {
      {SDLK_UP, &Input::keyUp},        {SDLK_DOWN, &Input::keyDown},
      {SDLK_LEFT, &Input::keyLeft},    {SDLK_RIGHT, &Input::keyRight},
      {SDLK_RETURN, &Input::keyEnter}, {SDLK_KP_ENTER, &Input::keyEnter},
      {SDLK_SPACE, &Input::keySpace},  {SDLK_TAB, &Input::keyTab},
      {SDLK_PAGEUP, &Input::keyPageUp}, {SDLK_PAGEDOWN, &Input::keyPageDown},
      {SDLK_HOME, &Input::keyHome},    {SDLK_END, &Input::keyEnd},
  };
  for (const Case& c : cases) {
    events.BeginFrame(in);
    // Key alone means the enum here because of the using line above, so the event helper needs its
    // namespace.
    events.Apply(sdl::Key(c.sym), in);
    EXPECT_TRUE(in.*c.field) << SDL_GetKeyName(c.sym);
    // Counts the edges over all eleven play keys. Exactly one may be set, which catches a key that
    // also sets a neighbour's field, and KeyEdge is checked along with the plain fields.
    int set = 0;
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Space, Key::Tab,
                  Key::PageUp, Key::PageDown, Key::Home, Key::End})
      set += in.KeyEdge(k) ? 1 : 0;
    EXPECT_EQ(set, 1) << SDL_GetKeyName(c.sym);
    events.BeginFrame(in);
    EXPECT_FALSE(in.*c.field);
    // A key held down repeats; that is no new press.
    events.Apply(sdl::Key(c.sym, true), in);
    EXPECT_FALSE(in.*c.field);
  }
}

}  // namespace
}  // namespace gf::sdl
