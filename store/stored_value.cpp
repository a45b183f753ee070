/*
 * Sits between Prefs() and the game, clamping stored numbers into range and logging a notice about
 * those that fall outside.
 */
#include "store/stored_value.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/log.h"
#include "platform/pref_store.h"

namespace gf {

void TellStoredOutOfRange(std::string_view key, int stored, int lo, int hi,
                          std::string_view whatTheGameDoes) {
  // Some of these are read every time a screen opens; once is enough.
  static std::set<std::string, std::less<>> told;
  // insert reports false for a key already in the set, so a second, different bad value under that
  // key stays quiet.
  if (!told.insert(std::string(key)).second) return;
  Log::Notice("stored progress: \"" + std::string(key) + "\" is " + std::to_string(stored) +
              ", outside " + std::to_string(lo) + ".." + std::to_string(hi) + "; " +
              std::string(whatTheGameDoes));
}

int ReadStoredInRange(std::string_view key, int fallback, int lo, int hi) {
  const int stored = Prefs().GetInt(key, fallback);
  // With lo 0 and hi 1, a stored 7 is used as 1. A fallback outside the range is clamped too.
  const int used = std::clamp(stored, lo, hi);
  if (used != stored)
    TellStoredOutOfRange(key, stored, lo, hi, "the game uses " + std::to_string(used));
  return used;
}

}  // namespace gf
