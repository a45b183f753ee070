/*
 * Plays match records through the burst pass and checks what it changes: gems on the board,
 * special gems left behind, score, combo count, goal and feedback calls. A test draws a board,
 * lets a scan, a cell test or a swap make the records, and only then runs DealBurstPass; tests of
 * points and goal call BurstGem, ApplyResist or UpdateVitalPoint directly. A pass raises the combo
 * count for the next one, so expected scores depend on how many passes ran before.
 * RulesWorld(true) sets up infinite play, the default scenario play.
 */
#include "matching/burst_resolver.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/essence_action.h"
#include "board_text.h"
#include "platform/log.h"
#include "platform/object.h"
#include "probes.h"

namespace gf {
namespace {

using test::CompactBoard;
using test::RulesWorld;
using test::FileBoard;

using Strings = std::vector<std::string>;

// Writes each special as cell, kind and essence, such as "(1,3) k1 ONE_MORE", in the order the
// resolver lists them.
Strings SpecialsText(const BurstResolver& r) {
  Strings out;
  for (const SpecialGem& g : r.madeSpecials())
    out.push_back("(" + std::to_string(g.cell.x) + "," + std::to_string(g.cell.y) + ") k" +
                  std::to_string(ToInt(g.kind)) + " " + EsncName(g.essence));
  return out;
}

// xMax and yMax are the last valid indexes, hence the <= in both loops.
int GemsOnBoard(const RulesWorld& s) {
  int n = 0;
  for (int x = 0; x <= s.board.xMax; ++x)
    for (int y = 0; y <= s.board.yMax; ++y) n += s.board.GetGem(x, y) != nullptr;
  return n;
}

struct SpecialCase {
  const char* name;
  const char* board;
  // The cell to test, or the cell the swapped gem leaves: after a DOWN swap from (2,4) the match
  // lies around (2,3).
  CellPos centre;
  DC swapDir;  // HOLD: detect at centre; else swap the centre's gem that way first
  Strings specials;
  // Points to the level flag to turn off; null leaves the flags as they are.
  bool LevelInfo::*switchedOff = nullptr;
};

// The two swapped fours differ in where the moved gem joins the run. In 1121.. it lands at (2,3)
// with two gems on its left, and the special goes to (1,3). In .1211. it has one on the left and
// two on the right, and the special stays at (2,3). Both are the second cell of their run. Pearls
// and stones get no special even in a run of four.
const SpecialCase kSpecials[] = {
    {"line3 leaves nothing",
     R"(
......
......
......
.111..
......
......
......)",
     {2, 3},
     DC::HOLD,
     {}},
    {"swapped line4 with two on the left: on the left neighbour",
     R"(
......
......
..1...
1121..
......
......
......)",
     {2, 4},
     DC::DOWN,
     {"(1,3) k1 SPLASH_SQR"}},
    {"swapped line4 with two on the right: on the centre",
     R"(
......
......
..1...
.1211.
......
......
......)",
     {2, 4},
     DC::DOWN,
     {"(2,3) k1 SPLASH_SQR"}},
    {"tway5: the middle of the bar",
     R"(
......
.1....
.1....
111...
......
......
......)",
     {0, 3},
     DC::HOLD,
     {"(1,3) k1 ONE_MORE"}},
    {"angle5: the corner",
     R"(
......
......
......
......
3.....
3.....
333...)",
     {0, 0},
     DC::HOLD,
     {"(0,0) k3 ONE_MORE"}},
    {"line5: the middle",
     R"(
......
......
......
44444.
......
......
......)",
     {0, 3},
     DC::HOLD,
     {"(2,3) k4 ALL_SAME"}},
    {"cross5 found from an arm: the centre of the plus",
     R"(
......
......
..1...
.111..
..1...
......
......)",
     {1, 3},
     DC::HOLD,
     {"(2,3) k1 ALL_SAME"}},
    {"four pearls leave nothing",
     R"(
......
......
......
PPPP..
......
......
......)",
     {0, 3},
     DC::HOLD,
     {}},
    {"four stones leave nothing",
     R"(
......
......
......
SSSS..
......
......
......)",
     {0, 3},
     DC::HOLD,
     {}},
    {"line4 on a level without splash",
     R"(
......
......
......
1111..
......
......
......)",
     {0, 3},
     DC::HOLD,
     {},
     &LevelInfo::ableSplash},
    {"tway5 on a level without one-more",
     R"(
......
.1....
.1....
111...
......
......
......)",
     {0, 3},
     DC::HOLD,
     {},
     &LevelInfo::ableOneMore},
    {"cross5 on a level without all-same",
     R"(
......
......
..1...
.111..
..1...
......
......)",
     {2, 3},
     DC::HOLD,
     {},
     &LevelInfo::ableAllSame},
};

class SpecialTable : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialTable, SpecialGemAtTheShapesIndex) {
  const SpecialCase& c = GetParam();
  RulesWorld s;
  // Has to be off before the pass, which decides whether a special gem is made.
  if (c.switchedOff) s.supply.lvlInfo.*c.switchedOff = false;
  s.Load(CompactBoard(c.board));
  const int before = GemsOnBoard(s);
  // The else belongs to this if even without braces, since the ASSERT macros are built to allow
  // it. A failure leaves the test before front() can read an empty list.
  if (c.swapDir == DC::HOLD)
    ASSERT_TRUE(s.records.CheckOneGem(c.centre, DC::ALL));
  else
    ASSERT_TRUE(s.Swap(c.centre.x, c.centre.y, c.swapDir).burst);
  const int shapeCells = ShapeCellCount(s.records.allBurstInfo.front()->resultType);
  s.resolver.DealBurstPass();
  EXPECT_EQ(SpecialsText(s.resolver), c.specials);
  // Kind and essence are read back from the gem in the cell, because a right entry in the list
  // does not prove that the board holds the gem.
  for (const SpecialGem& g : s.resolver.madeSpecials()) {
    EXPECT_EQ(s.board.GetGemKind(g.cell.x, g.cell.y), g.kind);
    EXPECT_EQ(EssenceAction::EsncKindOf(s.board.GetGem(g.cell.x, g.cell.y)), g.essence);
  }
  // The shape's gems go and a special takes one cell back: a T of five leaves 5 - 5 + 1 = 1, a
  // line of three 3 - 3 + 0 = 0.
  EXPECT_EQ(GemsOnBoard(s), before - shapeCells + static_cast<int>(c.specials.size()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpecialTable, ::testing::ValuesIn(kSpecials),
                         [](const ::testing::TestParamInfo<SpecialCase>& i) {
                           return "case" + std::to_string(i.index);
                         });

TEST(BurstResolver, RepeatedRecordBurstsOncePerPassAndLeavesItsGemOnTheLast) {
  RulesWorld s;
  test::RecordingFeedback fb;
  s.resolver.SetFeedback(&fb);
  // A T from (0, 3) with a repetition, a blast and a fizzle on its cells.
  s.Load(FileBoard(R"(
. . . . . .
. 1+ . . . .
. 1 . . . .
1@ 1 1* . . .
. . . . . .
. . . . . .
. . . . . .)"));
  ASSERT_TRUE(s.records.CheckOneGem({0, 3}, DC::ALL));
  BurstInfo* r = s.records.allBurstInfo.front();
  EXPECT_EQ(r->moreCnt, 1);

  // The single ONE_MORE makes two bursting passes. The special gem waits for the second; this one
  // only empties the board.
  s.resolver.DealBurstPass();
  EXPECT_EQ(fb.calls, (Strings{"Pop", "Fizzle", "Blast", "Combo1"}));
  EXPECT_TRUE(s.resolver.madeSpecials().empty());
  EXPECT_EQ(r->burstCnt, 1);
  EXPECT_EQ(GemsOnBoard(s), 0);

  // Whatever has dropped into the record's cells by the next pass bursts
  // with it: here a gem on a shape cell and one on a splash cell.
  s.supply.MakeGemObject(1, 3, E_ColorType::ORG);
  s.supply.MakeGemObject(3, 3, E_ColorType::YEL);
  fb.calls.clear();
  // Only the second pass is measured, so the score so far is kept to be taken off. That pass runs
  // at combo 1, where each of the two plain gems gives 60 * 1.2 = 72.
  const int score = s.counters.statScore;
  s.resolver.DealBurstPass();
  EXPECT_EQ(fb.calls, (Strings{"Pop", "Combo2"}));
  EXPECT_EQ(s.counters.statScore - score, 72 + 72);  // at combo 1
  // (1,3) is the middle of the T's bar. The special appears there in the same pass that burst the
  // dropped gem.
  EXPECT_EQ(SpecialsText(s.resolver), (Strings{"(1,3) k1 ONE_MORE"}));
  EXPECT_EQ(r->burstCnt, 2);

  fb.calls.clear();
  // The third pass bursts nothing: it retires the record and leaves the combo count at 2.
  s.resolver.DealBurstPass();
  EXPECT_TRUE(fb.calls.empty());
  EXPECT_TRUE(s.records.allBurstInfo.empty());
  EXPECT_EQ(s.records.exBurstInfo.size(), 28u);
  EXPECT_EQ(s.counters.comboCount, 2);
}

TEST(BurstResolver, LaterRecordOfAColumnOfFourBurstsTheFreshSplashGem) {
  RulesWorld s;
  s.Load(CompactBoard(R"(
......
......
......
1.....
1.....
1.....
1.....)"));
  ASSERT_TRUE(s.records.CheckScanBurstInfo());
  ASSERT_EQ(test::LiveRecords(s),
            (Strings{"LINE4 k1 (0,0)(0,1)(0,2)(0,3)", "LINE3 k1 (0,1)(0,2)(0,3)"}));
  s.resolver.DealBurstPass();
  // The four leaves its splash gem at (0,1), which is also the first cell of the three, so the
  // second record bursts it within the same pass.
  EXPECT_EQ(SpecialsText(s.resolver), (Strings{"(0,1) k1 SPLASH_SQR"}));
  EXPECT_EQ(GemsOnBoard(s), 0);
  // Four plain gems at 60 and the splash gem at 1000, not 1200: the combo count has not yet risen
  // when the second record bursts.
  EXPECT_EQ(s.counters.statScore, 4 * 60 + 1000);
  EXPECT_EQ(s.supply.mEsncs.size(), static_cast<size_t>(BoardConst::esncPoolSize));
  EXPECT_EQ(s.board.arrEmptyCount[0], 5);  // the special gem's cell twice
  EXPECT_EQ(s.board.arrEmptyBtm[0], 0);
}

// Points of one gem by combo count 0 to 5 in scenario play.
struct PointsCase {
  const char* token;
  std::array<int, 6> points;
};

// Each row is a base times the combo rates 1, 1.2, 1.5, 1.9, 2.4 and 3. An essence's points
// replace the plain 60, while the marks f and b add 100 and 200 to a coloured gem. So 1@f starts
// at 1200 + 100 = 1300, and combo 3 gives 1300 * 1.9 = 2470.
const PointsCase kPoints[] = {
    {"1", {60, 72, 90, 114, 144, 180}},
    {"1f", {160, 192, 240, 304, 384, 480}},
    {"1b", {260, 312, 390, 494, 624, 780}},
    {"1*", {1000, 1200, 1500, 1900, 2400, 3000}},
    {"1+", {1100, 1320, 1650, 2090, 2640, 3300}},
    {"1@", {1200, 1440, 1800, 2280, 2880, 3600}},
    {"1@f", {1300, 1560, 1950, 2470, 3120, 3900}},
    {"P", {1700, 2040, 2550, 3230, 4080, 5100}},
    {"Sb", {100, 120, 150, 190, 240, 300}},
};

TEST(BurstResolver, ScenarioPointsByComboCount) {
  for (const PointsCase& c : kPoints) {
    for (int combo = 0; combo <= 5; ++combo) {
      // A new world for each pair, so that no score carries over from the burst before.
      RulesWorld s;
      s.Load(FileBoard(std::string(". . . . . .\n. . . . . .\n. . . . . .\n. . ") + c.token +
                       " . . .\n. . . . . .\n. . . . . .\n. . . . . .\n"));
      s.counters.comboCount = combo;
      s.resolver.BurstGem(2, 3, EN_BSTSQ::SOURCE);
      EXPECT_EQ(s.counters.statScore, c.points[static_cast<size_t>(combo)])
          << c.token << " at combo " << combo;
      EXPECT_EQ(s.counters.sumPoint, c.points[static_cast<size_t>(combo)]);
      EXPECT_EQ(s.board.GetGem(2, 3), nullptr);
    }
  }
}

TEST(BurstResolver, InfinitePlayRateFollowsTheMoves) {
  struct Case {
    int moves, combo;
    float rate;
  };
  // Up to 49 moves one combo adds 0.01, from 50 moves 0.0075 (twice that for combo 2 at 99 moves),
  // and from 1000 moves 0.0033. The cases at 49 and 50, and at 999 and 1000, stand on either side
  // of a change.
  const Case cases[] = {
      {0, 1, 1.01f},     {49, 1, 1.01f},     {50, 1, 1.0075f},   {99, 2, 1.0150f},
      {999, 2, 1.0055f}, {1000, 1, 1.0033f}, {5000, 3, 1.0099f}, {0, 0, 1.0f},
  };
  for (const Case& c : cases) {
    RulesWorld s(true);
    s.counters.moves = c.moves;
    s.counters.comboCount = c.combo;
    EXPECT_FLOAT_EQ(s.resolver.GetBoostRatePoint(), c.rate) << c.moves << " moves";
  }
  RulesWorld s(true);
  s.Load(
      FileBoard(". . . . . .\n. . . . . .\n. . . . . .\n1 1@ . . . .\n"
                ". . . . . .\n. . . . . .\n. . . . . .\n"));
  s.counters.comboCount = 1;
  s.resolver.BurstGem(0, 3, EN_BSTSQ::SOURCE);
  // 60 * 1.01 is 60.6 and scores 60, the fraction dropped; 1200 * 1.01 below is an even 1212.
  EXPECT_EQ(s.counters.statScore, 60);
  s.resolver.BurstGem(1, 3, EN_BSTSQ::SOURCE);
  EXPECT_EQ(s.counters.statScore, 60 + 1212);
}

TEST(BurstResolver, ScenarioRatesAndTheComboCap) {
  RulesWorld s;
  // Past combo 5 the scenario rate falls back to 1. The loop below shows that a scenario pass
  // holds the count at 5, while infinite play goes on to 6.
  const float rates[] = {1.0f, 1.2f, 1.5f, 1.9f, 2.4f, 3.0f, 1.0f};
  for (int combo = 0; combo <= 6; ++combo) {
    s.counters.comboCount = combo;
    EXPECT_FLOAT_EQ(s.resolver.GetBoostRatePoint(), rates[combo]) << combo;
  }
  for (bool infinite : {false, true}) {
    RulesWorld t(infinite);
    t.Load(CompactBoard("......\n......\n......\n111...\n......\n......\n......\n"));
    t.counters.comboCount = 5;
    ASSERT_TRUE(t.records.CheckScanBurstInfo());
    t.resolver.DealBurstPass();
    EXPECT_EQ(t.counters.comboCount, infinite ? 6 : 5);
  }
}

TEST(BurstResolver, ResistanceByEssenceKind) {
  RulesWorld s;
  LevelInfo& lv = s.supply.lvlInfo;
  lv.dratePhy = 0.5f;
  lv.drateSplash = 0.25f;
  lv.drateOneMore = 0.75f;
  lv.drateAllSame = 2.0f;
  // 61 * 0.5 is 30.5 and comes out as 30: the fraction is cut off.
  EXPECT_EQ(s.resolver.ApplyResist(EN_ESNC::NONE, 61), 30);
  EXPECT_EQ(s.resolver.ApplyResist(EN_ESNC::SPLASH_SQR, 1000), 250);
  EXPECT_EQ(s.resolver.ApplyResist(EN_ESNC::ONE_MORE, 1000), 750);
  EXPECT_EQ(s.resolver.ApplyResist(EN_ESNC::ALL_SAME, 1000), 2000);
  // None of the four rates set above touches EXTRA or LINE_COL.
  EXPECT_EQ(s.resolver.ApplyResist(EN_ESNC::EXTRA, 5000), 5000);
  EXPECT_EQ(s.resolver.ApplyResist(EN_ESNC::LINE_COL, 1000), 1000);
}

TEST(BurstResolver, ResistedBurstScoresShowsAndMovesTheGoalByTheResistedValue) {
  RulesWorld s;
  test::RecordingFeedback fb;
  s.resolver.SetFeedback(&fb);
  auto* label = s.runtime.CreateObject("PointAnim")->AddComponent<test::EffectProbe>();
  auto* fx = s.runtime.CreateObject("BurstBallEffect")->AddComponent<test::EffectProbe>();
  // The resolver takes its label and effect from these lists, so the probes must be in them before
  // the burst.
  s.resolver.mPointAnims->push_back(label->gameObject());
  s.resolver.mBurstAnims->push_back(fx->gameObject());
  s.supply.lvlInfo.dratePhy = 0.5f;
  s.counters.statVitalPoint = 1000;
  s.Load(
      FileBoard(". . . . . .\n. . . . . .\n. . . . . .\n. . 2 . . .\n"
                ". . . . . .\n. . . . . .\n. . . . . .\n"));
  s.resolver.BurstGem(2, 3, EN_BSTSQ::SPLASH);
  // The plain gem is worth 60 and the rate of 0.5 leaves 30. Score, goal and label use the 30,
  // while sumPoint keeps the full 60.
  EXPECT_EQ(s.counters.statScore, 30);
  EXPECT_EQ(s.counters.statVitalPoint, 970);
  EXPECT_EQ(s.counters.sumPoint, 60);
  EXPECT_EQ(label->log, (Strings{"SetKind 2", "DrawPoint 30"}));
  // Cell (2,3) is shown at (3,4), one further on both axes.
  EXPECT_EQ(label->gameObject()->position(), Vec3(3, 4, BoardConst::layerPoint));
  EXPECT_EQ(fx->log, (Strings{"Burst 2"}));
  EXPECT_EQ(fx->gameObject()->position(), Vec3(3, 4, BoardConst::layerFx));
  EXPECT_TRUE(s.resolver.mPointAnims->empty());
  EXPECT_EQ(fb.infoRefreshes, 1);
  EXPECT_EQ(fb.vitalBarRefreshes, 1);
}

TEST(BurstResolver, GoalStaysBetweenZeroAndTheLevelsTarget) {
  RulesWorld s;
  s.supply.lvlInfo.vitalPoint = 1000;
  s.counters.statVitalPoint = 10;
  // The full 60 is returned and scored although the goal had only 10 left to lose.
  EXPECT_EQ(s.resolver.UpdateVitalPoint(EN_ESNC::NONE, 60), 60);
  EXPECT_EQ(s.counters.statVitalPoint, 0);
  s.counters.statVitalPoint = 2000;
  // Even an update of 0 points pulls a goal above the target down to it, here from 2000 to 1000.
  s.resolver.UpdateVitalPoint(EN_ESNC::EXTRA, 0);
  EXPECT_EQ(s.counters.statVitalPoint, 1000);
  EXPECT_EQ(s.counters.statScore, 60);

  RulesWorld infinite(true);
  infinite.counters.statVitalPoint = 330;
  // In infinite play the points reach the score but leave the goal alone.
  infinite.resolver.UpdateVitalPoint(EN_ESNC::EXTRA, 5000);
  EXPECT_EQ(infinite.counters.statVitalPoint, 330);
  EXPECT_EQ(infinite.counters.statScore, 5000);
}

TEST(BurstResolver, PearlsCountTowardsAPearlGoalOnly) {
  const char* board =
      ". . . . . .\n. . . . . .\n. . . . . .\nP P P . . .\n"
      ". . . . . .\n. . . . . .\n. . . . . .\n";
  RulesWorld pearls;
  // With clearType 1 the goal counts pearls: three burst with 2 left to go, so it stops at 0. The
  // points still score as usual, 1700 each at combo 0.
  pearls.supply.lvlInfo.clearType = 1;
  pearls.supply.lvlInfo.vitalPoint = 6;
  pearls.counters.statVitalPoint = 2;
  pearls.Load(FileBoard(board));
  ASSERT_TRUE(pearls.records.CheckScanBurstInfo());
  pearls.resolver.DealBurstPass();
  EXPECT_EQ(pearls.counters.statBulbCount, 3);
  EXPECT_EQ(pearls.counters.statVitalPoint, 0);  // never below
  EXPECT_EQ(pearls.counters.statScore, 3 * 1700);

  RulesWorld points;
  // The target is raised along with the running goal, because an update caps the goal at the
  // level's vitalPoint.
  points.counters.statVitalPoint = 10000;
  points.supply.lvlInfo.vitalPoint = 10000;
  points.Load(FileBoard(board));
  ASSERT_TRUE(points.records.CheckScanBurstInfo());
  points.resolver.DealBurstPass();
  EXPECT_EQ(points.counters.statBulbCount, 0);
  EXPECT_EQ(points.counters.statVitalPoint, 10000 - 3 * 1700);
}

TEST(BurstResolver, BurstGemReturnsGemAndEssenceCleanAndRefusesAGemReturnedTwice) {
  RulesWorld s;
  s.Load(
      FileBoard(". . . . . .\n. . . . . .\n. . . . . .\n. . . . . .\n"
                ". . . . . .\n. . 3*b . . .\n. . . . . .\n"));
  // Taken before the burst, after which the cell no longer leads to the gem.
  Object* gem = s.board.GetGem(2, 1);
  const size_t spare = s.supply.mExtraGems.size();
  const size_t essences = s.supply.mEsncs.size();
  s.resolver.BurstGem(2, 1, EN_BSTSQ::SOURCE);
  EXPECT_EQ(s.counters.statScore, 1000 + 200);
  EXPECT_EQ(s.board.GetGem(2, 1), nullptr);
  EXPECT_EQ(Board::GemHazardType(gem), kHazardNone);
  EXPECT_EQ(EssenceAction::EsncKindOf(gem), EN_ESNC::NONE);
  EXPECT_EQ(s.supply.mEsncs.size(), essences + 1);
  EXPECT_EQ(s.supply.mExtraGems.size(), spare + 1);
  EXPECT_EQ(s.supply.mExtraGems.back(), gem);
  EXPECT_EQ(gem->position(), BoardConst::readyPos);
  // One cell of column 2 is now empty, and the lowest such row is 1.
  EXPECT_EQ(s.board.arrEmptyCount[2], 1);
  EXPECT_EQ(s.board.arrEmptyBtm[2], 1);

  // The error count is a running total, so only its change is compared.
  const int errors = Log::ErrorCount();
  // A gem listed twice in the pool could be handed out for two cells, so the second return is
  // logged and not stored.
  s.resolver.PushExGem(gem);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_EQ(s.supply.mExtraGems.size(), spare + 1);

  // Empty and off-board cells do nothing.
  s.resolver.BurstGem(2, 1, EN_BSTSQ::SOURCE);
  s.resolver.BurstGem(-1, 9, EN_BSTSQ::SOURCE);
  EXPECT_EQ(s.counters.statScore, 1200);
  EXPECT_EQ(s.board.arrEmptyCount[2], 1);
}

TEST(BurstResolver, TestBurstFindsTheCellUnderTheGem) {
  RulesWorld s;
  s.Load(CompactBoard("......\n......\n......\n....5.\n......\n......\n......\n"));
  // Given only the gem, the call has to find its cell (4,3) itself; the null gem in the next call
  // changes nothing.
  s.resolver.BurstGemTest(s.board.GetGem(4, 3), EN_BSTSQ::NONE);
  s.resolver.BurstGemTest(nullptr, EN_BSTSQ::NONE);
  EXPECT_EQ(GemsOnBoard(s), 0);
  EXPECT_EQ(s.counters.statScore, 60);
}

// Adds nothing of its own: it gives the test a component on which to start a routine and look it
// up by name.
class RoutineHost : public ComponentT<RoutineHost> {};

TEST(BurstResolver, DealBurstRoutineRunsThePassAtOnceStartsTheDropAndEndsAFrameLater) {
  RulesWorld s;
  auto* host = s.runtime.CreateObject("GameDirector")->AddComponent<RoutineHost>();
  int drops = 0;
  // Set before the routine starts, because the callback fires inside StartRoutine, ahead of the
  // first Step.
  s.resolver.startDropRoutine = [&] {
    ++drops;
    EXPECT_EQ(GemsOnBoard(s), 0);  // the pass has run before the drop starts
  };
  s.Load(CompactBoard("......\n......\n......\n......\n......\n......\n222...\n"));
  ASSERT_TRUE(s.records.CheckScanBurstInfo());
  host->StartRoutine(s.resolver.DealBurstRoutine(), "DealBurstRoutine");
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(s.counters.comboCount, 1);
  EXPECT_TRUE(host->IsRoutineRunning("DealBurstRoutine"));
  s.runtime.Step();
  EXPECT_FALSE(host->IsRoutineRunning("DealBurstRoutine"));

  // Without a drop wired the pass still runs.
  s.resolver.startDropRoutine = nullptr;
  host->StartRoutine(s.resolver.DealBurstRoutine(), "DealBurstRoutine");
  // The record already burst in the first run, so this pass retires it; the empty list shows that
  // the pass ran.
  EXPECT_TRUE(s.records.allBurstInfo.empty());
}

}  // namespace
}  // namespace gf
