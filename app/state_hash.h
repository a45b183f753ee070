#pragma once

#include <cstdint>
#include <string>

namespace gf {

class Runtime;

// A fingerprint of where a session ended: the screen and frame, and on the
// game screen every cell's gem kind, frozen and block state, the play
// counters, the turn state and the random generator's next draw. Two runs
// that agree on it reached the same game. Sixteen hex digits.
std::string StateHash(const Runtime& rt);

}  // namespace gf
