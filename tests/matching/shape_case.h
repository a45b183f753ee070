#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "board_text.h"
#include "matching/burst_detector.h"

namespace gf::test {

// One detection: every case looks round `centre` for the centre's own kind,
// in all directions unless it says otherwise; the found mask picks the map.
struct ShapeCase {
  const char* name;
  const char* board;  // compact drawing, top row first
  CellPos centre;
  E_MatchResult shape;
  std::vector<CellPos> cells;
  // The last decision label written; for the perpendicular fallback, which
  // writes none of its own, that of the one-direction map it took.
  const char* label;
  DC mask = DC::ALL;
};

inline void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

inline void CheckShape(const ShapeCase& c) {
  RulesWorld s;
  s.Load(CompactBoard(c.board));
  BurstDetector& d = s.records.detector();
  std::vector<CellPos> cells;
  const E_ColorType kind = s.board.GetGemKind(c.centre.x, c.centre.y);
  const E_MatchResult got = d.MakeBurstMapDir(c.centre, kind, cells, c.mask);
  EXPECT_EQ(MatchResultName(got), MatchResultName(c.shape));
  if (c.shape != E_MatchResult::NONE) {
    EXPECT_EQ(CellsText(cells), CellsText(c.cells));
    ASSERT_FALSE(d.labels().empty());
    EXPECT_EQ(d.labels().back(), c.label);
  }
}

inline std::string ShapeCaseName(const ::testing::TestParamInfo<ShapeCase>& info) {
  std::string n = std::to_string(info.index) + "_";
  for (const char* p = info.param.name; *p; ++p)
    n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
}

}  // namespace gf::test
