#include <gtest/gtest.h>

#include "map_title_fixture.h"
#include "screens/map_input.h"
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

TEST_F(KeyPlay, OnTheMapArrowsWalkTheMarkerOverOpenLevelsAndEnterStartsIt) {
  Store("openLevel", 3);
  Store("lastLevel", 2);
  Open("MapScene");
  auto* input = Get<MapInput>("GameDirector");
  ASSERT_NE(input, nullptr);
  const float camBefore = Find("CamObj")->position().y;
  Press(Key::Down);
  EXPECT_EQ(input->keyLevel, 3);
  EXPECT_EQ(Find("Circuit")->position().y, Find("LevelBtn3")->position().y);
  hb.Seconds(0.5);
  // The view went one level down along with the marker.
  EXPECT_NEAR(Find("CamObj")->position().y, camBefore - 1, 1e-3);
  // Level 4 is not open yet.
  Press(Key::Down);
  EXPECT_EQ(input->keyLevel, 3);
  Press(Key::Up);
  Press(Key::Up);
  Press(Key::Up);
  EXPECT_EQ(input->keyLevel, 1);
  Press(Key::Enter);
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "GameScene");
  EXPECT_EQ(GameStatics::lvlNo, 1);
}

}  // namespace
}  // namespace gf
