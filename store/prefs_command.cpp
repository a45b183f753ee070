#include "store/prefs_command.h"

#include <charconv>
#include <optional>
#include <ostream>

#include "store/conf_manager.h"
#include "store/map_records.h"
#include "store/sqlite_pref_store.h"

namespace gf {
namespace {

// One whole decimal 32-bit integer: no spaces, no '+', no fraction.
std::optional<int> ParseValue(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Keys are shown one per line by `list`, so a key with a space or a control
// character could never be told apart there.
bool ValidKey(const std::string& key) {
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

bool IsGameKey(const std::string& key) {
  if (key == ConfManager::kKeyBgmFx || key == ConfManager::kKeyHeart ||
      key == MapRecords::kKeyOpenLevel || key == MapRecords::kKeyLastLevel)
    return true;
  for (const char* prefix :
       {MapRecords::kPrefixScore, MapRecords::kPrefixBattery, MapRecords::kPrefixTryCount}) {
    const std::string p = prefix;
    if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0) continue;
    const std::optional<int> level = ParseValue(key.substr(p.size()));
    if (level && MapRecords::LevelKey(p, *level) == key) return true;
  }
  return false;
}

}  // namespace

int PrefsDefault(const std::string& key) {
  if (key == ConfManager::kKeyBgmFx) return ConfManager::kDefaultBgmFx;
  if (key == MapRecords::kKeyOpenLevel || key == MapRecords::kKeyLastLevel) return 1;
  return 0;
}

int RunPrefsCommand(const PrefsCommand& command, SqlitePrefStore& store, std::ostream& out,
                    std::ostream& err) {
  using Action = PrefsCommand::Action;
  if ((command.action == Action::kGet || command.action == Action::kSet) &&
      !ValidKey(command.key)) {
    err << "gemfall prefs: invalid key \"" << command.key
        << "\" (it must be non-empty, without spaces or control characters)\n";
    return kPrefsBadInput;
  }

  // The defaults shown for a file that is there but could not be read
  // would read as the player's progress.
  if ((command.action == Action::kList || command.action == Action::kGet) &&
      !store.ShowsWhatIsStored()) {
    err << "gemfall prefs: the stored progress in " << store.Path() << " cannot be read ("
        << store.WhyNotSaved() << ")\n";
    return kPrefsFailed;
  }

  switch (command.action) {
    case Action::kList:
      for (const auto& [key, value] : store.Entries()) out << key << ' ' << value << '\n';
      return kPrefsOk;

    case Action::kGet:
      out << store.GetInt(command.key, PrefsDefault(command.key)) << '\n';
      return kPrefsOk;

    case Action::kSet: {
      const std::optional<int> value = ParseValue(command.value);
      if (!value) {
        err << "gemfall prefs: \"" << command.value
            << "\" is not a whole number from -2147483648 to 2147483647\n";
        return kPrefsBadInput;
      }
      if (!IsGameKey(command.key))
        err << "gemfall prefs: note: the game does not read \"" << command.key << "\"\n";
      // Done, or nothing changed: a value kept aside to be written at some
      // later start would contradict the failure reported now.
      if (!store.ApplyNow({PrefChange::Set(command.key, *value)},
                          SqlitePrefStore::kFlushBusyMs)) {
        err << "gemfall prefs: " << command.key << " could not be saved to " << store.Path()
            << " (" << store.LastError() << "); nothing was changed\n";
        return kPrefsFailed;
      }
      return kPrefsOk;
    }

    case Action::kReset:
      if (!command.yes) {
        err << "gemfall prefs: this erases all progress and settings; run \"gemfall prefs "
               "reset --yes\" to confirm\n";
        return kPrefsFailed;
      }
      if (!store.DeleteAll()) {
        err << "gemfall prefs: the stored progress in " << store.Path() << " could not be erased\n";
        return kPrefsFailed;
      }
      out << "All progress and settings erased.\n";
      return kPrefsOk;
  }
  return kPrefsFailed;
}

}  // namespace gf
