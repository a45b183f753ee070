/*
 * Looks up fixed facts about a burst shape: its printable name and how many cells form it.
 */
#include "matching/match_result.h"

namespace gf {

std::string_view MatchResultName(E_MatchResult r) {
  switch (r) {
    case E_MatchResult::NONE:
      return "NONE";
    case E_MatchResult::LINE3:
      return "LINE3";
    case E_MatchResult::LINE4:
      return "LINE4";
    case E_MatchResult::TWAY5:
      return "TWAY5";
    case E_MatchResult::ANGLE5:
      return "ANGLE5";
    case E_MatchResult::LINE5:
      return "LINE5";
    case E_MatchResult::CROSS5:
      return "CROSS5";
  }
  return "NONE";
}

int ShapeCellCount(E_MatchResult r) {
  switch (r) {
    case E_MatchResult::NONE:
      return 0;
    case E_MatchResult::LINE3:
      return 3;
    case E_MatchResult::LINE4:
      return 4;
    // TWAY5, ANGLE5, LINE5 and CROSS5 all come here, as would an enumerator added without its own
    // case.
    default:
      return 5;
  }
}

}  // namespace gf
