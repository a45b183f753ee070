#pragma once

#include <iosfwd>
#include <string>

namespace gf {

class SqlitePrefStore;

// `gemfall prefs list|get KEY|set KEY VALUE|reset --yes`, for players and
// support. The app parses the command line into this and calls
// RunPrefsCommand with the store opened on the player's data folder.
struct PrefsCommand {
  enum class Action { kList, kGet, kSet, kReset };
  Action action = Action::kList;
  std::string key;
  // Kept as typed so that a bad number is refused here, with the status below.
  std::string value;
  bool yes = false;
};

// Exit statuses.
inline constexpr int kPrefsOk = 0;
// The store could not be changed (no file, write failed) or reset was not
// confirmed.
inline constexpr int kPrefsFailed = 1;
// An empty or malformed key, or a value that is not a 32-bit integer.
inline constexpr int kPrefsBadInput = 2;

// The value the game reads for `key` when it is not stored.
int PrefsDefault(const std::string& key);

int RunPrefsCommand(const PrefsCommand& command, SqlitePrefStore& store, std::ostream& out,
                    std::ostream& err);

}  // namespace gf
