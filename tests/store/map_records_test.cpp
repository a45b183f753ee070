/*
 * Checks how level results and map progress are kept in the preference store. Scores and ratings
 * are stored per level under a short prefix plus the level number, while openLevel and lastLevel
 * also have copies in memory that LoadMapValues fills. Most tests write, call Reopen and read
 * again, so that the result comes from the file and not from those copies.
 */
#include "store/map_records.h"

#include <climits>
#include <optional>

#include "store_fixture.h"

namespace gf {
namespace {

using MapRecordsTest = test::StoreFixture;

TEST_F(MapRecordsTest, FreshInstallReadsOpenAndLastLevelOneAndZeroResults) {
  // Values other than the defaults, so that the 1s below must come from loading.
  MapRecords::openLevel = 9;
  MapRecords::lastLevel = 9;
  MapRecords::LoadMapValues();
  EXPECT_EQ(MapRecords::openLevel, 1);
  EXPECT_EQ(MapRecords::lastLevel, 1);
  // Levels outside the map, such as -3, are read like the others and give 0, with no range check.
  for (int level : {1, 75, 150, -3, MapRecords::kInfiniteLevel}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(MapRecords::GetLevelScore(level), 0);
    EXPECT_EQ(MapRecords::GetLevelBattery(level), 0);
    EXPECT_EQ(MapRecords::GetLevelTryCount(level), 0);
  }
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(MapRecordsTest, KeysArePrefixAndPlainDecimalLevel) {
  EXPECT_EQ(MapRecords::LevelKey("Scr", 12), "Scr12");
  EXPECT_EQ(MapRecords::LevelKey("Btr", 7), "Btr7");
  EXPECT_EQ(MapRecords::LevelKey("Cnt", -3), "Cnt-3");
  MapRecords::SetLevelScore(MapRecords::kInfiniteLevel, 912000);
  MapRecords::SetLevelTryCount(-3, 2);
  using Entries = std::vector<std::pair<std::string, int>>;
  // The score was written first yet comes second: the entries are listed by key.
  EXPECT_EQ(store->Entries(), (Entries{{"Cnt-3", 2}, {"Scr2147483647", 912000}}));
}

// A score or rating is written only when strictly better than what is
// stored; an absent key counts as 0.
TEST_F(MapRecordsTest, ScoreAndBatteryKeepTheBest) {
  enum Which { kScore, kBattery };
  const struct {
    Which which;
    std::optional<int> before;
    int offered;
    std::optional<int> after;  // nullopt: still not stored
  } cases[] = {
      {kScore, 8000, 5000, 8000},
      {kScore, 5000, 5000, 5000},
      {kScore, 5000, 8000, 8000},
      {kScore, std::nullopt, 0, std::nullopt},
      {kScore, std::nullopt, 120, 120},
      {kBattery, std::nullopt, 7, 5},
      {kBattery, 3, 7, 5},
      {kBattery, std::nullopt, -2, std::nullopt},
      {kBattery, std::nullopt, 0, std::nullopt},
      {kBattery, 5, 4, 5},
      {kBattery, 2, 3, 3},
  };
  int level = 0;
  for (const auto& c : cases) {
    // Each case has a level of its own, so no earlier result is in its way.
    ++level;
    const std::string key = MapRecords::LevelKey(c.which == kScore ? "Scr" : "Btr", level);
    SCOPED_TRACE(key + " offered " + std::to_string(c.offered));
    // Put straight into the store, past the rule under test.
    if (c.before) store->SetInt(key, *c.before);
    if (c.which == kScore)
      MapRecords::SetLevelScore(level, c.offered);
    else
      MapRecords::SetLevelBattery(level, c.offered);
    Reopen();
    EXPECT_EQ(store->HasKey(key), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(
          c.which == kScore ? MapRecords::GetLevelScore(level) : MapRecords::GetLevelBattery(level),
          *c.after);
    }
  }
}

TEST_F(MapRecordsTest, TryCountIsAlwaysWritten) {
  MapRecords::SetLevelTryCount(4, 3);
  // A lower count replaces the higher one, unlike a score; even 0 is written, so the key exists.
  MapRecords::SetLevelTryCount(4, 0);
  Reopen();
  EXPECT_TRUE(store->HasKey("Cnt4"));
  EXPECT_EQ(MapRecords::GetLevelTryCount(4), 0);
}

TEST_F(MapRecordsTest, ClearingTheHighestOpenLevelOpensTheNext) {
  MapRecords::openLevel = 3;
  EXPECT_TRUE(MapRecords::ClearLevel(3));
  EXPECT_EQ(MapRecords::openLevel, 4);
  Reopen();
  EXPECT_EQ(store->GetInt("openLevel", -1), 4);
}

TEST_F(MapRecordsTest, ClearingALowerLevelRewritesTheOpenLevel) {
  MapRecords::openLevel = 3;
  // Returns false as no new level opened, but still writes: the fresh store had no openLevel and
  // must read 3 afterwards.
  EXPECT_FALSE(MapRecords::ClearLevel(2));
  EXPECT_EQ(MapRecords::openLevel, 3);
  Reopen();
  EXPECT_EQ(store->GetInt("openLevel", -1), 3);
}

TEST_F(MapRecordsTest, ClearingNeverLocksLevelsOpenedOutsideThisCopy) {
  // The map was not shown this run (or another game opened more since), so
  // the copy in memory is the program-start 1 while the file says 20.
  store->SetInt("openLevel", 20);
  // Neither the 1 in memory nor the level after 5 may replace the larger 20 in the file.
  EXPECT_FALSE(MapRecords::ClearLevel(5));
  Reopen();
  EXPECT_EQ(store->GetInt("openLevel", -1), 20);
}

TEST_F(MapRecordsTest, WinningLevel150Stores151AndTheMapShows150) {
  store->SetInt("openLevel", 150);
  MapRecords::LoadMapValues();
  // Clearing 150 counts as opening a new level, although the map has no level 151 to show.
  EXPECT_TRUE(MapRecords::ClearLevel(150));
  Reopen();
  EXPECT_EQ(store->GetInt("openLevel", -1), 151);
  MapRecords::LoadMapValues();
  EXPECT_EQ(MapRecords::openLevel, 150);
  EXPECT_EQ(store->GetInt("openLevel", -1), 151) << "the bound is applied in memory only";
}

TEST_F(MapRecordsTest, LoadingBringsOpenLevelInto1To150AndLeavesLastLevel) {
  // Loading clamps at both ends: 0 and -5 become 1, 151 and INT_MAX become 150, and 37 passes
  // unchanged.
  const struct {
    std::optional<int> stored;
    int open;
  } cases[] = {{std::nullopt, 1}, {0, 1},     {-5, 1},       {37, 37},
               {150, 150},        {151, 150}, {INT_MAX, 150}};
  for (const auto& c : cases) {
    // Here -999 only labels the case with no stored value.
    SCOPED_TRACE(c.stored.value_or(-999));
    if (c.stored)
      store->SetInt("openLevel", *c.stored);
    else
      store->DeleteKey("openLevel");
    store->SetInt("lastLevel", 148);
    MapRecords::LoadMapValues();
    EXPECT_EQ(MapRecords::openLevel, c.open);
    EXPECT_EQ(MapRecords::lastLevel, 148);
  }
}

TEST_F(MapRecordsTest, LastLevelIsKeptAndStored) {
  MapRecords::SetLastLevel(42);
  EXPECT_EQ(MapRecords::lastLevel, 42);
  Reopen();
  // Overwrites the copy in memory, so the 42 read below can only have come from the file.
  MapRecords::lastLevel = 1;
  MapRecords::LoadMapValues();
  EXPECT_EQ(MapRecords::lastLevel, 42);
}

}  // namespace
}  // namespace gf
