/*
 * Turns board text into cells and single cells back into text. ParseBoardText wraps its text in a
 * stream for ParseBoardFile, which splits each row into words and passes them to ParseBoardToken.
 * The first bad row or token ends the read with an error and no layout. FormatBoardToken writes
 * the marks in the order the parser takes them, essence before hazard.
 */
#include "board/board_file.h"

#include <sstream>
#include <vector>

namespace gf {

std::optional<BoardToken> ParseBoardToken(std::string_view text, std::string& why) {
  BoardToken t;
  size_t i = 0;
  if (text.empty()) {
    why = "empty token";
    return std::nullopt;
  }
  const char c0 = text[0];
  if (c0 >= '1' && c0 <= '9') {
    int v = 0;
    // Reads at most two digits: "20*" gives 20 and leaves the '*', while "123" gives 12 and the
    // leftover 3 is refused once the marks have been tried. A leading zero never gets here, so
    // "05" is an unknown kind.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 2)
      v = v * 10 + (text[i++] - '0');
    if (v < 1 || v > 20) {
      why = "colour kinds run from 1 to 20";
      return std::nullopt;
    }
    t.gem = static_cast<E_ColorType>(v);
  } else {
    ++i;
    switch (c0) {
      case '.':
        break;
      case 'P':
        t.gem = E_ColorType::PEARL;
        break;
      case 'S':
        t.gem = E_ColorType::STONE;
        break;
      case '#':
        t.block = EN_BLK::WALL;
        break;
      case '=':
        t.block = EN_BLK::PASS;
        break;
      default:
        why = "unknown kind";
        return std::nullopt;
    }
  }
  // Each mark step takes one character or leaves it in place. So "3*f" is read to its end, but
  // "3f*" stops before the '*' and is refused below.
  if (i < text.size()) {
    switch (text[i]) {
      case '*':
        t.essence = EN_ESNC::SPLASH_SQR, ++i;
        break;
      case '+':
        t.essence = EN_ESNC::ONE_MORE, ++i;
        break;
      case '@':
        t.essence = EN_ESNC::ALL_SAME, ++i;
        break;
      default:
        break;
    }
  }
  if (i < text.size()) {
    switch (text[i]) {
      case 'f':
        t.hazard = kHazardFrozen, ++i;
        break;
      case 'b':
        t.hazard = kHazardBound, ++i;
        break;
      default:
        break;
    }
  }
  if (i != text.size()) {
    why = "unexpected characters after the kind and marks";
    return std::nullopt;
  }
  const bool marked = t.essence != EN_ESNC::NONE || t.hazard != kHazardNone;
  if (t.gem == E_ColorType::NONE && marked) {
    why = "a cell without a gem takes no marks";
    return std::nullopt;
  }
  // The gem supply never attaches an essence above the colour kinds.
  if (ToInt(t.gem) > ToInt(E_ColorType::SPECIAL) && t.essence != EN_ESNC::NONE) {
    why = "pearls and stones carry no essence";
    return std::nullopt;
  }
  return t;
}

std::string FormatBoardToken(const BoardToken& t) {
  std::string s;
  // The block kind is written only for a cell without a gem, and one other than WALL or PASS
  // becomes '.', which reads back as NORMAL.
  if (t.gem == E_ColorType::NONE) {
    s = t.block == EN_BLK::WALL ? "#" : t.block == EN_BLK::PASS ? "=" : ".";
    return s;
  }
  if (t.gem == E_ColorType::PEARL)
    s = "P";
  else if (t.gem == E_ColorType::STONE)
    s = "S";
  else
    s = std::to_string(ToInt(t.gem));
  switch (t.essence) {
    case EN_ESNC::SPLASH_SQR:
      s += '*';
      break;
    case EN_ESNC::ONE_MORE:
      s += '+';
      break;
    case EN_ESNC::ALL_SAME:
      s += '@';
      break;
    default:
      break;
  }
  if (t.hazard == kHazardFrozen) s += 'f';
  if (t.hazard == kHazardBound) s += 'b';
  return s;
}

std::optional<BoardLayout> ParseBoardFile(std::istream& in, BoardFileError& error) {
  BoardLayout layout;
  std::string line;
  int lineNo = 0, row = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // With CRLF line ends, the '\r' left by getline would make a blank line look like a row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // Skipped lines still count in lineNo but not in row, so errors give the true line of the
    // file.
    if (first == std::string::npos || line[first] == ';') continue;
    // Tested only when a further row turns up, so comments and blank lines after the seventh row
    // are accepted.
    if (row == BoardLayout::kRows) {
      error = {lineNo, "more than 7 rows"};
      return std::nullopt;
    }
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (static_cast<int>(tokens.size()) != BoardLayout::kColumns) {
      error = {lineNo, "a row needs 6 tokens, found " + std::to_string(tokens.size())};
      return std::nullopt;
    }
    // The file starts at the top: row 0 gives y = 6 and row 6 gives y = 0.
    const int y = BoardLayout::kRows - 1 - row;
    for (int x = 0; x < BoardLayout::kColumns; ++x) {
      std::string why;
      auto t = ParseBoardToken(tokens[static_cast<size_t>(x)], why);
      if (!t) {
        error = {lineNo, "column " + std::to_string(x) + " token '" +
                             tokens[static_cast<size_t>(x)] + "': " + why};
        return std::nullopt;
      }
      layout.At(x, y) = *t;
    }
    ++row;
  }
  if (row < BoardLayout::kRows) {
    // The fault is at the end of the text, so the error names the line after the last one read.
    error = {lineNo + 1, "the board has " + std::to_string(row) + " rows, 7 are needed"};
    return std::nullopt;
  }
  return layout;
}

std::optional<BoardLayout> ParseBoardText(std::string_view text, BoardFileError& error) {
  std::istringstream in{std::string(text)};
  return ParseBoardFile(in, error);
}

}  // namespace gf
