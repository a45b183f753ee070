/*
 * Runs the lab command in process on small boards written to the test temp folder and checks its
 * status, its report and its error text. A test fills in the options, RunWith passes them to
 * RunLab and hands back both streams as strings, and JSON reports are then parsed and compared
 * field by field. Cells are given as x from the left and y from the bottom, while the board in the
 * report, like the board files, starts with its top row.
 */
#include "lab/lab_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

namespace gf {
namespace {

using nlohmann::json;

// The stream is a temporary, so the file is flushed and closed by the end of that statement and
// can be read as soon as the path is returned. A second board under the same name replaces the
// first, which is why the tests use different names.
std::string WriteBoard(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

struct LabRun {
  int status;
  std::string out, err;
};

LabRun RunWith(LabOptions o) {
  std::ostringstream out, err;
  const int status = RunLab(o, out, err);
  return {status, out.str(), err.str()};
}

// No hole is left on a board without walls, passes or stones.
bool Full(const json& rows) {
  // A dot counts as a hole only where a token begins, that is at the start of the row or after a
  // space. The check for seven rows keeps an empty or cut-off board from passing as full.
  for (const std::string row : rows)
    for (size_t i = 0; i < row.size(); ++i)
      if (row[i] == '.' && (i == 0 || row[i - 1] == ' ')) return false;
  return rows.size() == 7;
}

int PassPoints(const json& j) {
  int sum = 0;
  for (const json& p : j["passes"]) sum += p["points"].get<int>();
  return sum;
}

LabOptions SwapOptions(const std::string& file, int x, int y, DC dir) {
  LabOptions o;
  o.boardFile = file;
  o.swap = LabSwapArg{x, y, dir};
  o.json = true;
  return o;
}

// Swapping (2, 4) with the cell below puts the upper 1 at (2, 3) and the 2 above it, so row 3
// turns from 1 1 2 1 3 4 into 1 1 1 1 3 4.
const char* kSwapLine4 = R"(; the LINE4 a swap makes with two gems left of the centre
. . . . . .
. . . . . .
. . 1 . . .
1 1 2 1 3 4
. . . . . .
. . . . . .
. . . . . .
)";

TEST(LabCommand, SwapReportsTheTurnAsJson) {
  const LabRun r = RunWith(SwapOptions(WriteBoard("swap_line4.txt", kSwapLine4), 2, 4, DC::DOWN));
  ASSERT_EQ(r.status, kLabOk) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["swap"], json::parse(R"({"from": [2, 4], "to": [2, 3], "counted": true})"));
  // The first pass, then at least the one that retires its record.
  ASSERT_GE(j["passes"].size(), 2u);
  const json& pass = j["passes"][0];
  // The whole array is compared, so an extra record or an extra field in a record fails here as
  // well as a wrong value. The order of keys plays no part in this comparison.
  EXPECT_EQ(pass["records"], json::parse(R"([{"shape": "LINE4", "kind": 1,
      "cells": [[0, 3], [1, 3], [2, 3], [3, 3]], "moreCnt": 0, "hasBomb": false,
      "hasThunder": false, "burstCnt": 1}])"));
  EXPECT_EQ(pass["specials"],
            json::parse(R"([{"cell": [1, 3], "kind": 1, "essence": "SPLASH_SQR"}])"));
  EXPECT_EQ(pass["points"], 240);
  EXPECT_EQ(pass["comboCount"], 1);
  // Only five gems are left after it, so every cell is given a gem: the five
  // lowered and 37 new ones.
  EXPECT_EQ(pass["drops"], 42);
  // Ties the totals to the passes: the score is the sum of their points, and statVitalPoint is
  // what remains of the goal after the same sum is taken off.
  EXPECT_EQ(j["score"], PassPoints(j));
  EXPECT_EQ(j["statVitalPoint"], 10000 - PassPoints(j));  // level 1 asks for 10000 points
  EXPECT_EQ(j["moves"], 1);
  EXPECT_GT(j["seconds"].get<double>(), 0.25 + 0.98);  // the swap, and new gems falling 7 rows
  EXPECT_TRUE(Full(j["board"])) << j["board"];
  // Level 1 plays four colours drawn from the first six.
  ASSERT_EQ(j["colours"].size(), 4u);
  std::set<int> colours;
  for (int k : j["colours"]) {
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 6);
    colours.insert(k);
  }
  // The report lists four entries, so four different values in the set mean that no colour was
  // drawn twice.
  EXPECT_EQ(colours.size(), 4u);
}

TEST(LabCommand, SameSeedSameReportAndKeysInAFixedOrder) {
  const std::string file = WriteBoard("swap_line4_again.txt", kSwapLine4);
  LabOptions o = SwapOptions(file, 2, 4, DC::DOWN);
  o.seed = 77;
  // Both runs share one process and the nearly empty board is refilled with new gems, so the
  // outputs agree only if the second run starts from the seed and not from where the first left
  // the generator.
  const LabRun a = RunWith(o), b = RunWith(o);
  EXPECT_EQ(a.out, b.out);
  std::vector<std::string> keys;
  // Plain json sorts its keys by name when parsing; ordered_json keeps them as they stand in the
  // text, which is what is compared here.
  const auto parsed = nlohmann::ordered_json::parse(a.out);
  for (auto it = parsed.begin(); it != parsed.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"colours", "swap", "passes", "score", "statVitalPoint",
                                            "moves", "seconds", "board"}));
}

TEST(LabCommand, ScanKeepsSpecialsThatALaterRecordBurstAgain) {
  LabOptions o;
  o.boardFile = WriteBoard("column_of_four.txt", R"(. . . . . .
. . . . . .
. . . . . .
2 . . . . .
2 . . . . .
2 . . . . .
2 . . . . .
)");
  o.scan = true;
  o.json = true;
  const LabRun r = RunWith(o);
  ASSERT_EQ(r.status, kLabOk) << r.err;
  const json j = json::parse(r.out);
  EXPECT_TRUE(j["swap"].is_null());
  // The column holds 2s at y 0 to 3. The LINE4 record leaves its special at (0, 1), and the LINE3
  // record that follows covers y 1 to 3 and so takes in that cell again; the special must still be
  // listed.
  const json& pass = j["passes"][0];
  ASSERT_EQ(pass["records"].size(), 2u);
  EXPECT_EQ(pass["records"][0]["shape"], "LINE4");
  EXPECT_EQ(pass["records"][1]["shape"], "LINE3");
  EXPECT_EQ(pass["records"][1]["cells"], json::parse("[[0, 1], [0, 2], [0, 3]]"));
  EXPECT_EQ(pass["specials"],
            json::parse(R"([{"cell": [0, 1], "kind": 2, "essence": "SPLASH_SQR"}])"));
  EXPECT_EQ(pass["points"], 4 * 60 + 1000);
  EXPECT_TRUE(Full(j["board"])) << j["board"];
  EXPECT_EQ(j["moves"], 0);
}

TEST(LabCommand, RepeatedRecordOwesItsSecondBurst) {
  LabOptions o;
  o.boardFile = WriteBoard("one_more.txt", R"(. . . . . .
. . . . . .
. . . . . .
3+ 3 3 . . .
. . . . . .
. . . . . .
. . . . . .
)");
  o.scan = true;
  o.json = true;
  const LabRun r = RunWith(o);
  ASSERT_EQ(r.status, kLabOk) << r.err;
  const json j = json::parse(r.out);
  const json rec = j["passes"][0]["records"][0];
  EXPECT_EQ(rec["moreCnt"], 1);
  EXPECT_EQ(rec["burstCnt"], 1);
  // The ONE_MORE gem itself scores 1100.
  EXPECT_EQ(j["passes"][0]["points"], 1100 + 60 + 60);
  // After the drop the record bursts its cells once more, whatever fell in.
  ASSERT_GE(j["passes"].size(), 2u);
  const json again = j["passes"][1]["records"][0];
  EXPECT_EQ(again["burstCnt"], 2);
  EXPECT_EQ(again["cells"], rec["cells"]);
}

TEST(LabCommand, SwapWithoutBurstAndSameKindSwap) {
  const std::string file = WriteBoard("quiet.txt", R"(. . . . . .
. . . . . .
. . . . . .
. 1 2 1 . .
. . . . . .
. . . . . .
. . . . . .
)");
  const json moved = json::parse(RunWith(SwapOptions(file, 1, 3, DC::RIGHT)).out);
  EXPECT_EQ(moved["swap"]["counted"], true);
  EXPECT_TRUE(moved["passes"].empty());
  // Row 3 of the report is also y 3, the middle of seven rows. The gems still hang over empty
  // cells: without a burst there is no pass and so no drop, yet the swap counts as a move.
  EXPECT_EQ(moved["board"][3], ". 2 1 1 . .");
  EXPECT_EQ(moved["moves"], 1);
}

TEST(LabCommand, TextFormDrawsTheBoardAndThePass) {
  LabOptions o = SwapOptions(WriteBoard("swap_line4_text.txt", kSwapLine4), 2, 4, DC::DOWN);
  o.json = false;
  const LabRun r = RunWith(o);
  ASSERT_EQ(r.status, kLabOk) << r.err;
  EXPECT_NE(r.out.find("Swap (2,4) DOWN with (2,3), counted as a move"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("LINE4 of 1: (0,3) (1,3) (2,3) (3,3)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("special SPLASH_SQR gem of 1 at (1,3)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Pass 1: +240 points, combo 1, 42 gems dropped after it"), std::string::npos)
      << r.out;
  // Only the start of the line is looked for, so the test doesn't depend on how long the random
  // refill takes.
  EXPECT_NE(r.out.find("Board at rest after "), std::string::npos) << r.out;
}

TEST(LabCommand, BadInputStopsWithStatusTwo) {
  const std::string good = WriteBoard("good.txt", kSwapLine4);
  const std::string bad = WriteBoard("bad.txt", ". . . . . .\n. . . . . .\n. . 1z . . .\n");
  struct Case {
    const char* what;
    LabOptions options;
    const char* message;
  };
  LabOptions badFile = SwapOptions(bad, 0, 0, DC::UP);
  LabOptions missing = SwapOptions(::testing::TempDir() + "/no_such_board.txt", 0, 0, DC::UP);
  // The cell (5, 3) holds a 4 that could be dragged, so the only thing wrong is the target at x 6.
  LabOptions offBoard = SwapOptions(good, 5, 3, DC::RIGHT);
  LabOptions noGem = SwapOptions(good, 0, 0, DC::UP);
  LabOptions both = SwapOptions(good, 2, 4, DC::DOWN);
  both.scan = true;
  // Copied from the case with both set, then cleared of both, so neither a scan nor a swap is
  // asked for.
  LabOptions neither = both;
  neither.scan = false;
  neither.swap.reset();
  LabOptions level = SwapOptions(good, 2, 4, DC::DOWN);
  level.level = 151;
  const Case cases[] = {
      {"malformed file", badFile, "bad.txt:3:"},
      {"missing file", missing, "cannot read"},
      {"swap off the board", offBoard, "leaves the board"},
      {"nothing to drag", noGem, "cannot be dragged"},
      {"swap and scan", both, "exactly one"},
      {"neither", neither, "exactly one"},
      {"no such level", level, "no level 151"},
  };
  for (const Case& c : cases) {
    const LabRun r = RunWith(c.options);
    EXPECT_EQ(r.status, kLabBadInput) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // Nothing may reach the normal output on failure, not even the beginning of a JSON report.
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
}

TEST(LabCommand, HazardsStopTheSwapTheTurnCycleWouldRefuse) {
  const std::string file = WriteBoard("hazards.txt", R"(. . . . . .
. . . . . .
. . . . . .
1f 2 3b 4 . .
. . . . . .
. . . . . .
. . . . . .
)");
  // The two ends of a swap follow different rules: a frozen gem can't be dragged itself, but a
  // free gem may be dragged onto it, while a bound gem refuses even that.
  EXPECT_EQ(RunWith(SwapOptions(file, 0, 3, DC::RIGHT)).status, kLabBadInput);  // frozen
  EXPECT_EQ(RunWith(SwapOptions(file, 1, 3, DC::RIGHT)).status, kLabBadInput);  // onto bound
  EXPECT_EQ(RunWith(SwapOptions(file, 1, 3, DC::LEFT)).status, kLabOk);         // onto frozen
}

}  // namespace
}  // namespace gf
