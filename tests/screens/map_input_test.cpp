#include "screens/map_input.h"

#include <gtest/gtest.h>

#include <string>

#include "map_title_fixture.h"
#include "screens/map_manager.h"

namespace gf {
namespace {

using menus_test::MenuScreens;

constexpr float kPixelsPerUnit = 96;  // 960 pixels show 10 levels

class MapInputTest : public MenuScreens {
 protected:
  float CamY() { return Find("CamObj")->position().y; }
  void OpenAt(int lastLevel) {
    Store("openLevel", 150);
    Store("lastLevel", lastLevel);
    Open("MapScene");
  }
  // Press, one move, release: one frame each.
  void MouseGesture(Vec2 from, Vec2 to) {
    hb.input().Press(from);
    hb.input().MoveTo(to);
    hb.input().Release();
    hb.Frames(3);
  }
  void FingerGesture(Vec2 from, Vec2 to) {
    hb.input().TouchBegin(0, from);
    hb.input().TouchMove(0, to);
    hb.input().TouchEnd(0);
    hb.Frames(3);
  }
  void Wheel(float notches) {
    rt.input.BeginFrame();
    rt.input.wheelDelta = notches;
    rt.Step();
  }
};

TEST_F(MapInputTest, InputOpensHalfASecondAfterTheFirstFrame) {
  Store("openLevel", 1);
  Load("MapScene");
  const Vec2 level1 = ScreenOf("LevelBtn1");
  // The first frame starts the clock; 15 frames (0.5 s) later input opens,
  // and takes effect from the frame after.
  hb.Frames(15);
  Click(level1);
  EXPECT_EQ(rt.screenName(), "MapScene");
  Click(level1);
  EXPECT_EQ(rt.screenName(), "GameScene");
}

TEST_F(MapInputTest, ReleaseWithinSwipeToleranceIsATapBeyondItAFling) {
  struct Case {
    bool finger;
    float moved;  // pixels, downwards: at the top the column cannot follow
    bool opens;
  };
  for (const Case c : {Case{false, 0, true}, Case{false, 10, true}, Case{false, 20, true},
                       Case{false, 30, false}, Case{true, 20, true}, Case{true, 30, false}}) {
    OpenAt(1);
    const Vec2 from = ScreenOf("LevelBtn1");
    const Vec2 to{from.x, from.y - c.moved};
    if (c.finger)
      FingerGesture(from, to);
    else
      MouseGesture(from, to);
    EXPECT_EQ(rt.screenName() == "GameScene", c.opens)
        << (c.finger ? "finger " : "mouse ") << c.moved;
    if (!c.opens) {
      EXPECT_FLOAT_EQ(CamY(), MapManager::topBound) << "a slow fling glides nowhere";
    }
  }
}

TEST_F(MapInputTest, ATapThatEndsOnAnotherButtonOpensNothing) {
  OpenAt(1);
  // From the lower edge of level 1 to the upper edge of level 2, 17 pixels.
  const Vec2 one = ScreenOf("LevelBtn1");
  MouseGesture({one.x, one.y - 0.4f * kPixelsPerUnit}, {one.x, one.y - 0.58f * kPixelsPerUnit});
  EXPECT_EQ(rt.screenName(), "MapScene");
  // Nor does a tap on the background.
  Click({40, 300});
  EXPECT_EQ(rt.screenName(), "MapScene");
  EXPECT_FLOAT_EQ(CamY(), MapManager::topBound);
}

TEST_F(MapInputTest, DragKeepsTheFirstTouchedPointUnderTheFinger) {
  OpenAt(40);
  const float start = CamY();
  const Vec2 from{270, 400};
  const float touchedY = rt.camera.ScreenToWorldPoint(from).y;
  hb.input().Press(from);
  hb.Frame();
  for (float dy : {20.0f, 60.0f, 150.0f, 90.0f}) {
    hb.input().MoveTo({270, from.y + dy});
    hb.Frame();
    EXPECT_NEAR(CamY(), start - dy / kPixelsPerUnit, 1e-4) << dy;
    EXPECT_NEAR(rt.camera.ScreenToWorldPoint({270, from.y + dy}).y, touchedY, 1e-4) << dy;
  }
}

TEST_F(MapInputTest, DragsStopAtTheLastPositionInsideTheBounds) {
  // At the top the column cannot be pulled further down.
  OpenAt(1);
  hb.input().Press({270, 500});
  for (float y : {480.0f, 400.0f, 200.0f}) hb.input().MoveTo({270, y});
  hb.Frames(4);
  EXPECT_FLOAT_EQ(CamY(), MapManager::topBound);
  hb.input().Release();
  hb.Frames(2);

  // At the far end: the first half unit fits, the next step would reach
  // btmBound itself and is refused, as is everything beyond it.
  OpenAt(148);
  ASSERT_FLOAT_EQ(CamY(), -146);
  hb.input().Press({270, 300});
  hb.input().MoveTo({270, 348});
  hb.Frame();
  hb.Frame();
  EXPECT_FLOAT_EQ(CamY(), -146.5f);
  for (float y : {396.0f, 500.0f, 900.0f}) {
    hb.input().MoveTo({270, y});
    hb.Frames(2);
    EXPECT_FLOAT_EQ(CamY(), -146.5f) << y;
  }
  // Held still long enough that the release carries no speed.
  hb.Frames(10);
  hb.input().Release();
  hb.Seconds(0.5);
  EXPECT_FLOAT_EQ(CamY(), -146.5f);
}

// A finger flings as a phone's screen wants; the mouse, on a desktop window
// where the same stroke threw the column some 45 levels, glides a third as
// far and never more than the ten levels of a view.
TEST_F(MapInputTest, FlingsGlideBySpeedAndLandExactlyOnTheBounds) {
  struct Case {
    bool finger;
    int lastLevel;
    float fromY, toY;  // pixels: one move frame, so the speed is the whole move
    float landsAt;
  };
  constexpr float kGlidePerPixel = 0.002f * 30;
  constexpr float kDrag600 = 600 / kPixelsPerUnit;
  for (const Case c : {
           Case{true, 75, 400, 520, -75 - 120 / kPixelsPerUnit - 120 * kGlidePerPixel},
           Case{true, 75, 400, 490, -75 - 90 / kPixelsPerUnit},  // below 100 px: no glide
           Case{true, 75, 300, 900, -75 - kDrag600 - 600 * kGlidePerPixel},
           Case{true, 140, 300, 900, MapManager::btmBound},
           Case{true, 10, 900, 400, MapManager::topBound},
           Case{false, 75, 400, 520, -75 - 120 / kPixelsPerUnit - 120 * kGlidePerPixel / 3},
           Case{false, 75, 400, 490, -75 - 90 / kPixelsPerUnit},
           Case{false, 75, 300, 900, -75 - kDrag600 - 10},
           Case{false, 75, 900, 300, -75 + kDrag600 + 10},
           Case{false, 140, 300, 900, MapManager::btmBound},
       }) {
    OpenAt(c.lastLevel);
    if (c.finger)
      FingerGesture({270, c.fromY}, {270, c.toY});
    else
      MouseGesture({270, c.fromY}, {270, c.toY});
    hb.Seconds(MapManager::kScrollTime);
    EXPECT_NEAR(CamY(), c.landsAt, 1e-3)
        << (c.finger ? "finger " : "mouse ") << c.lastLevel << " " << c.toY;
    if (c.landsAt == MapManager::btmBound || c.landsAt == MapManager::topBound) {
      EXPECT_EQ(CamY(), c.landsAt);
    }
    hb.Seconds(1);
    EXPECT_NEAR(CamY(), c.landsAt, 1e-3) << "the glide stays where it landed";
  }
}

TEST_F(MapInputTest, ATouchCatchesAGlide) {
  OpenAt(75);
  FingerGesture({270, 300}, {270, 900});
  hb.Frames(2);
  hb.input().Press({100, 500});
  hb.Frame();
  const float caught = CamY();
  // The drag took it to -81.25 and the glide, bound for -117.25, had begun.
  EXPECT_LT(caught, -81.3f);
  EXPECT_GT(caught, -117.2f);
  hb.Seconds(0.5);
  EXPECT_FLOAT_EQ(CamY(), caught);
}

TEST_F(MapInputTest, WheelScrollsByLevelsWithinTheBounds) {
  OpenAt(10);
  Wheel(1);
  hb.Seconds(MapManager::kWheelTime);
  EXPECT_FLOAT_EQ(CamY(), -10 + MapManager::kWheelStep);
  // Notches in quick succession add up.
  Wheel(-1);
  Wheel(-1);
  hb.Seconds(MapManager::kWheelTime);
  EXPECT_FLOAT_EQ(CamY(), -10 - MapManager::kWheelStep);
  Wheel(20);
  hb.Seconds(MapManager::kWheelTime);
  EXPECT_FLOAT_EQ(CamY(), MapManager::topBound);
}

}  // namespace
}  // namespace gf
