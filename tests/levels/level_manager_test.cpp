/*
 * Tests the level catalogue with a real board and gem supply and a director that only notes the
 * calls it gets. A Screen puts the catalogue and the director on one object, and messages sent to
 * that object by name load a level, arrange its pre-set gems and start its scenario. Loaders write
 * into the lvlInfo of the supply, so the checks read their results there or on the filled board.
 * The shared random generator is seeded before a fill, which makes a given board repeatable.
 */
#include "levels/level_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "level_director.h"
#include "levels/level_dispatch.h"
#include "levels/level_host.h"
#include "levels/level_print.h"
#include "levels/level_table.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;
using Director = test::LevelDirector;
using K = E_ColorType;

// A game screen with the catalogue beside the director on "GameDirector",
// prepared as far as the level load and the fill.
struct Screen {
  // The world is built before the body runs, since the object is created in its runtime and the
  // director takes a reference to its supply. The three pointers are for use only while the world
  // exists.
  explicit Screen(bool infinite = false) : world(infinite) {
    obj = world.rt.CreateObject("GameDirector");
    levels = obj->AddComponent<LevelManager>();  // before the director, as a scene may
    director = obj->AddComponent<Director>(world.supply);
  }
  // Colour table, loader by name, chance tables, fill: the preparation's order.
  void Prepare(int lvlNo, uint64_t seed) {
    // Seeding comes first because the steps below draw from the shared generator; SeedWithPearls
    // counts on the same level and seed giving the same board again. The loader has to run before
    // the chance tables and the fill, which work from the level it sets.
    Rng().Seed(seed);
    world.supply.BuildColorTable(lvlNo);
    lvlNo = SendLevelLoader(obj, lvlNo);
    world.supply.UpdateChanceInfo();
    world.supply.FillBoard();
  }
  BoardWorld world;
  Object* obj;
  LevelManager* levels;
  Director* director;
};

// A run of three equal kinds in a row or a column, as text for the message.
std::string FindRunOfThree(const Board& b) {
  // Each cell is compared only with the two to its left and the two below, so a run is found at
  // its third cell: equal gems at x 2, 3 and 4 are reported at x 4. The guards on 2 keep the
  // lookups on the board. Kinds are compared as they are, so three pearls in a line count as a run
  // too. An empty text means that no run and no empty cell was found.
  for (int x = 0; x < b.xSize; ++x)
    for (int y = 0; y < b.ySize; ++y) {
      const K k = b.GetGemKind(x, y);
      if (k == K::NONE) return "empty cell";
      if (x >= 2 && b.GetGemKind(x - 1, y) == k && b.GetGemKind(x - 2, y) == k)
        return "row run ending at " + std::to_string(x) + "," + std::to_string(y);
      if (y >= 2 && b.GetGemKind(x, y - 1) == k && b.GetGemKind(x, y - 2) == k)
        return "column run ending at " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

TEST(LevelLoaders, EveryLoaderFoundByNameSetsItsRow) {
  const nlohmann::json table = LevelTableJson();
  Screen s;
  std::set<int> arranged;
  for (int n = 1; n <= 150; ++n) {
    // Cleared for each level so that a name from the level before can't pass for this one's: level
    // 3 has a pre-set and level 4 has none.
    s.levels->arrangeFunction.clear();
    ASSERT_TRUE(SendMessage(s.obj, "LoadLevel" + std::to_string(n))) << n;
    const LevelInfo& li = s.world.supply.lvlInfo;
    const nlohmann::json& row = table[size_t(n - 1)];
    // Stops the test if another level was loaded, since the comparisons with the row would then
    // mean nothing.
    ASSERT_EQ(li.number, n);
    EXPECT_EQ(li.maxMove, row["maxMove"]) << n;
    EXPECT_EQ(li.vitalPoint, row["vitalPoint"]) << n;
    EXPECT_EQ(li.clearType, row["clearType"]) << n;
    EXPECT_EQ(s.world.supply.levelGemKind, row["colours"]) << n;
    EXPECT_EQ(li.chancePearl, row["chancePearl"]) << n;
    EXPECT_EQ(li.chanceHazard, row["chanceHazard"]) << n;
    EXPECT_EQ(li.countBlind, row["countBlind"]) << n;
    EXPECT_EQ(li.smokeArea, row["smokeArea"]) << n;
    // Untouched defaults.
    EXPECT_TRUE(li.ableSplash && li.ableOneMore && li.ableAllSame);
    EXPECT_EQ(li.dratePhy, 1.0f);
    EXPECT_EQ(li.drateDark, -1.0f);
    EXPECT_EQ(li.name, "");
    EXPECT_EQ(!s.levels->arrangeFunction.empty(), !row["preset"].is_null()) << n;
    if (!s.levels->arrangeFunction.empty()) {
      EXPECT_EQ(s.levels->arrangeFunction, "ArrangeLvl" + std::to_string(n) + "Routine");
      arranged.insert(n);
    }
  }
  // The levels are written out here because the loop only compares the loaders with the table; a
  // pre-set absent from both would go unnoticed there.
  EXPECT_EQ(arranged, (std::set<int>{1,  2,  3,  15, 20,  25,  30,  40,  45,  50,  60,  70,  80, 84,
                                     85, 89, 90, 95, 100, 110, 119, 120, 125, 130, 140, 149, 150}));
  // SendMessage returns false when nothing on the object answers to the name, which marks both
  // ends of the catalogue.
  EXPECT_FALSE(SendMessage(s.obj, "LoadLevel151"));
  EXPECT_FALSE(SendMessage(s.obj, "LoadLevel0"));
}

TEST(LevelLoaders, Level33AndInfinitePlay) {
  Screen s;
  SendMessage(s.obj, "LoadLevel33");
  const LevelInfo& li = s.world.supply.lvlInfo;
  EXPECT_EQ(li.clearType, 1);
  EXPECT_EQ(li.vitalPoint, 6);
  EXPECT_EQ(li.chancePearl, 24);
  EXPECT_EQ(li.chanceHazard, 19);
  EXPECT_EQ(li.hazardType, 2);
  EXPECT_EQ(li.chanceEsnc, 20);
  // Packs three weights into one number: splash 1, one-more 1 and all-same 0 give 1 + 10 + 0 = 11.
  EXPECT_EQ(li.chanceSplash + li.chanceOneMore * 10 + li.chanceAllSame * 100, 11);

  // Infinite play takes the same moves, goal and colours for level 1 and differs only in leaving
  // out the arrangement.
  Screen inf(true);
  SendMessage(inf.obj, "LoadLevel1");
  EXPECT_EQ(inf.world.supply.lvlInfo.maxMove, 13);
  EXPECT_EQ(inf.world.supply.lvlInfo.vitalPoint, 10000);
  EXPECT_EQ(inf.world.supply.levelGemKind, 4);
  EXPECT_TRUE(inf.levels->arrangeFunction.empty());  // no pre-set in infinite play
}

TEST(LevelDispatch, ClampsTheLevelNumberAndNamesTheLoader) {
  // Numbers from -5 to -1 stay as they are because they name tutorials. Anything lower becomes
  // level 1, not the nearest tutorial, and anything above 150 becomes 150. Zero passes through
  // unchanged although it has no loader.
  const std::pair<int, int> clamps[] = {{-7, 1}, {-6, 1},    {-5, -5},   {-1, -1},  {0, 0},
                                        {1, 1},  {150, 150}, {151, 150}, {200, 150}};
  for (auto [in, out] : clamps) EXPECT_EQ(ClampLevelNo(in), out) << in;
  EXPECT_EQ(LevelLoaderMessage(37), "LoadLevel37");
  EXPECT_EQ(LevelLoaderMessage(-1), "LoadTutor1");

  Screen s;
  EXPECT_EQ(SendLevelLoader(s.obj, 200), 150);
  EXPECT_EQ(s.world.supply.lvlInfo.number, 150);
  EXPECT_EQ(SendLevelLoader(s.obj, -9), 1);
  EXPECT_EQ(s.world.supply.lvlInfo.number, 1);
  // The counter is read just before the call, so the check sees this one message and nothing
  // dropped earlier. Level 1 stays loaded from the call above.
  const auto dropped = s.world.rt.stats.droppedMessages;
  EXPECT_EQ(SendLevelLoader(s.obj, 0), 0);  // no loader: dropped, nothing loaded
  EXPECT_EQ(s.world.rt.stats.droppedMessages, dropped + 1);
  EXPECT_EQ(s.world.supply.lvlInfo.number, 1);
}

TEST(LevelFill, NoRunOfThreeOnAFreshBoardInAnyLevelOrSeed) {
  for (bool infinite : {false, true}) {
    // Normal play covers each level; infinite play steps by 149 and so takes only levels 1 and
    // 150.
    for (int lvl = 1; lvl <= 150; lvl += infinite ? 149 : 1) {
      for (uint64_t seed = 1; seed <= 12; ++seed) {
        Screen s(infinite);
        s.world.supply.tryCount = 60;  // the fill ignores failed tries
        // The factor is larger than the highest level number, so no two pairs of level and seed
        // share a generator seed.
        s.Prepare(lvl, seed * 7919 + uint64_t(lvl));
        ASSERT_EQ(FindRunOfThree(s.world.board), "") << "level " << lvl << " seed " << seed << "\n"
                                                     << s.world.Text();
        // The supply has 150 gems and the board 6 x 7 = 42 cells, so a full board leaves 108 in
        // the pool.
        ASSERT_EQ(s.world.supply.mExtraGems.size(), 150u - 42u);
      }
    }
  }
}

TEST(LevelFill, ColoursComeFromTheLevelsShuffledSubset) {
  std::set<K> seen91;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Screen s;
    s.Prepare(91, seed);
    // Level 91 plays five colours, which are the first five entries of the shuffled table.
    std::set<K> colours(s.world.supply.arrGemIdx.begin(), s.world.supply.arrGemIdx.begin() + 5);
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 7; ++y) {
        const K k = s.world.board.GetGemKind(x, y);
        // Pearls are no part of the colour table, so they are left out of the check.
        if (k == K::PEARL) continue;
        ASSERT_TRUE(colours.count(k)) << ColorTypeName(k);
        seen91.insert(k);
      }
  }
  EXPECT_TRUE(seen91.count(K::ORB07));  // levels above 90 may draw the seventh colour
}

// Finds a seed whose fill of the level puts a pearl on exactly the given
// pre-set cells (1, 3) and (4, 3).
uint64_t SeedWithPearls(int lvl, bool pearlLeft, bool pearlRight) {
  // Tries seeds on a new Screen each time, so nothing carries over from one try to the next. The
  // search starts at 1, which leaves 0 free to mean that no seed was found. The caller repeats
  // Prepare with the seed to get the same board.
  for (uint64_t seed = 1; seed < 20000; ++seed) {
    Screen s;
    s.Prepare(lvl, seed);
    const bool l = s.world.board.GetGemKind(1, 3) == K::PEARL;
    const bool r = s.world.board.GetGemKind(4, 3) == K::PEARL;
    if (l == pearlLeft && r == pearlRight) return seed;
  }
  return 0;
}

TEST(LevelArrange, Level60WithAPearlOnAPresetCell) {
  const uint64_t seed = SeedWithPearls(60, false, true);
  ASSERT_NE(seed, 0u);
  Screen s;
  s.Prepare(60, seed);
  // Counted after the fill, so the difference shows only what the arrangement takes: one essence
  // for (1, 3) and none for the pearl at (4, 3).
  const size_t essences = s.world.supply.mEsncs.size();
  ASSERT_TRUE(SendMessage(s.obj, "ArrangeLevelObjects"));
  EXPECT_EQ(EssenceAction::EsncKindOf(s.world.board.GetGem(1, 3)), EN_ESNC::ALL_SAME);
  EXPECT_EQ(EssenceAction::EsncKindOf(s.world.board.GetGem(4, 3)), EN_ESNC::NONE);
  EXPECT_EQ(s.world.supply.mEsncs.size(), essences - 1);
  EXPECT_EQ(s.director->Count("InitUI"), 1);
  EXPECT_EQ(s.levels->RunningRoutineCount(), 0);  // done at once
}

TEST(LevelArrange, Level150LoadsAndArrangesBothCells) {
  const uint64_t seed = SeedWithPearls(150, false, false);
  ASSERT_NE(seed, 0u);
  Screen s;
  s.Prepare(150, seed);
  const LevelInfo& li = s.world.supply.lvlInfo;
  EXPECT_EQ(li.maxMove, 45);
  EXPECT_EQ(li.vitalPoint, 90000);
  EXPECT_EQ(li.clearType, 0);
  EXPECT_EQ(s.world.supply.levelGemKind, 6);
  EXPECT_EQ(li.chancePearl, 40);
  EXPECT_EQ(li.chanceShock, 12);
  EXPECT_EQ(li.countBlind, 4);
  EXPECT_FALSE(li.moveBlind);
  EXPECT_TRUE(li.smokeArea);
  EXPECT_EQ(s.world.supply.UpdateChanceInfo(), UT::clBgStep4);  // shocks tint the background
  SendMessage(s.obj, "ArrangeLevelObjects");
  EXPECT_EQ(EssenceAction::EsncKindOf(s.world.board.GetGem(1, 3)), EN_ESNC::ONE_MORE);
  EXPECT_EQ(EssenceAction::EsncKindOf(s.world.board.GetGem(4, 3)), EN_ESNC::ONE_MORE);
  EXPECT_EQ(s.world.board.GetGem(4, 3)->GetChild("Essence(Clone)")->position().z, -0.5f);
}

TEST(LevelArrange, LevelWithoutPresetOnlySetsUpTheDisplayAndScenarioDeclaresReady) {
  Screen s;
  s.Prepare(4, 1);
  const size_t essences = s.world.supply.mEsncs.size();
  SendMessage(s.obj, "ArrangeLevelObjects");
  EXPECT_EQ(s.world.supply.mEsncs.size(), essences);
  EXPECT_EQ(s.director->Count("InitUI"), 1);

  SendMessage(s.obj, "PlayScenario");
  EXPECT_EQ(s.director->Count("LevelReady"), 1);
  // With a name set, PlayScenario goes by that name and no longer declares the level ready itself,
  // so the count stays at 1 even though no such routine exists.
  s.levels->scenarioFunction = "NoSuchRoutine";  // started by name instead
  SendMessage(s.obj, "PlayScenario");
  EXPECT_EQ(s.director->Count("LevelReady"), 1);
}

}  // namespace
}  // namespace gf
