/*
 * Checks which match records a board scan, a swap and a single-cell test produce, and what becomes
 * of the records afterwards. A board is drawn as text, loaded into a rules world and searched; the
 * live records are turned back into text, so that shape, kind, cell order and record order are
 * compared together. Records move between a live list and a spare pool, and the pool tests check
 * that none is lost on the way.
 */
#include "matching/burst_records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board_text.h"

namespace gf {
namespace {

using test::CompactBoard;
using test::RulesWorld;
using test::FileBoard;
using test::LiveRecords;

using Records = std::vector<std::string>;

struct ScanCase {
  const char* name;
  const char* board;
  Records records;  // the live records in the order the scan made them
};

// A run of n gives a record from each of its first n - 2 cells, each looking
// right and up only.
const ScanCase kScans[] = {
    {"column of five",
     R"(
......
......
..1...
..1...
..1...
..1...
..1...)",
     {"LINE5 k1 (2,0)(2,1)(2,2)(2,3)(2,4)", "LINE4 k1 (2,1)(2,2)(2,3)(2,4)",
      "LINE3 k1 (2,2)(2,3)(2,4)"}},
    {"row of four",
     R"(
......
......
......
......
......
......
.1111.)",
     {"LINE4 k1 (1,0)(2,0)(3,0)(4,0)", "LINE3 k1 (2,0)(3,0)(4,0)"}},
    {"row of five",
     R"(
......
......
......
......
......
......
22222.)",
     {"LINE5 k2 (0,0)(1,0)(2,0)(3,0)(4,0)", "LINE4 k2 (1,0)(2,0)(3,0)(4,0)",
      "LINE3 k2 (2,0)(3,0)(4,0)"}},
    {"T with the stem up from the middle of the bar",
     R"(
......
......
......
......
..1...
..1...
.111..)",
     {"TWAY5 k1 (2,2)(2,1)(2,0)(3,0)(1,0)", "LINE3 k1 (2,0)(2,1)(2,2)"}},
    {"two separate lines column by column",
     R"(
......
....3.
....3.
....3.
......
......
111...)",
     {"LINE3 k1 (0,0)(1,0)(2,0)", "LINE3 k3 (4,3)(4,4)(4,5)"}},
    {"a quiet board",
     R"(
121212
212121
121212
212121
121212
212121
121212)",
     {}},
};

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

// The scan returns true exactly when it made a record, so the quiet board must give false and an
// empty list. The last drawn row is y = 0, which puts the column of five at (2,0) to (2,4).
TEST_P(ScanTable, RecordsInScanOrder) {
  RulesWorld s;
  s.Load(CompactBoard(GetParam().board));
  EXPECT_EQ(s.records.CheckScanBurstInfo(), !GetParam().records.empty());
  EXPECT_EQ(LiveRecords(s), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Scan, ScanTable, ::testing::ValuesIn(kScans),
                         [](const ::testing::TestParamInfo<ScanCase>& i) {
                           std::string n;
                           // GoogleTest refuses spaces in a parameter name, so "row of four"
                           // becomes row_of_four.
                           for (const char* p = i.param.name; *p; ++p) n += *p == ' ' ? '_' : *p;
                           return n;
                         });

TEST(BurstRecords, SwapTestsTheStartCellFirstAndNeverCountsTheOtherGem) {
  RulesWorld s;
  s.Load(CompactBoard(R"(
......
......
......
112122
......
......
......)"));
  // The swap turns 112122 into 111222. The moved 1 now stands at (2,3) and is tested first,
  // reaching left to (0,3); the 2 at (3,3) follows, reaching right to (5,3).
  const auto out = s.Swap(2, 3, DC::RIGHT);
  EXPECT_TRUE(out.counted);
  EXPECT_TRUE(out.burst);
  EXPECT_EQ(LiveRecords(s), (Records{"LINE3 k1 (2,3)(1,3)(0,3)", "LINE3 k2 (3,3)(4,3)(5,3)"}));
  EXPECT_EQ(s.counters.moves, 1);
}

TEST(BurstRecords, SwapWithoutBurstLeavesThePoolAsItWas) {
  RulesWorld s;
  s.Load(CompactBoard(R"(
......
......
......
.12...
......
......
......)"));
  BurstInfo* front = s.records.GetFirstBurstInfo();
  const auto out = s.Swap(1, 3, DC::RIGHT);
  EXPECT_TRUE(out.counted);
  EXPECT_FALSE(out.burst);
  // Whatever the failed test borrows must go back to its old place, not just into the pool: the
  // size is 28 and the front is the same pointer.
  EXPECT_TRUE(s.records.allBurstInfo.empty());
  EXPECT_EQ(s.records.exBurstInfo.size(), 28u);
  EXPECT_EQ(s.records.GetFirstBurstInfo(), front);
  // Two gems of one kind change places without a move or a test.
  s.Load(CompactBoard(R"(
......
......
......
.11.1.
..1...
......
......)"));
  const auto same = s.Swap(2, 2, DC::UP);
  EXPECT_TRUE(same.started);
  EXPECT_FALSE(same.counted);
  EXPECT_TRUE(s.records.allBurstInfo.empty());
  EXPECT_EQ(s.counters.moves, 1);
}

TEST(BurstRecords, AnEmptyCellNeverStartsARecord) {
  RulesWorld s;
  s.Load(CompactBoard(R"(
......
......
......
1.1...
......
......
......)"));
  // The cells above and below are empty too, so comparing kinds alone would see a run of equal
  // cells here.
  EXPECT_FALSE(s.records.CheckOneGem({1, 3}, DC::ALL));
  EXPECT_TRUE(s.records.allBurstInfo.empty());
  EXPECT_EQ(s.records.exBurstInfo.size(), 28u);
}

struct ExtraCase {
  const char* name;
  const char* board;  // board file format
  Records records;
  bool hasBomb, hasThunder;
  // ONE_MORE is counted here and stays out of essences: two of them give moreCnt 2 and an empty
  // list.
  int moreCnt;
  std::vector<EN_ESNC> essences;
};

// The colour cycle is the supply's default table, 1 2 3 4 5.
const ExtraCase kExtras[] = {
    {"splash squares at two corners keep to the board, walls included",
     R"(
. . . 1 1 1*
. . . . # .
. . . . . .
. . . . . .
. . . . . .
. . . . . .
1* 1 1 . . .)",
     {"LINE3 k1 (0,0)(1,0)(2,0)(0,1)(1,1)", "LINE3 k1 (3,6)(4,6)(5,6)(5,5)(4,5)"},
     true,
     false,
     0,
     {EN_ESNC::SPLASH_SQR}},
    {"two splash squares side by side join as a union",
     R"(
. . . . . .
. . . . . .
. . . . . .
. 1 1* 1* . .
. . . . . .
. . . . . .
. . . . . .)",
     {"LINE3 k1 (1,3)(2,3)(3,3)(1,4)(2,4)(3,4)(3,2)(2,2)(1,2)(4,4)(4,3)(4,2)"},
     true,
     false,
     0,
     {EN_ESNC::SPLASH_SQR, EN_ESNC::SPLASH_SQR}},
    {"a second ALL_SAME takes the next kind of the cycle",
     R"(
1 . 2 . 3 .
. 2 . . . 1
. . . . . .
. 1 1@ 1@ . .
2 . . . 1 .
. . . . . .
3 . 1 . 2 .)",
     {"LINE3 k1 (1,3)(2,3)(3,3)(0,6)(2,0)(4,2)(5,5)(0,2)(1,5)(2,6)(4,0)"},
     false,
     true,
     0,
     {EN_ESNC::ALL_SAME, EN_ESNC::ALL_SAME}},
    {"essences on extra cells add nothing",
     R"(
. . . . . .
. . . . . .
. 2+ 2* . . .
. 1 1* 1 . .
. . . 3@ . .
. . . . . .
. . . . . 3)",
     {"LINE3 k1 (1,3)(2,3)(3,3)(1,4)(2,4)(3,4)(3,2)(2,2)(1,2)"},
     true,
     false,
     0,
     {EN_ESNC::SPLASH_SQR}},
    {"each ONE_MORE adds a repetition",
     R"(
. . . . . .
. . . . . .
. . . . . .
. 1+ 1 1+ . .
. . . . . .
. . . . . .
. . . . . .)",
     {"LINE3 k1 (1,3)(2,3)(3,3)"},
     false,
     false,
     2,
     {}},
};

class ExtraTable : public ::testing::TestWithParam<ExtraCase> {};

// A record lists its shape cells first, then the cells its essences add. Splash squares at (2,3)
// and (3,3) cover 9 cells each and share 6, which makes 12 with no cell listed twice. In the
// ALL_SAME case the first essence takes the other 1s and the second the 2s, leaving the 3s alone.
TEST_P(ExtraTable, EssencesOfTheShapeCellsOnly) {
  const ExtraCase& c = GetParam();
  RulesWorld s;
  s.Load(FileBoard(c.board));
  s.records.CheckScanBurstInfo();
  // A mismatch must end the test here, because back() on an empty list is undefined.
  ASSERT_EQ(LiveRecords(s), c.records);
  const BurstInfo& r = *s.records.allBurstInfo.back();
  EXPECT_EQ(r.hasBomb, c.hasBomb);
  EXPECT_EQ(r.hasThunder, c.hasThunder);
  EXPECT_EQ(r.moreCnt, c.moreCnt);
  EXPECT_EQ(r.essences, c.essences);
}

INSTANTIATE_TEST_SUITE_P(Essences, ExtraTable, ::testing::ValuesIn(kExtras),
                         [](const ::testing::TestParamInfo<ExtraCase>& i) {
                           return "case" + std::to_string(i.index);
                         });

TEST(BurstRecords, PoolGrowsPastTwentyEightLiveRecordsAndTakesThemAllBack) {
  RulesWorld s;
  s.Load(CompactBoard(R"(
111111
111111
111111
111111
111111
111111
111111)"));
  ASSERT_TRUE(s.records.CheckScanBurstInfo());
  const auto& live = s.records.allBurstInfo;
  EXPECT_GT(live.size(), 28u);
  // A set drops repeats, so equal sizes mean that no record was handed out twice.
  EXPECT_EQ(std::set<BurstInfo*>(live.begin(), live.end()).size(), live.size());
  EXPECT_EQ(static_cast<size_t>(s.records.RecordCount()),
            live.size() + s.records.exBurstInfo.size());

  // The name live refers to the list itself and changes with it, so the size is copied before the
  // passes run.
  const size_t madeLive = live.size();
  s.resolver.DealBurstPass();  // every record bursts once
  EXPECT_EQ(live.size(), madeLive);
  s.resolver.DealBurstPass();  // and is retired in the next pass
  EXPECT_TRUE(live.empty());
  EXPECT_EQ(static_cast<int>(s.records.exBurstInfo.size()), s.records.RecordCount());
  // Records are reused, so each must come back without the shape, cells and burst count of its
  // last use.
  for (const BurstInfo* r : s.records.exBurstInfo) {
    EXPECT_EQ(r->resultType, E_MatchResult::NONE);
    EXPECT_TRUE(r->burstPos.empty());
    EXPECT_EQ(r->burstCnt, 0);
  }
}

}  // namespace
}  // namespace gf
