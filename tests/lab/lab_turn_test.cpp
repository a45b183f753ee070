#include "lab/lab_turn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "lab/lab_command.h"

namespace gf {
namespace {

using nlohmann::json;

LabReport Scan(const char* text) {
  BoardFileError error;
  const auto layout = ParseBoardText(text, error);
  EXPECT_TRUE(layout.has_value()) << error.line << ": " << error.message;
  LabOptions o;
  o.scan = true;
  LabReport report;
  std::string why;
  EXPECT_TRUE(RunLabOnBoard(*layout, o, report, why)) << why;
  return report;
}

bool HasRecord(const nlohmann::json& pass, const nlohmann::json& cells) {
  for (const auto& r : pass["records"])
    if (r["cells"] == cells) return true;
  return false;
}

TEST(LabTurn, CascadeFromTheGemsThatFell) {
  // Row 1 bursts; column 0 then stacks three 2s.
  const std::string path = ::testing::TempDir() + "/cascade.txt";
  std::ofstream(path) << R"(; a scan, then a cascade
3 4 3 4 2 4
4 3 4 2 4 2
3 4 3 4 2 4
2 3 4 2 4 2
2 4 3 4 2 4
1 1 1 2 4 2
2 3 4 3 4 3
)";
  LabOptions o;
  o.boardFile = path;
  o.scan = true;
  o.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunLab(o, out, err), kLabOk) << err.str();
  const json j = json::parse(out.str());
  const json& passes = j["passes"];
  ASSERT_GE(passes.size(), 3u);
  EXPECT_TRUE(HasRecord(passes[0], json::parse("[[0, 1], [1, 1], [2, 1]]")));
  // Three columns close up by a row (five gems each) and take a new gem.
  EXPECT_EQ(passes[0]["drops"], 18);
  EXPECT_TRUE(HasRecord(passes[1], json::parse("[[0, 0], [0, 1], [0, 2]]")));
  EXPECT_GE(passes[1]["drops"].get<int>(), 7);
  EXPECT_EQ(passes[1]["comboCount"], 2);
  // The turn ends with the pass that retires the last records.
  EXPECT_TRUE(passes.back()["records"].empty());
  EXPECT_EQ(passes.back()["drops"], 0);
  int points = 0;
  for (const json& p : passes) points += p["points"].get<int>();
  EXPECT_EQ(j["score"], points);
  EXPECT_GT(j["seconds"].get<double>(), 0.5);
  for (const std::string row : j["board"]) {
    std::istringstream tokens(row);
    for (std::string t; tokens >> t;) EXPECT_NE(t, ".") << row;
  }
}

TEST(LabTurn, SlideFillsTheHoleUnderAWallAndTheShutInHoleStays) {
  // The bottom row bursts at x 3..5: column 3 drops; (4, 0) under the wall
  // is filled by a slide from (3, 1); (5, 0) under the stone has no source.
  const LabReport r = Scan(R"(4 2 4 2 4 2
2 4 2 4 2 4
4 2 4 2 4 2
2 4 2 4 2 4
4 2 4 2 4 2
2 4 S 2 # S
4 1 2 3 3 3
)");
  ASSERT_GE(r.passes.size(), 2u);
  EXPECT_EQ(r.passes[0].drops, 7);  // only column 3 is open above its hole
  EXPECT_NE(r.board.At(4, 0).gem, E_ColorType::NONE);
  EXPECT_EQ(r.board.At(4, 1).block, EN_BLK::WALL);
  EXPECT_EQ(r.board.At(5, 1).gem, E_ColorType::STONE);
  EXPECT_EQ(r.board.At(5, 0).gem, E_ColorType::NONE);
}

TEST(LabTurn, PassCellIsFallenThroughAndNeverRestedOn) {
  const LabReport r = Scan(R"(2 4 2 4 2 4
4 2 4 2 4 2
2 4 2 4 2 4
4 2 = 2 4 2
2 4 2 4 2 4
4 2 4 2 4 2
1 1 1 4 2 4
)");
  ASSERT_GE(r.passes.size(), 2u);
  // Columns 0 and 1 each lower six gems and take one; column 2 has a pass
  // cell: five gems lowered, one new.
  EXPECT_EQ(r.passes[0].drops, 7 + 7 + 6);
  EXPECT_EQ(r.board.At(2, 3).block, EN_BLK::PASS);
  EXPECT_EQ(r.board.At(2, 3).gem, E_ColorType::NONE);
  for (int y = 0; y < BoardLayout::kRows; ++y) {
    if (y == 3) continue;
    EXPECT_NE(r.board.At(2, y).gem, E_ColorType::NONE) << y;
  }
}

TEST(LabTurn, SwapMovementIsPartOfTheTurn) {
  BoardFileError error;
  const auto layout = ParseBoardText(R"(. . . . . .
. . . . . .
. . . . . .
. 1 2 1 . .
. . . . . .
. . . . . .
. . . . . .
)",
                                     error);
  ASSERT_TRUE(layout);
  LabOptions o;
  o.swap = LabSwapArg{1, 3, DC::RIGHT};
  LabReport r;
  std::string why;
  ASSERT_TRUE(RunLabOnBoard(*layout, o, r, why)) << why;
  EXPECT_TRUE(r.passes.empty());
  // No burst: only the 0.25 s of the swap, in whole frames.
  EXPECT_NEAR(r.seconds, 8 / 30.0, 1e-3);
}

}  // namespace
}  // namespace gf
