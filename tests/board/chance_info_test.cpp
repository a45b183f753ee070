/*
 * Checks what UpdateChanceInfo derives from a level's settings: the weighted essence table and its
 * size, the essence chance, and the background tint it returns. Each test writes lvlInfo, and
 * tryCount where it matters, calls the update, then reads the supply's fields or the returned
 * value. A plain Board is enough to build the supply here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/gem_supply.h"
#include "board/ut.h"

namespace gf {
namespace {

using E = EN_ESNC;

TEST(ChanceInfo, EssenceTableFollowsTheWeightsInOrder) {
  Board b;
  GemSupply s(b);
  s.lvlInfo.chanceSplash = 4;
  s.lvlInfo.chanceOneMore = 2;
  s.lvlInfo.chanceAllSame = 1;
  s.UpdateChanceInfo();
  EXPECT_EQ(s.levelEssenceKind, 7);
  EXPECT_EQ(s.arrEsncIdx, (std::vector<E>{E::SPLASH_SQR, E::SPLASH_SQR, E::SPLASH_SQR,
                                          E::SPLASH_SQR, E::ONE_MORE, E::ONE_MORE, E::ALL_SAME}));

  // The new LevelInfo drops the earlier weights, so a table of one entry proves that the update
  // rebuilds the list instead of appending to the seven entries.
  s.lvlInfo = LevelInfo(12, "");
  s.lvlInfo.chanceOneMore = 1;
  s.UpdateChanceInfo();
  EXPECT_EQ(s.arrEsncIdx, (std::vector<E>{E::ONE_MORE}));

  // No weights: the total is 0 and the old table stays (it is never read).
  s.lvlInfo = LevelInfo(1, "");
  s.UpdateChanceInfo();
  EXPECT_EQ(s.levelEssenceKind, 0);
  EXPECT_EQ(s.arrEsncIdx, (std::vector<E>{E::ONE_MORE}));
  EXPECT_EQ(s.levelEsncChance, 9);
  EXPECT_EQ(s.GenEssenceKind(), E::NONE);
}

TEST(ChanceInfo, FailedTriesRaiseTheEssenceChanceDownToOneInNine) {
  struct Case {
    int chanceEsnc, tryCount, expected;
  };
  // Every third failed try takes one off chanceEsnc, with 9 as the floor: 27 with 53 tries gives
  // 27 - 17 = 10, while 15 with 30 tries gives 5 and is raised to 9.
  const Case cases[] = {{15, 30, 9}, {27, 2, 27}, {27, 3, 26}, {27, 53, 10},
                        {27, 54, 9}, {0, 0, 9},   {10, 0, 10}, {30, 1000, 9}};
  for (const Case& c : cases) {
    Board b;
    GemSupply s(b);
    s.lvlInfo.chanceEsnc = c.chanceEsnc;
    s.lvlInfo.chanceSplash = 1;
    s.tryCount = c.tryCount;
    s.UpdateChanceInfo();
    EXPECT_EQ(s.levelEsncChance, c.expected) << c.chanceEsnc << " with " << c.tryCount << " tries";
  }
}

TEST(ChanceInfo, BackgroundTintInScenarioPlayOnly) {
  struct Case {
    int chanceShock, hazardType;
    Color tint;
  };
  // A nonzero chanceShock outranks the hazard: 9 with hazardType 2 gives clBgStep4, not clBgStep2.
  const Case cases[] = {{9, 2, UT::clBgStep4}, {12, 0, UT::clBgStep4}, {0, 1, UT::clBgStep3},
                        {0, 2, UT::clBgStep2}, {0, 0, UT::clWhite},    {0, 3, UT::clWhite}};
  for (const Case& c : cases) {
    Board b;
    GemSupply scenario(b, false), infinite(b, true);
    for (GemSupply* s : {&scenario, &infinite}) {
      s->lvlInfo.chanceShock = c.chanceShock;
      s->lvlInfo.hazardType = c.hazardType;
    }
    EXPECT_EQ(scenario.UpdateChanceInfo(), c.tint) << c.chanceShock << "/" << c.hazardType;
    EXPECT_EQ(infinite.UpdateChanceInfo(), std::nullopt);
  }
}

}  // namespace
}  // namespace gf
