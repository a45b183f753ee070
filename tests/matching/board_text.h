#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/board_file.h"
#include "support/rules_world.h"
#include "matching/burst_info.h"
#include "matching/cell_pos.h"

namespace gf::test {

// Boards in tests are drawn one character per cell, top row first:
//   "..1..."  is a row with a gem of kind 1 in column 2.
// Blank lines around the drawing are ignored. Cells that need marks use
// the board file's own format instead (FileBoard).
inline BoardLayout CompactBoard(std::string_view drawing) {
  std::string file;
  size_t start = 0;
  while (start <= drawing.size()) {
    size_t end = drawing.find('\n', start);
    if (end == std::string_view::npos) end = drawing.size();
    std::string_view row = drawing.substr(start, end - start);
    if (!row.empty()) {
      for (char c : row) (file += c) += ' ';
      file += '\n';
    }
    start = end + 1;
  }
  BoardFileError error;
  auto layout = ParseBoardText(file, error);
  EXPECT_TRUE(layout) << "line " << error.line << ": " << error.message;
  return layout ? *layout : BoardLayout{};
}

inline BoardLayout FileBoard(std::string_view text) {
  BoardFileError error;
  auto layout = ParseBoardText(text, error);
  EXPECT_TRUE(layout) << "line " << error.line << ": " << error.message;
  return layout ? *layout : BoardLayout{};
}

inline std::string CellsText(const std::vector<CellPos>& cells) {
  std::string s;
  for (CellPos p : cells) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// The board drawn back in the compact form, for comparing whole boards.
inline std::string BoardText(const RulesWorld& s) {
  std::string out;
  for (int y = s.board.yMax; y >= 0; --y) {
    for (int x = 0; x <= s.board.xMax; ++x) {
      if (x) out += ' ';
      out += FormatBoardToken(s.TokenAt(x, y));
    }
    out += '\n';
  }
  return out;
}

// Shape, kind and whole cell list of a record, for comparing records.
inline std::string RecordText(const BurstInfo& r) {
  return std::string(MatchResultName(r.resultType)) + " k" + std::to_string(ToInt(r.gemKind)) +
         " " + CellsText(r.burstPos);
}

inline std::vector<std::string> LiveRecords(const RulesWorld& s) {
  std::vector<std::string> out;
  for (const BurstInfo* r : s.records.allBurstInfo) out.push_back(RecordText(*r));
  return out;
}

}  // namespace gf::test
