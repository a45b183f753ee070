/*
 * Checks the rules of endless play without a screen: how ClimbInfiniteStage moves a run from stage
 * to stage, and what each stage does to colours, goal, chances, hazards, gauge time and
 * background. EndlessRun holds the data those rules work on, and Step feeds it one move count at a
 * time. The stage number, the supply's level info and the counters carry over from step to step,
 * so each table of cases runs in rising order on one run. The last test looks at the combo factor,
 * which depends on the moves and not on the stage.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/board.h"
#include "board/gem_supply.h"
#include "board/ut.h"
#include "levels/level_table.h"
#include "matching/burst_records.h"
#include "matching/burst_resolver.h"
#include "matching/play_counters.h"
#include "platform/random.h"
#include "play/hud.h"
#include "play/infinite_mode.h"

namespace gf {
namespace {

// An endless run on plain data, set up as the game screen does it: level 1
// loaded with its chance tables, then the run's overrides of the display
// set-up.
struct EndlessRun {
  // The order counts: the chance tables are made from level 1's own numbers, and the run's
  // overrides come after them. The tables are then not made again until the first climb, which is
  // why stage 1 yields no essences.
  EndlessRun() {
    supply.SetLevelInfo(MakeLevelInfo(*FindLevelRow(1)));
    supply.SetLevelGemKind(FindLevelRow(1)->colours);
    supply.UpdateChanceInfo();
    GameHud::ApplyLevelCounters(supply.lvlInfo, counters, true);
  }
  // Returns true when this move climbed a stage. The count is set rather than added to, so a test
  // can repeat a move or skip some.
  bool Step(int moves) {
    counters.moves = moves;
    return ClimbInfiniteStage(moves, lvlNo, supply, counters, comboTime);
  }
  // Every move's step up to the first move of `stage`.
  void ClimbTo(int stage) {
    // Stage n is reached at move 20 * (n - 1), stage 6 at move 100 for example. The loop stops on
    // that very move, and does nothing if the stage has been reached already.
    for (int m = counters.moves + 1; lvlNo < stage; ++m) Step(m);
  }
  Board board;
  // Takes the board by reference, so the board is declared before it.
  GemSupply supply{board, true};
  PlayCounters counters;
  int lvlNo = 1;
  float comboTime = 1.7f;
};

// The stage already reached decides whether a count climbs: 20 climbs from stage 1, but at stage 2
// the next climb waits for 40. A second call in the same turn is therefore harmless, and counts
// left out, as between 21 and 39, don't matter.
TEST(InfiniteStage, AStageIsClimbedOncePerTwentyMovesEvenWhenTheStepRunsTwice) {
  EndlessRun run;
  struct Case {
    int moves;
    bool climbs;
    int stage;
  };
  const Case cases[] = {{1, false, 1},  {19, false, 1}, {20, true, 2},  {20, false, 2},
                        {21, false, 2}, {39, false, 2}, {40, true, 3},  {40, false, 3},
                        {59, false, 3}, {60, true, 4},  {60, false, 4}, {80, true, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(run.Step(c.moves), c.climbs) << "move " << c.moves;
    EXPECT_EQ(run.lvlNo, c.stage) << "move " << c.moves;
  }
}

TEST(InfiniteStage, TheRunStartsFromLevelOneWithFourColoursAndTheRunsOwnBarAndChances) {
  EndlessRun run;
  EXPECT_EQ(run.supply.levelGemKind, 4);
  EXPECT_EQ(run.counters.statVitalPoint, 330);
  EXPECT_EQ(run.supply.lvlInfo.vitalPoint, 330);
  EXPECT_EQ(run.counters.moveRemains, 999);
  // These are the numbers in the level info. No essence is drawn from them yet, as a later test
  // shows.
  EXPECT_EQ(run.supply.lvlInfo.chanceEsnc, 30);
  EXPECT_EQ(run.supply.lvlInfo.chanceOneMore, 1);
}

// Traced for stage 16, fifteen climbs in: the bar is 330 - 150 = 180, the time 1.7 + 15 * 0.08 =
// 2.9, and three new colours make 7 while the essence chance falls to 27. The limits are met at
// different stages: time at 30, where 4.02 is cut to 4, colours at 31 with 10, the bar at 34,
// where 0 is raised to 1, and the essence chance at 61 with 18.
TEST(InfiniteStage, ColoursBarEssenceChanceAndDrainTimeFollowTheStagesToTheirLimits) {
  struct Case {
    int stage;
    int vital;
    int gemKind;
    int chanceEsnc;
    float comboTime;
  };
  // A new colour and one less in the essence chance at stages 6, 11, 16, …;
  // the bar loses 10 a stage down to 1; the gauge drains 0.08 s longer a
  // stage up to 4 s.
  const Case cases[] = {
      {2, 320, 4, 30, 1.78f},  {5, 290, 4, 30, 2.02f}, {6, 280, 5, 29, 2.1f},
      {10, 240, 5, 29, 2.42f}, {11, 230, 6, 28, 2.5f}, {16, 180, 7, 27, 2.9f},
      {30, 40, 9, 25, 4.0f},   {31, 30, 10, 24, 4.0f}, {33, 10, 10, 24, 4.0f},
      {34, 1, 10, 24, 4.0f},   {36, 1, 10, 23, 4.0f},  {41, 1, 10, 22, 4.0f},
      {61, 1, 10, 18, 4.0f},   {66, 1, 10, 18, 4.0f},  {76, 1, 10, 18, 4.0f},
  };
  EndlessRun run;
  for (const Case& c : cases) {
    run.ClimbTo(c.stage);
    ASSERT_EQ(run.lvlNo, c.stage);
    EXPECT_EQ(run.counters.statVitalPoint, c.vital) << "stage " << c.stage;
    EXPECT_EQ(run.supply.levelGemKind, c.gemKind) << "stage " << c.stage;
    EXPECT_EQ(run.supply.lvlInfo.chanceEsnc, c.chanceEsnc) << "stage " << c.stage;
    // The time is a sum of many float steps of 0.08, so it is compared with a tolerance.
    EXPECT_NEAR(run.comboTime, c.comboTime, 1e-4f) << "stage " << c.stage;
    EXPECT_EQ(run.supply.lvlInfo.chanceOneMore, c.stage) << "one more per stage";
  }
}

TEST(InfiniteStage, HazardsComeFrozenWithFewColoursEitherKindInBetweenAndBoundWithTen) {
  struct Case {
    int stage;
    int gemKind;
    int hazardType;
  };
  // Every stage here is the second of its cycle of five, the one with hazards. The type goes by
  // the colours: 1 with four to six, 0 with seven to nine, 2 with ten.
  const Case cases[] = {{2, 4, 1},  {7, 5, 1},  {12, 6, 1},  {17, 7, 0},
                        {22, 8, 0}, {27, 9, 0}, {32, 10, 2}, {37, 10, 2}};
  EndlessRun run;
  for (const Case& c : cases) {
    run.ClimbTo(c.stage);
    EXPECT_EQ(run.supply.levelGemKind, c.gemKind) << "stage " << c.stage;
    EXPECT_EQ(run.supply.lvlInfo.hazardType, c.hazardType) << "stage " << c.stage;
    EXPECT_EQ(run.supply.lvlInfo.chanceHazard, 12);
  }
}

TEST(InfiniteStage, TheCycleOfFiveSwitchesHazardsPearlsShocksSmokeAndTheBackground) {
  struct Case {
    int stage;
    int hazard, pearl, shock, allSame, splash;
    bool smoke;
    const char* picture;
    Color tint;
  };
  // Stages 6 and 7 repeat the look and the switches of 1 and 2, and 10 those of 5. Each stage must
  // also turn off what the one before turned on, hence the zeros.
  const Case cases[] = {
      {2, 12, 0, 0, 24, 0, false, "SkyNight", UT::clBgStep2},
      {3, 0, 14, 0, 0, 24, false, "SkyDay", UT::clBgStep3},
      {4, 0, 0, 9, 0, 0, false, "SkyNight", UT::clBgStep4},
      {5, 0, 0, 0, 0, 0, true, "SkyNight", UT::clBgStep5},
      {6, 0, 0, 0, 0, 0, false, "SkyDay", UT::clBgStep1},
      {7, 12, 0, 0, 24, 0, false, "SkyNight", UT::clBgStep2},
      {10, 0, 0, 0, 0, 0, true, "SkyNight", UT::clBgStep5},
  };
  EXPECT_STREQ(InfiniteStageLook(1).picture, "SkyDay");
  EXPECT_EQ(InfiniteStageLook(1).tint, UT::clBgStep1);
  EndlessRun run;
  for (const Case& c : cases) {
    run.ClimbTo(c.stage);
    const LevelInfo& i = run.supply.lvlInfo;
    EXPECT_EQ(i.chanceHazard, c.hazard) << "stage " << c.stage;
    // A colour count or hazard has no part in this sum. Stage 3, for example, has 24 for splash
    // and 3 for one more, which makes 27.
    EXPECT_EQ(i.chancePearl, c.pearl) << "stage " << c.stage;
    EXPECT_EQ(i.chanceShock, c.shock) << "stage " << c.stage;
    EXPECT_EQ(i.chanceAllSame, c.allSame) << "stage " << c.stage;
    EXPECT_EQ(i.chanceSplash, c.splash) << "stage " << c.stage;
    EXPECT_EQ(i.smokeArea, c.smoke) << "stage " << c.stage;
    EXPECT_STREQ(InfiniteStageLook(c.stage).picture, c.picture) << "stage " << c.stage;
    EXPECT_EQ(InfiniteStageLook(c.stage).tint, c.tint) << "stage " << c.stage;
    // The tables follow the stage's weights at once.
    EXPECT_EQ(run.supply.levelEssenceKind, c.splash + i.chanceOneMore + c.allSame);
  }
}

TEST(InfiniteStage, NoEssenceIsDrawnBeforeMoveTwentyAndFromThereOneMoreAndAllSameAtOneInThirty) {
  Rng().Seed(11);
  EndlessRun run;
  constexpr int kDraws = 3000;
  // Holds although the level info already gives an essence chance of 30 and a weight of 1 for one
  // more.
  for (int i = 0; i < kDraws; ++i) EXPECT_EQ(run.supply.GenEssenceKind(), EN_ESNC::NONE);

  ASSERT_TRUE(run.Step(20));
  EXPECT_EQ(run.supply.levelEsncChance, 30);
  // The two weights of stage 2 added up, 2 for one more and 24 for all-same. Each weight is also
  // the number of entries its essence has in arrEsncIdx.
  EXPECT_EQ(run.supply.levelEssenceKind, 26);
  EXPECT_EQ(
      std::count(run.supply.arrEsncIdx.begin(), run.supply.arrEsncIdx.end(), EN_ESNC::ONE_MORE), 2);
  EXPECT_EQ(
      std::count(run.supply.arrEsncIdx.begin(), run.supply.arrEsncIdx.end(), EN_ESNC::ALL_SAME),
      24);
  int oneMore = 0, allSame = 0, other = 0;
  for (int i = 0; i < kDraws; ++i) {
    const EN_ESNC e = run.supply.GenEssenceKind();
    oneMore += e == EN_ESNC::ONE_MORE;
    allSame += e == EN_ESNC::ALL_SAME;
    other += e != EN_ESNC::NONE && e != EN_ESNC::ONE_MORE && e != EN_ESNC::ALL_SAME;
  }
  EXPECT_EQ(other, 0);
  // Of 3000 draws about 100 should carry an essence, and 50 to 150 are accepted. Some 8 of the 100
  // would be one more and 92 all-same, far above the factor of 5 asked for below. The fixed seed
  // keeps the outcome the same on each run.
  EXPECT_GT(oneMore, 0);
  // About one draw in thirty carries an essence, 24 of every 26 all-same.
  EXPECT_NEAR(oneMore + allSame, kDraws / 30, kDraws / 60);
  EXPECT_GT(allSame, 5 * oneMore);
}

TEST(InfiniteStage, TheComboFactorFallsWithTheMovesAndIsPointZeroZeroThreeThreeFromMoveThousand) {
  struct Case {
    int moves;
    float rate;  // at combo 1
  };
  // The pairs 49 and 50, 949 and 950, 999 and 1000 lie on both sides of a change in the rate, so a
  // bound that is off by one move fails.
  const Case cases[] = {{0, 1.01f},      {49, 1.01f},     {50, 1.0075f},   {949, 1.0028f},
                        {950, 1.00275f}, {999, 1.00275f}, {1000, 1.0033f}, {5000, 1.0033f}};
  Board board;
  GemSupply supply(board, true);
  BurstRecords records(board, supply);
  PlayCounters counters;
  BurstResolver resolver(board, supply, records, counters);
  counters.comboCount = 1;
  for (const Case& c : cases) {
    counters.moves = c.moves;
    EXPECT_FLOAT_EQ(resolver.GetBoostRatePoint(), c.rate) << c.moves << " moves";
  }
  counters.moves = 1000;
  counters.comboCount = 100;
  // 1 + 100 * 0.0033 = 1.33, so the combo goes in as a plain multiple.
  EXPECT_FLOAT_EQ(resolver.GetBoostRatePoint(), 1.33f) << "no cap on the combo";
}

}  // namespace
}  // namespace gf
