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

int MapRecords::GetLevelScore(int level) {
  return ReadStoredInRange(LevelKey(kPrefixScore, level), 0, 0, kMaxInt);
}

void MapRecords::SetLevelScore(int level, int score) {
  const std::string key = LevelKey(kPrefixScore, level);
  if (Prefs().GetInt(key, 0) < score) Prefs().SetInt(key, score);
}

int MapRecords::GetLevelBattery(int level) {
  return ReadStoredInRange(LevelKey(kPrefixBattery, level), 0, 0, kMaxBattery);
}

void MapRecords::SetLevelBattery(int level, int volume) {
  const std::string key = LevelKey(kPrefixBattery, level);
  const int clamped = std::clamp(volume, 0, kMaxBattery);
  if (Prefs().GetInt(key, 0) < clamped) Prefs().SetInt(key, clamped);
}

int MapRecords::GetLevelTryCount(int level) {
  return ReadStoredInRange(LevelKey(kPrefixTryCount, level), 0, 0, kMaxInt);
}

void MapRecords::SetLevelTryCount(int level, int count) {
  Prefs().SetInt(LevelKey(kPrefixTryCount, level), count);
}

bool MapRecords::ClearLevel(int level) {
  const bool opened = level == openLevel;
  if (opened) openLevel = level + 1;
  // The copy in memory can be behind the file: the map was never shown this
  // run (a level started straight from the command line), or another game
  // process opened more levels meanwhile. Rewriting it as it stands would
  // lock levels the player has already opened.
  Prefs().SetInt(kKeyOpenLevel, std::max(openLevel, Prefs().GetInt(kKeyOpenLevel, 1)));
  return opened;
}

void MapRecords::SetLastLevel(int level) {
  lastLevel = level;
  Prefs().SetInt(kKeyLastLevel, level);
}

void MapRecords::LoadMapValues() {
  lastLevel = Prefs().GetInt(kKeyLastLevel, 1);
  openLevel = ReadStoredInRange(kKeyOpenLevel, 1, 1, maxLevel);
}

}  // namespace gf
