/*
 * Tests the level simulation from its options to its reports: option checks, the runs themselves,
 * the summary per level, outliers, the chart, JSON and CSV, and splitting a simulation into
 * slices. Summary and chart tests use made-up numbers, so their results can be worked out by hand.
 * Others play real levels and compare runs with each other instead of with fixed scores.
 * CheckSimOptions has to come before the command when levels or a slice are given as text, because
 * it turns them into numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/sim_command.h"
#include "art/image.h"

namespace gf {
namespace {

TEST(SimOptions, LevelsAreARangeOrOneLevelOnTheMap) {
  const struct {
    const char* levels;
    int from, to;  // 0: refused
  } cases[] = {
      {"1-150", 1, 150}, {"7", 7, 7},   {"12-12", 12, 12}, {"0-3", 0, 0}, {"3-1", 0, 0},
      {"1-151", 0, 0},   {"a-b", 0, 0}, {"-3", 0, 0},      {"1-", 0, 0},  {"", 0, 0},
  };
  // CheckSimOptions gives back a reason for refusing, or nothing, and on success fills from and
  // to. A single level such as "7" becomes the range 7 to 7.
  for (const auto& c : cases) {
    SimOptions o;
    o.levels = c.levels;
    const std::optional<std::string> why = CheckSimOptions(o);
    if (c.from == 0) {
      EXPECT_TRUE(why) << c.levels;
      continue;
    }
    ASSERT_FALSE(why) << c.levels << ": " << *why;
    EXPECT_EQ(o.from, c.from) << c.levels;
    EXPECT_EQ(o.to, c.to) << c.levels;
  }
  SimOptions o;
  o.chart = "chart.jpg";
  EXPECT_TRUE(CheckSimOptions(o));
}

// A run with only the fields the summary needs. Every run lasts 10 seconds, so the mean time has
// to come out as 10 too.
SimRun Made(int level, bool won, int score, int left = 0, int battery = 0,
            const char* ended = "over") {
  SimRun r;
  r.level = level;
  r.won = won;
  r.score = score;
  r.movesLeft = left;
  r.battery = battery;
  r.seconds = 10;
  r.ended = ended;
  return r;
}

TEST(SimSummary, CountsWinsScoresMovesLeftAndBatteriesPerLevel) {
  // Level 1 is given last but must come first in the result: the summary sorts by level, whatever
  // the order of the runs.
  const std::vector<SimLevel> s = Summarise({
      Made(2, true, 100, 6, 5),
      Made(2, false, 40),
      Made(2, true, 70, 2, 2),
      Made(2, false, 10, 0, 0, "time"),
      Made(1, true, 50, 1, 1),
  });
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].level, 1);
  EXPECT_DOUBLE_EQ(s[0].medianScore, 50);
  const SimLevel& two = s[1];
  EXPECT_EQ(two.runs, 4);
  EXPECT_EQ(two.wins, 2);
  EXPECT_DOUBLE_EQ(two.winRate, 0.5);
  // (100 + 40 + 70 + 10) / 4 = 55. The median happens to be the same: sorted, the middle two are
  // 40 and 70, and their mean is 55.
  EXPECT_DOUBLE_EQ(two.meanScore, 55);
  EXPECT_DOUBLE_EQ(two.medianScore, 55);   // between 40 and 70
  EXPECT_DOUBLE_EQ(two.meanMovesLeft, 4);  // over the wins only
  // The index is the battery a win earned: one win with 2 and one with 5. The two losses are in no
  // slot, not even 0, so the slots add up to the wins and not to the runs.
  EXPECT_EQ(two.battery, (std::array<int, 6>{0, 0, 1, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(two.meanBattery, 7.0 / 4);  // a loss counts 0
  EXPECT_DOUBLE_EQ(two.meanSeconds, 10);
  // Only the run that ended by "time" counts as unfinished. It is still one of the four runs and
  // pulls down the win rate and the mean score.
  EXPECT_EQ(two.unfinished, 1);
}

TEST(SimSummary, OutliersStandFarFromTheirNeighbours) {
  std::vector<SimLevel> levels;
  // Level 4 with 0.2 is the one meant to stand out. Level 9 with 1.0 is the highest rate but lies
  // close to the levels beside it, so it must not be reported.
  const double rates[] = {0.9, 0.85, 0.9, 0.2, 0.9, 0.8, 0.85, 0.9, 1.0};
  for (int i = 0; i < 9; ++i) {
    SimLevel l;
    l.level = i + 1;
    l.winRate = rates[i];
    levels.push_back(l);
  }
  const std::vector<SimOutlier> out = Outliers(levels);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].level, 4);
  // The neighbours are the three levels on either side, 1 to 3 and 5 to 7, without level 4 itself:
  // 5.2 / 6 is about 0.87, against its own 0.2.
  EXPECT_NEAR(out[0].neighbours, (0.9 + 0.85 + 0.9 + 0.9 + 0.8 + 0.85) / 6, 1e-9);
}

TEST(SimChart, BarsRiseWithTheWinRate) {
  SimOptions o;
  o.from = 1;
  o.to = 2;
  std::vector<SimLevel> levels(2);
  levels[0].level = 1;
  levels[0].winRate = 1;
  levels[0].meanBattery = 5;
  levels[1].level = 2;
  levels[1].winRate = 0;
  levels[1].meanBattery = 5;  // the line runs along the top, clear of the bars
  const art::Image img = DrawSimChart(o, levels);
  ASSERT_GT(img.width, 0);
  // Just above the baseline, the first column is bar and the second is not.
  const int y = img.height - 50 - 3;
  // Collects the different colours along a stretch of one pixel row. A single colour means that
  // the stretch lies wholly on bar or wholly on background.
  auto colourCount = [&](int x0, int x1) {
    std::set<uint32_t> seen;
    for (int x = x0; x < x1; ++x) seen.insert(img.At(x, y));
    return seen;
  };
  // The 70 pixels left of the first column, the 140 in all and the 50 below the baseline repeat
  // the chart's own layout. If DrawSimChart changes its margins, these must follow, or the samples
  // miss the columns.
  const int barW = (img.width - 140) / 2;
  // Two pixels are cut off at each end so that the edge of a column cannot add a second colour.
  const std::set<uint32_t> first = colourCount(70 + 2, 70 + barW - 2);
  const std::set<uint32_t> second = colourCount(70 + barW + 2, 70 + 2 * barW - 2);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_NE(*first.begin(), *second.begin());
}

// The runs of a level come out the same however many processes share them,
// and a win's battery is what its moves left give.
TEST(SimRuns, ProcessesShareTheRunsWithoutChangingThem) {
  SimOptions o;
  o.from = o.to = 2;
  o.runs = 3;
  o.seed = 5;
  o.jobs = 1;
  int calls = 0;
  // The callback is called once per finished run, with done going 1, 2, 3 and the total staying at
  // 3.
  const std::vector<SimRun> alone = RunSimulation(o, [&](int done, int total) {
    ++calls;
    EXPECT_EQ(total, 3);
    EXPECT_EQ(done, calls);
  });
  EXPECT_EQ(calls, 3);
  o.jobs = 3;
  // Null is allowed here and means no progress calls.
  const std::vector<SimRun> shared = RunSimulation(o, nullptr);
  ASSERT_EQ(alone.size(), 3u);
  ASSERT_EQ(shared.size(), 3u);
  std::set<uint64_t> seeds;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Runs are compared by index, so the order of the results must not depend on which process
    // finishes first.
    EXPECT_EQ(shared[i].seed, alone[i].seed);
    EXPECT_EQ(shared[i].won, alone[i].won);
    EXPECT_EQ(shared[i].score, alone[i].score);
    EXPECT_EQ(shared[i].movesLeft, alone[i].movesLeft);
    EXPECT_EQ(shared[i].battery, alone[i].battery);
    EXPECT_DOUBLE_EQ(shared[i].seconds, alone[i].seconds);
    EXPECT_EQ(shared[i].ended, "over");
    seeds.insert(alone[i].seed);
    if (alone[i].won) {
      EXPECT_GT(alone[i].movesLeft, 0);
      // Each move left gives one battery up to five: 3 moves left give 3, and 8 give 5.
      EXPECT_EQ(alone[i].battery, std::min(alone[i].movesLeft, 5));
    }
  }
  // Each run needs a seed of its own, or the three would be the same game played three times.
  EXPECT_EQ(seeds.size(), 3u);
}

TEST(SimReport, JsonAndCsvCarryEveryLevel) {
  SimOptions o;
  o.from = 1;
  o.to = 2;
  const std::vector<SimLevel> levels = Summarise({Made(1, true, 10, 3, 3), Made(2, false, 4)});
  const nlohmann::json j = SimJson(o, levels);
  ASSERT_EQ(j["table"].size(), 2u);
  // The single win had battery 3, so only the slot at index 3 is filled.
  EXPECT_EQ(j["table"][0]["battery"], nlohmann::json({0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(j["bot"], "greedy");
  std::ostringstream csv;
  WriteSimCsv(levels, csv);
  const std::string text = csv.str();
  // A heading and one row for each of the two levels.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  // Level 2 has no win, so its mean of moves left has nothing to average and is written as 0.00.
  // The six zeros after it are the battery slots.
  EXPECT_NE(text.find("\n2,1,0,0.0000,4.0,4.0,0.00,0,0,0,0,0,0,0.000,10.00,0\n"), std::string::npos)
      << text;
}

// The weak bot plays a level to its end by itself: not stuck, not out of
// time, whichever swaps it takes.
TEST(SimRuns, TheFirstBotPlaysALevelToItsEnd) {
  const SimRun r = SimulateRun(1, 0, 3, PlayOptions::Bot::First);
  EXPECT_EQ(r.ended, "over");
  EXPECT_LT(r.seconds, 120);
}

// Slices played apart and merged tell exactly what one run tells: the same
// JSON and CSV, byte for byte.
class SimShards : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be an array of its own
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/gemfall-shards-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The options as a user would give them, with the levels still as text. Callers run
  // CheckSimOptions on them before use.
  static SimOptions Options() {
    SimOptions o;
    o.levels = "1-3";
    o.runs = 2;
    o.seed = 9;
    o.jobs = 2;
    o.json = true;
    return o;
  }
  std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The partial results of the N slices, written to files.
  std::vector<std::string> Slices(int n) {
    std::vector<std::string> files;
    // Slices count from 1, so four of them are "1/4" to "4/4".
    for (int k = 1; k <= n; ++k) {
      SimOptions o = Options();
      o.shardText = std::to_string(k) + "/" + std::to_string(n);
      // EXPECT and not ASSERT here, because ASSERT returns without a value and this function has
      // to return the files.
      EXPECT_FALSE(CheckSimOptions(o));
      std::ostringstream out, err;
      EXPECT_EQ(RunSimCommand(o, out, err), 0) << err.str();
      files.push_back(dir + "/slice" + std::to_string(k) + ".json");
      // The unnamed stream closes at the end of the statement, so the file is complete before a
      // merge reads it.
      std::ofstream(files.back()) << out.str();
    }
    return files;
  }
  std::string dir;
};

TEST_F(SimShards, FourSlicesMergeIntoTheOneRun) {
  SimOptions whole = Options();
  ASSERT_FALSE(CheckSimOptions(whole));
  whole.csv = dir + "/whole.csv";
  std::ostringstream wholeOut, err;
  ASSERT_EQ(RunSimCommand(whole, wholeOut, err), 0) << err.str();

  // No levels, runs or seed are set for the merge: they have to come from the slices. That is why
  // the levels in the output are checked to be 1 to 3 below.
  SimOptions merge;
  merge.merge = Slices(4);
  merge.json = true;
  merge.csv = dir + "/merged.csv";
  std::ostringstream mergedOut;
  ASSERT_EQ(RunSimCommand(merge, mergedOut, err), 0) << err.str();
  // Three levels of two runs make six runs, which four slices cannot share evenly, so the match
  // also covers slices of unequal size.
  EXPECT_EQ(mergedOut.str(), wholeOut.str());
  EXPECT_EQ(Slurp(merge.csv), Slurp(whole.csv));
  const nlohmann::json j = nlohmann::json::parse(mergedOut.str());
  EXPECT_EQ(j["levels"], nlohmann::json({1, 3}));
  EXPECT_EQ(j["table"].size(), 3u);
}

TEST_F(SimShards, MergeRefusesSlicesThatDoNotMakeOneRun) {
  const std::vector<std::string> four = Slices(4);
  // Slice 2 of another seed, a file that is no slice.
  SimOptions other = Options();
  // The seed is the only difference from the real slice 2/4, so nothing else can be the cause of
  // the refusal.
  other.seed = 10;
  other.shardText = "2/4";
  ASSERT_FALSE(CheckSimOptions(other));
  std::ostringstream otherOut, err;
  ASSERT_EQ(RunSimCommand(other, otherOut, err), 0);
  const std::string foreign = dir + "/foreign.json", junk = dir + "/junk.json";
  std::ofstream(foreign) << otherOut.str();
  // Valid JSON, so it gets past the parser and has to be refused for what it lacks.
  std::ofstream(junk) << "{\"table\": []}";
  const struct {
    std::vector<std::string> files;
    const char* says;
  } cases[] = {
      {{four[0], four[1], four[2]}, "slice 4/4 is missing"},
      {{four[0], four[1], four[1], four[2], four[3]}, "slice 2/4 is given twice"},
      {{four[0], foreign, four[2], four[3]}, "another simulation"},
      {{four[0], junk}, "not a partial result"},
      {{four[0], dir + "/none.json"}, "cannot read"},
  };
  for (const auto& c : cases) {
    SimOptions merge;
    merge.merge = c.files;
    std::ostringstream out, why;
    EXPECT_EQ(RunSimCommand(merge, out, why), 1) << c.says;
    EXPECT_NE(why.str().find(c.says), std::string::npos) << why.str();
    // A refused merge prints nothing to the output, so a reader of it never gets half a result.
    EXPECT_EQ(out.str(), "");
  }
}

TEST(SimOptions, AShardIsKOfN) {
  // Refused are a slice of 0, one above the count, a count of 0, a missing half and anything that
  // is not a number.
  for (const char* bad : {"0/4", "5/4", "4", "a/b", "1/0", "/4", "2/"}) {
    SimOptions o;
    o.shardText = bad;
    EXPECT_TRUE(CheckSimOptions(o)) << bad;
  }
  SimOptions o;
  o.shardText = "3/4";
  ASSERT_FALSE(CheckSimOptions(o));
  EXPECT_EQ(o.shard, 3);
  EXPECT_EQ(o.shards, 4);
}

}  // namespace
}  // namespace gf
