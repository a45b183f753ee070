/*
 * Runs the map screen on the headless backend and checks what a player would see and hear of it:
 * button texts and pictures, camera position, sounds, the banner and the screen a tap leads to.
 * The tests write their levels and ratings to the store before the screen is loaded, because the
 * buttons, marker and camera are set up from those values. Load and one frame are enough to look
 * at the result, while a test that taps first waits 0.6 s, through Open or by itself, for input to
 * open.
 */
#include "screens/map_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ut.h"
#include "map_title_fixture.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "screens/level_btn_action.h"

namespace gf {
namespace {

using menus_test::MenuScreens;

// Compares for equality with the UT constants, so a tint caught between two of them reads "other"
// and fails the comparison instead of passing as the nearer colour.
std::string ColorName(const Color& c) {
  if (c == UT::clWhite) return "white";
  if (c == UT::clGray) return "gray";
  if (c == UT::clDarkGray) return "dark";
  if (c == UT::clRed) return "red";
  if (c == UT::clGreen) return "green";
  return "other";
}

// Turns a button's texts, pictures and tints into one string, so a single comparison covers the
// whole button and a failure prints all of it.
class MapScreen : public MenuScreens {
 protected:
  // One button as the player reads it:
  //   "<score or Locked> #<number> face=<picture>/<tint> battery=<picture>/<tint> dim=<on|off>"
  std::string Button(int level) {
    Object* btn = Find("LevelBtn" + std::to_string(level));
    // A button that was never built gives a readable mismatch instead of a null dereference.
    if (!btn) return "missing";
    auto* b = btn->GetComponent<LevelBtnAction>();
    const auto* face = b->sprtFace;
    const auto* battery = b->sprtBattery;
    return b->tmeshs.at(0)->text + " #" + b->tmeshs.at(1)->text + " face=" + face->picture + "/" +
           ColorName(face->color) + " battery=" + battery->picture + "/" +
           ColorName(battery->color) + " dim=" + (b->sprtDim->visible ? "on" : "off");
  }
  // Null unless the map screen is loaded; the callers dereference it unchecked, so load first.
  MapManager* Director() { return Get<MapManager>("GameDirector"); }
  float CamY() { return Find("CamObj")->position().y; }
};

TEST_F(MapScreen, FreshInstallOpensLevelOneAtTheTopWithTheMarkerOnIt) {
  Load("MapScene");
  hb.Frame();

  // An empty store leaves level 1 open without a score. Open shows as a gray face, a white battery
  // and no dimming, locked as dark on both with the dimming on.
  EXPECT_EQ(Button(1), "0 #1 face=BulbOff/gray battery=Battery0/white dim=off");
  // The first locked level, one in the middle and the last one stand for the rest.
  for (int level : {2, 3, 77, 150})
    EXPECT_EQ(Button(level), "Locked #" + std::to_string(level) +
                                 " face=BulbOff/dark battery=Battery0/dark dim=on");
  // Level n sits at y = -n, which is why the marker for level 1 is expected at -1.
  EXPECT_EQ(Find("LevelBtn150")->position().y, -150);
  EXPECT_EQ(Find("Circuit")->position().y, -1);
  EXPECT_FLOAT_EQ(CamY(), MapManager::topBound);
  // The fit leaves the top edge of the view just above level 1.
  EXPECT_FLOAT_EQ(rt.camera.ScreenToWorldPoint({0, 960}).y, 1);
  // The view is ten units high, so a camera centred at -4 sees from -4 + 5 = 1 down to -4 - 5 =
  // -9.
  EXPECT_FLOAT_EQ(Director()->camRightUp.y, 1);
  EXPECT_FLOAT_EQ(Director()->camLeftDown.y, -9);
}

TEST_F(MapScreen, CameraFollowsTheLastLevelPlayedButNotPastTheEnd) {
  struct Case {
    int lastLevel;
    float camY;
  };
  float exitOnScreen = -1;
  // Not a plain clamp of -level: level 5 still opens at the top position -4, where a clamp would
  // give -5, while level 6 is already centred at -6. At the far end 146 is the last level to be
  // centred, and 148 and 150 stay at -146.
  for (const Case c : {Case{1, -4}, Case{5, -4}, Case{6, -6}, Case{145, -145}, Case{146, -146},
                       Case{148, -146}, Case{150, -146}}) {
    Store("openLevel", 150);
    Store("lastLevel", c.lastLevel);
    Load("MapScene");
    hb.Frame();
    EXPECT_FLOAT_EQ(CamY(), c.camY) << "last level " << c.lastLevel;
    // The camera object and the runtime's camera must agree, since ScreenOf and with it the
    // position of each tap is worked out from the latter.
    EXPECT_FLOAT_EQ(rt.camera.position.y, c.camY) << "last level " << c.lastLevel;
    // The marker sits on the level itself even where the camera has stopped short of it: for level
    // 150 it is at -150 with the view at -146.
    EXPECT_EQ(Find("Circuit")->position().y, -c.lastLevel) << "last level " << c.lastLevel;
    // The hidden buttons and the exit travel with the view.
    EXPECT_FLOAT_EQ(Find("HiddenBtnTop")->position().y, c.camY + 5);
    EXPECT_FLOAT_EQ(Find("HiddenBtnBottom")->position().y, c.camY - 5);
    // The first case records where the exit button shows, and the later ones must find it at the
    // same height. The start value -1 means not yet measured.
    if (exitOnScreen < 0) exitOnScreen = ScreenOf("uiBtnExit").y;
    EXPECT_FLOAT_EQ(ScreenOf("uiBtnExit").y, exitOnScreen) << "last level " << c.lastLevel;
  }
}

TEST_F(MapScreen, RatingsPickFaceAndBattery) {
  // Levels 1 to 6 get the ratings 0 to 5, level 7 is open without a record and level 8 is the
  // first locked one.
  Store("openLevel", 7);
  for (int rating = 0; rating <= 5; ++rating) {
    // The level is the rating plus one: rating 3 goes to level 4 with a score of 4000.
    Store("Scr" + std::to_string(rating + 1), 1000 * (rating + 1));
    Store("Btr" + std::to_string(rating + 1), rating);
  }
  Load("MapScene");
  hb.Frame();

  // The battery picture follows the rating step by step. The face changes at two points only: its
  // tint turns white from rating 3, and the bulb lights at rating 5.
  EXPECT_EQ(Button(1), "1000 #1 face=BulbOff/gray battery=Battery0/white dim=off");
  EXPECT_EQ(Button(2), "2000 #2 face=BulbOff/gray battery=Battery1/white dim=off");
  EXPECT_EQ(Button(3), "3000 #3 face=BulbOff/gray battery=Battery2/white dim=off");
  EXPECT_EQ(Button(4), "4000 #4 face=BulbOff/white battery=Battery3/white dim=off");
  EXPECT_EQ(Button(5), "5000 #5 face=BulbOff/white battery=Battery4/white dim=off");
  EXPECT_EQ(Button(6), "6000 #6 face=BulbOn/white battery=Battery5/white dim=off");
  // Open but never won.
  EXPECT_EQ(Button(7), "0 #7 face=BulbOff/gray battery=Battery0/white dim=off");
  EXPECT_EQ(Button(8), "Locked #8 face=BulbOff/dark battery=Battery0/dark dim=on");
}

TEST_F(MapScreen, StoredValuesOutOfRangeAreBroughtIn) {
  // 151 is what winning level 150 stores; 9 and -3 only a foreign store.
  Store("openLevel", 151);
  // Ratings are limited to 0 to 5, so 9 must show as Battery5 with the bulb on and -3 as Battery0.
  Store("Btr150", 9);
  Store("Btr149", -3);
  Load("MapScene");
  hb.Frame();

  EXPECT_EQ(MapManager::openLevel, 150);
  EXPECT_EQ(Button(150), "0 #150 face=BulbOn/white battery=Battery5/white dim=off");
  EXPECT_EQ(Button(149), "0 #149 face=BulbOff/gray battery=Battery0/white dim=off");

  Store("openLevel", 0);
  Store("lastLevel", -1);  // a tutorial level has no button
  Load("MapScene");
  hb.Frame();
  EXPECT_EQ(MapManager::openLevel, 1);
  // Two characters are enough to tell an open button's score from "Locked".
  EXPECT_EQ(Button(1).substr(0, 2), "0 ");
  // With no button to sit on, the marker is switched off and the camera falls back to the top.
  EXPECT_FALSE(Find("Circuit")->activeSelf());
  EXPECT_FLOAT_EQ(CamY(), MapManager::topBound);
}

// A locked level says so for long enough to be seen: red and shaking its
// head for half a second, with the locked sound (under the effects setting),
// then exactly as it was; nothing starts.
TEST_F(MapScreen, LockedTapIsSeenAndHeardAndStays) {
  for (const int sound : {2, 0}) {
    SCOPED_TRACE(sound);
    Store("ConfBgmFx", sound);
    Open("MapScene");
    auto* btn = Get<LevelBtnAction>("LevelBtn2");
    Object* obj = Find("LevelBtn2");
    const Vec3 home = obj->position();
    // The play counts run on through both rounds of the loop, so only the difference made by this
    // tap is compared.
    const int before = Plays("AudioLocked");
    Click("LevelBtn2");
    EXPECT_EQ(Plays("AudioLocked") - before, sound > 0 ? 1 : 0);
    EXPECT_EQ(Plays("AudioPlay"), 0);
    float widest = 0;
    bool redThroughout = true;
    const double start = rt.clock.time;
    // Click has already used three frames, 0.1 s, so these 0.3 s end at about 0.4 s, still inside
    // the half second of red.
    while (rt.clock.time - start < 0.3) {
      redThroughout &= ColorName(btn->sprtBtn->color) == "red";
      widest = std::max(widest, std::fabs(obj->position().x - home.x));
      hb.Frame();
    }
    EXPECT_TRUE(redThroughout) << "a blink too short to see";
    EXPECT_GT(widest, 0.05f) << "no shake";
    // The shake is sideways only.
    EXPECT_EQ(obj->position().y, home.y);
    hb.Seconds(0.4);
    EXPECT_EQ(ColorName(btn->sprtBtn->color), "white");
    EXPECT_EQ(obj->position(), home);
    EXPECT_EQ(rt.screenName(), "MapScene");

    // Taps inside the shake must not leave the button red or out of place.
    Click("LevelBtn2");
    // This tap lands about 0.1 s into the first shake. If it took the shifted place or the red
    // tint as the state to return to, the checks below would fail.
    Click("LevelBtn2");
    hb.Seconds(0.6);
    EXPECT_EQ(ColorName(btn->sprtBtn->color), "white");
    EXPECT_EQ(obj->position(), home);
  }
}

TEST_F(MapScreen, OpenTapStartsTheLevelInScenarioPlay) {
  Store("openLevel", 3);
  // Set to the opposite of what is expected, so the check below proves that the tap switched it
  // off. showAd likewise starts as true from SetUp.
  GameStatics::infiniteMode = true;
  Open("MapScene");
  Click("LevelBtn3");

  EXPECT_EQ(rt.screenName(), "GameScene");
  EXPECT_EQ(GameStatics::lvlNo, 3);
  EXPECT_FALSE(GameStatics::infiniteMode);
  EXPECT_FALSE(GameStatics::showAd);
  EXPECT_EQ(Plays("AudioPlay"), 1);
  // The banner stays up into the game screen's first moments.
  EXPECT_TRUE(BannerShown());
}

TEST_F(MapScreen, TouchSoundFollowsTheStoredModeAndLockedLevelsCannotBeStarted) {
  Store("ConfBgmFx", 0);
  Store("openLevel", 2);
  Open("MapScene");
  // Goes to the director directly, past the button and its own lock, so the director must refuse
  // level 5 itself while only 2 are open.
  SendMessage(Find("GameDirector"), "OnLevelBtn", 5);
  hb.Frame();
  EXPECT_EQ(rt.screenName(), "MapScene");

  Click("LevelBtn2");
  EXPECT_EQ(rt.screenName(), "GameScene");
  EXPECT_EQ(Plays("AudioPlay"), 0);
}

TEST_F(MapScreen, HiddenButtonsGlideToEitherEnd) {
  Store("openLevel", 150);
  // Level 60 is far from both ends, so reaching either one takes a real glide.
  Store("lastLevel", 60);
  Open("MapScene");

  Click("HiddenBtnBottom");
  hb.Seconds(0.4);
  EXPECT_FLOAT_EQ(CamY(), -146);
  EXPECT_EQ(Plays("AudioPlay"), 1);
  // The hidden strips travel with the view, so the top one is still there.
  Click("HiddenBtnTop");
  hb.Seconds(0.4);
  EXPECT_FLOAT_EQ(CamY(), MapManager::topBound);
  EXPECT_EQ(Plays("AudioPlay"), 2);
}

TEST_F(MapScreen, BackKeyAndExitLeaveForTheTitleMenuKeyDoesNothing) {
  Open("MapScene");
  hb.input().PressMenu();
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "MapScene");
  // The menu key must be ignored without sending a message that nobody handles, which would be
  // counted here.
  EXPECT_EQ(rt.stats.droppedMessages, 0u);

  hb.input().PressBack();
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "TitleScene");

  Open("MapScene");
  Click("uiBtnExit");
  EXPECT_EQ(rt.screenName(), "TitleScene");
}

TEST_F(MapScreen, BannerShowsOnTheMapOnlyAndAFreshOneWaitsHiddenOnTheTitle) {
  Load("TitleScene");
  hb.Seconds(2);
  EXPECT_FALSE(AdManager::BannerNull());
  EXPECT_FALSE(BannerShown());

  Click("BtnScenario");
  EXPECT_EQ(rt.screenName(), "MapScene");
  EXPECT_TRUE(BannerShown());

  // Taken while the map is up, so the one extra banner is the one made on leaving for the title.
  const int made = AdManager::HouseService().bannersMade();
  // Lets the map's input open before the back key is pressed.
  hb.Seconds(0.6);
  hb.input().PressBack();
  hb.Frames(2);
  EXPECT_EQ(rt.screenName(), "TitleScene");
  EXPECT_FALSE(BannerShown());
  EXPECT_EQ(AdManager::HouseService().bannersMade(), made + 1);
  EXPECT_FALSE(AdManager::BannerNull());
}

TEST_F(MapScreen, PlaysOnWithoutTheAdService) {
  for (bool serviceExists : {false, true}) {
    // No service at all, or one that never delivers (no connection).
    AdManager::Shutdown();
    AdManager::SetService(serviceExists ? &AdManager::HouseService() : nullptr);
    // The house service is shared between tests; SetUp makes it available again for the next one.
    AdManager::HouseService().SetAvailable(false);
    Store("openLevel", 2);
    Load("TitleScene");
    hb.Seconds(0.6);
    Click("BtnScenario");
    ASSERT_EQ(rt.screenName(), "MapScene");
    EXPECT_TRUE(AdManager::BannerNull());
    EXPECT_FALSE(BannerShown());
    hb.Seconds(0.6);
    Click("LevelBtn2");
    EXPECT_EQ(rt.screenName(), "GameScene");
    EXPECT_EQ(GameStatics::lvlNo, 2);
  }
}

TEST_F(MapScreen, SpotSweepsToAndFroAlongTheMarker) {
  Load("MapScene");
  Object* spot = Find("CircuitSpot");
  float lo = 0, hi = 0;
  int turns = 0;
  float last = spot->localPosition.x, lastStep = 0;
  for (int i = 0; i < 300; ++i) {
    hb.Frame();
    const float x = spot->localPosition.x;
    const float step = x - last;
    // A change of direction counts as a turn. Frames without movement are skipped and lastStep
    // keeps the last real step, so a pause is not taken for a turn.
    if (step != 0 && lastStep != 0 && (step > 0) != (lastStep > 0)) ++turns;
    if (step != 0) lastStep = step;
    last = x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // The step that crosses an edge is the last one out; the next comes back.
  EXPECT_GT(hi, MapManager::kSpotEdge);
  // The overshoot must stay below one step of offSpot, on this side and on the other.
  EXPECT_LT(hi, MapManager::kSpotEdge + MapManager::offSpot);
  EXPECT_LT(lo, -MapManager::kSpotEdge);
  EXPECT_GT(lo, -MapManager::kSpotEdge - MapManager::offSpot);
  EXPECT_GE(turns, 4);
}

}  // namespace
}  // namespace gf
