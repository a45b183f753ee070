#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "map_title_fixture.h"
#include "screens/map_input.h"
#include "screens/map_manager.h"
#include "platform/sprite_renderer.h"
#include "screens/title_input.h"

namespace gf {
namespace {

class KeyPlay : public menus_test::MenuScreens {
 protected:
  void Press(Key k) {
    hb.input().PressKey(k);
    hb.Frame();
  }
};

TEST_F(KeyPlay, OnTheTitleTabWalksTheButtonsAndEnterPressesOne) {
  Open("TitleScene");
  auto* input = Get<TitleInput>("GameDirector");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->keys.focused(), nullptr);
  Press(Key::Tab);
  ASSERT_NE(input->keys.focused(), nullptr);
  EXPECT_EQ(input->keys.focused()->name(), "BtnScenario");
  ASSERT_NE(Find("KeyFocusRing"), nullptr);
  EXPECT_EQ(Find("KeyFocusRing")->position().y, Find("BtnScenario")->position().y);
  Press(Key::Tab);
  EXPECT_EQ(input->keys.focused()->name(), "BtnInfinite");
  // Every button of the screen is reached, and Tab comes round again.
  int steps = 1;
  while (input->keys.focused()->name() != "BtnScenario" && steps < 20) {
    Press(Key::Tab);
    ++steps;
  }
  EXPECT_GE(steps, 6);
  EXPECT_LT(steps, 20);
  Press(Key::Enter);
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "MapScene");
}

// The map from the keys alone: the ring walks the open levels one by one
// (arrows, Tab), a view at a time (Page Up/Down) or to either end (Home, End),
// the view keeping it in sight; Enter starts the level in the ring.
TEST_F(KeyPlay, OnTheMapTheRingWalksTheOpenLevelsAndEnterStartsOne) {
  Store("openLevel", 40);
  Store("lastLevel", 2);
  Open("MapScene");
  auto* input = Get<MapInput>("GameDirector");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(Find("KeyFocusRing"), nullptr) << "no ring before the first key";
  const float top = Find("CamObj")->position().y;
  const float view = rt.camera.orthographicSize;
  auto ringOn = [&](int level) {
    const std::string btn = "LevelBtn" + std::to_string(level);
    Object* ring = Find("KeyFocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    EXPECT_EQ(input->focus.level(), level);
    EXPECT_EQ(ring->position().y, Find(btn)->position().y) << btn;
    // Drawn round the chip and in front of the gold frame of the level
    // played last (and its light spot), which read as the focus before.
    const auto* frame = ring->GetComponent<SpriteRenderer>();
    const auto* chip = Find(btn)->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(frame && chip);
    EXPECT_EQ(frame->picture, "FocusFrame");
    EXPECT_GT(frame->size.x, chip->size.x);
    EXPECT_GT(frame->size.y, chip->size.y);
    EXPECT_LT(ring->position().z, Find("Circuit")->position().z);
    EXPECT_LT(ring->position().z, Find("CircuitSpot")->position().z);
    hb.Seconds(0.4);  // the view's glide
    EXPECT_LE(std::fabs(Find(btn)->position().y - rt.camera.position.y), view - 2 + 1e-3) << btn;
  };
  struct Step {
    Key key;
    int level;
  };
  const int page = Get<MapManager>("GameDirector")->LevelsPerPage();
  EXPECT_GE(page, 5);
  for (const Step s : {
           Step{Key::Down, 2},  // the first key shows the ring on the last level played
           Step{Key::Down, 3}, Step{Key::Tab, 4}, Step{Key::Right, 5}, Step{Key::Up, 4},
           Step{Key::Left, 3}, Step{Key::End, 40},
           Step{Key::Down, 40},  // level 41 is locked
           Step{Key::PageUp, 40 - page}, Step{Key::Home, 1}, Step{Key::Up, 1},
           Step{Key::PageDown, 1 + page}, Step{Key::PageDown, 1 + 2 * page},
       }) {
    Press(s.key);
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(s.key) << " to " << s.level);
    ringOn(s.level);
  }
  Press(Key::Home);
  hb.Seconds(0.4);
  EXPECT_FLOAT_EQ(Find("CamObj")->position().y, top) << "the view is back where it opened";
  Press(Key::Down);
  Press(Key::Enter);
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "GameScene");
  EXPECT_EQ(GameStatics::lvlNo, 2);
}

TEST_F(KeyPlay, OnTheMapEnterFirstShowsTheRingAndEscapeGoesBack) {
  Store("openLevel", 5);
  Store("lastLevel", 3);
  Open("MapScene");
  Press(Key::Enter);
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "MapScene") << "Enter started a level the player never saw chosen";
  EXPECT_EQ(Get<MapInput>("GameDirector")->focus.level(), 3);
  // A pointer takes over: the ring goes until the next key.
  hb.input().Press({20, 300});
  hb.Frame();
  hb.input().Release();
  hb.Frame();
  EXPECT_FALSE(Find("KeyFocusRing")->ActiveInHierarchy());
  hb.input().PressBack();
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "TitleScene");
}

}  // namespace
}  // namespace gf
