/*
 * Turns level results into preference changes and stores them. The setters apply one change each,
 * built by the matching change function, which callers can also use to batch several. Getters go
 * through a range check. The open and last level also live in shared static copies, which move
 * when the change is built, not when it is stored.
 */
#include "store/map_records.h"

#include <algorithm>
#include <limits>

#include "platform/pref_store.h"
#include "store/stored_value.h"

namespace gf {

std::string MapRecords::LevelKey(std::string_view prefix, int level) {
  return std::string(prefix) + std::to_string(level);
}

namespace {
constexpr int kMaxInt = std::numeric_limits<int>::max();
}

PrefChange MapRecords::ScoreChange(int level, int score) {
  return PrefChange::Raise(LevelKey(kPrefixScore, level), score);
}

PrefChange MapRecords::BatteryChange(int level, int volume) {
  return PrefChange::Raise(LevelKey(kPrefixBattery, level), std::clamp(volume, 0, kMaxBattery));
}

// Overwrites the stored count as given, with no clamping; the range is applied when
// GetLevelTryCount reads it.
PrefChange MapRecords::TryCountChange(int level, int count) {
  return PrefChange::Set(LevelKey(kPrefixTryCount, level), count);
}

PrefChange MapRecords::TryCountAdd(int level, int add) {
  return PrefChange::Add(LevelKey(kPrefixTryCount, level), add, 0, kMaxInt);
}

PrefChange MapRecords::ClearLevelChange(int level, bool* opened) {
  // With openLevel at 7, clearing 7 makes it 8 and reports true. Clearing 3 leaves it at 7 and
  // reports false, but still returns a change that raises the stored value to at least 7.
  const bool opens = level == openLevel;
  if (opens) openLevel = level + 1;
  if (opened) *opened = opens;
  // The copy in memory can be behind the file: the map was never shown this
  // run (a level started straight from the command line), or another game
  // process opened more levels meanwhile. Only ever raised, so as not to
  // lock levels the player has already opened.
  return PrefChange::Raise(kKeyOpenLevel, openLevel);
}

PrefChange MapRecords::LastLevelChange(int level) {
  lastLevel = level;
  return PrefChange::Set(kKeyLastLevel, level);
}

int MapRecords::GetLevelScore(int level) {
  return ReadStoredInRange(LevelKey(kPrefixScore, level), 0, 0, kMaxInt);
}

void MapRecords::SetLevelScore(int level, int score) {
  Prefs().Apply({ScoreChange(level, score)});
}

int MapRecords::GetLevelBattery(int level) {
  return ReadStoredInRange(LevelKey(kPrefixBattery, level), 0, 0, kMaxBattery);
}

void MapRecords::SetLevelBattery(int level, int volume) {
  Prefs().Apply({BatteryChange(level, volume)});
}

int MapRecords::GetLevelTryCount(int level) {
  return ReadStoredInRange(LevelKey(kPrefixTryCount, level), 0, 0, kMaxInt);
}

void MapRecords::SetLevelTryCount(int level, int count) {
  Prefs().Apply({TryCountChange(level, count)});
}

void MapRecords::AddLevelTryCount(int level, int add) {
  Prefs().Apply({TryCountAdd(level, add)});
}

bool MapRecords::ClearLevel(int level) {
  bool opened = false;
  // `opened` is filled while the argument is built, so it tells what happened in memory, not
  // whether the store wrote it.
  Prefs().Apply({ClearLevelChange(level, &opened)});
  return opened;
}

void MapRecords::SetLastLevel(int level) {
  Prefs().Apply({LastLevelChange(level)});
}

void MapRecords::LoadMapValues() {
  // Taken as stored, without a range; 1 stands in when the key is missing.
  lastLevel = Prefs().GetInt(kKeyLastLevel, 1);
  openLevel = ReadStoredInRange(kKeyOpenLevel, 1, 1, maxLevel);
}

}  // namespace gf
