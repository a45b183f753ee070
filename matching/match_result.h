#pragma once

#include <string_view>

namespace gf {

// Burst shapes. The numeric order is the order of preference: a larger value
// is the better shape, and the two-direction map compares them as numbers.
enum class E_MatchResult {
  NONE = 0,
  LINE3 = 1,
  LINE4 = 2,
  TWAY5 = 3,
  ANGLE5 = 4,
  LINE5 = 5,
  CROSS5 = 6,
};

std::string_view MatchResultName(E_MatchResult r);

// How many cells at the front of a burst list belong to the shape itself.
int ShapeCellCount(E_MatchResult r);

}  // namespace gf
