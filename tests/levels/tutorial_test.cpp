/*
 * Drives the tutorial by messages to one game object: load level -1, arrange its gems, play the
 * scenario. The object carries the level manager and a recording director, and the tests compare
 * the message names the director heard, in order and with their times. The order of calls matters:
 * loading names the arrange routine, and arranging names the scenario that is played last.
 */
#include "levels/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_director.h"
#include "levels/level_dispatch.h"
#include "levels/level_host.h"
#include "levels/level_manager.h"
#include "levels/tutorial_host.h"
#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;
using Director = test::LevelDirector;

struct Screen {
  Screen() {
    obj = world.rt.CreateObject("GameDirector");
    levels = obj->AddComponent<LevelManager>();
    director = obj->AddComponent<Director>(world.supply);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.rt.Step();
  }
  BoardWorld world;
  Object* obj;
  LevelManager* levels;
  Director* director;
};

TEST(Tutorial, LevelMinusOneLoadsTheTutorWithTenMovesForFifteenHundredAndNoEssenceGems) {
  Screen s;
  EXPECT_EQ(SendLevelLoader(s.obj, -1), -1);
  const LevelInfo& info = s.world.supply.lvlInfo;
  EXPECT_EQ(info.number, -1);
  EXPECT_EQ(info.name, "Tutor");
  EXPECT_EQ(info.vitalPoint, 1500);
  EXPECT_EQ(info.maxMove, 10);
  EXPECT_EQ(info.clearType, 0);
  EXPECT_FALSE(info.ableSplash || info.ableOneMore || info.ableAllSame);
  // A sum of zero means four zero chances as long as none of them is negative.
  EXPECT_EQ(info.chanceEsnc + info.chancePearl + info.chanceHazard + info.chanceShock, 0);
  EXPECT_EQ(s.world.supply.levelGemKind, 5);
  EXPECT_EQ(s.levels->arrangeFunction, "ArrangeTutor1Routine");
  EXPECT_TRUE(s.levels->scenarioFunction.empty());
}

TEST(Tutorial, ArrangingDressesTheScriptedPatchColumnByColumnAndSetsTheDisplayUpTwice) {
  Screen s;
  SendLevelLoader(s.obj, -1);
  SendMessage(s.obj, "ArrangeLevelObjects");

  // The patch, drawn top row first, x = 1 to 5, by colour slot.
  const char* patch[3] = {"12120", "30434", "12120"};
  std::vector<std::string> expected;
  // Rows count up from the bottom while the drawing starts at the top, so cell (1,2) reads
  // patch[1][0], a 3. Column 1 gives 1, 3, 1 before column 2 starts.
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 3; ++y)
      expected.push_back("MakeTutorObject " + std::to_string(x) + "," + std::to_string(y) + "=" +
                         patch[3 - y][x - 1]);
  EXPECT_EQ(s.director->Names("MakeTutorObject"), expected);
  // One column left of the patch and one row above it, just outside on both sides.
  EXPECT_EQ(Tutor1::Slot(0, 2), -1);
  EXPECT_EQ(Tutor1::Slot(3, 4), -1);

  // Once from the arrange routine, once from ArrangeLevelObjects.
  EXPECT_EQ(s.director->Names("InitUI").size(), 2u);
  EXPECT_EQ(s.levels->scenarioFunction, "Totur1Routine");
  // The gems were made inside the call; the routine only needs one more frame to end.
  EXPECT_TRUE(s.levels->IsRoutineRunning("ArrangeTutor1Routine"));
  s.Frames(1);
  EXPECT_FALSE(s.levels->IsRoutineRunning("ArrangeTutor1Routine"));
}

TEST(Tutorial, TheFingerShowsTheSwipeTwiceAndInputOpensAboutFivePointTwoSecondsIn) {
  Screen s;
  SendLevelLoader(s.obj, -1);
  SendMessage(s.obj, "ArrangeLevelObjects");
  // Lets the arrange routine end before its messages are dropped, so that the list below holds the
  // scenario's alone.
  s.Frames(3);
  s.director->heard.clear();
  const double start = s.world.rt.clock.time;
  SendMessage(s.obj, "PlayScenario");
  s.Frames(30 * 7);

  const std::vector<std::string> demo = {"MakeFinger 2,2", "press", "MoveFinger 5,2", "lift",
                                         "DestroyFinger"};
  // The line saying what to do stands through both demonstrations.
  std::vector<std::string> expected = {"ActiveInput off", "line on"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), demo.begin(), demo.end());
  expected.push_back("line off");
  expected.push_back("ActiveInput on");
  expected.push_back("LevelReady");
  EXPECT_EQ(s.director->Names(), expected);

  auto at = [&](size_t i) { return s.director->heard[i].at - start; };
  // Input is blocked at once, inside the call.
  EXPECT_DOUBLE_EQ(at(0), 0);
  // Within a frame of the script's times: the second finger 2.3 s after the
  // first, input open 5.2 s after the start.
  constexpr double kFrame = 1.0 / 30;
  // Entry 1 is the line, 2 the first finger, 7 the second (2.8 - 0.5 = 2.3) and 12 the line going
  // off. Equal times mean no wait between two messages.
  EXPECT_NEAR(at(1), 0.5, kFrame);
  EXPECT_EQ(at(2), at(1));
  EXPECT_NEAR(at(7), 2.8, kFrame);
  EXPECT_NEAR(at(12), 5.2, kFrame);
  EXPECT_EQ(at(13), at(12));
  EXPECT_EQ(at(14), at(12));
}

}  // namespace
}  // namespace gf
