#pragma once

#include <string_view>

namespace gf {

// Reads a stored number the game only understands within [lo, hi]. A value
// outside it (a store edited by hand, or written by something else) is used
// clamped into the range, and the player is told once per key and process
// what was found and what the game plays with instead; the stored value is
// left as it is until the game next writes that key.
int ReadStoredInRange(std::string_view key, int fallback, int lo, int hi);

// The same notice for a value the game keeps as stored, saying what it does
// with it instead ("the game stays silent until ...").
void TellStoredOutOfRange(std::string_view key, int stored, int lo, int hi,
                          std::string_view whatTheGameDoes);

}  // namespace gf
