#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "board/board_types.h"

namespace gf {

// One cell as a board file writes it: a kind, then optionally an essence
// mark, then optionally a hazard mark.
//   kinds    .  no gem   1..20 colour kinds   P pearl   S stone
//            #  a WALL cell   =  a PASS cell (neither holds a gem)
//   essence  *  SPLASH_SQR   +  ONE_MORE   @  ALL_SAME
//   hazard   f  frozen   b  bound
struct BoardToken {
  E_ColorType gem = E_ColorType::NONE;  // NONE: no gem
  EN_BLK block = EN_BLK::NORMAL;
  EN_ESNC essence = EN_ESNC::NONE;
  int hazard = kHazardNone;
};

// A whole board file: 7 lines of 6 tokens, the top row (y = 6) first. Lines
// starting with ';' are comments; blank lines are skipped.
struct BoardLayout {
  static constexpr int kColumns = 6;
  static constexpr int kRows = 7;
  // cells[x][y], y = 0 the bottom row.
  std::array<std::array<BoardToken, kRows>, kColumns> cells{};

  BoardToken& At(int x, int y) { return cells[static_cast<size_t>(x)][static_cast<size_t>(y)]; }
  const BoardToken& At(int x, int y) const {
    return cells[static_cast<size_t>(x)][static_cast<size_t>(y)];
  }
};

struct BoardFileError {
  int line = 0;  // 1-based line of the file
  std::string message;
};

// One token; nullopt with a reason when it is not a valid cell.
std::optional<BoardToken> ParseBoardToken(std::string_view text, std::string& why);
std::string FormatBoardToken(const BoardToken& token);

// Reads a board file; on failure fills error with the offending line.
std::optional<BoardLayout> ParseBoardFile(std::istream& in, BoardFileError& error);
// Board text drawn in code (tests, fixtures): the same format.
std::optional<BoardLayout> ParseBoardText(std::string_view text, BoardFileError& error);

}  // namespace gf
