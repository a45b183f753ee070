#pragma once

#include <string>
#include <string_view>

#include "platform/pref_store.h"

namespace gf {

// The per-level results and the open and last level, read and written
// straight through the installed preference store (gf::Prefs()).
//
// These are the class-wide part of the map director. The director itself is
// a component of the map screen and lives above this layer, so it is declared
// there as `class MapManager : public Component, public MapRecords`; callers
// keep writing MapManager::GetLevelScore(n) and MapManager::openLevel.
class MapRecords {
 public:
  static constexpr const char* kPrefixScore = "Scr";
  static constexpr const char* kPrefixBattery = "Btr";
  static constexpr const char* kPrefixTryCount = "Cnt";
  static constexpr const char* kKeyOpenLevel = "openLevel";
  static constexpr const char* kKeyLastLevel = "lastLevel";
  // The level number that holds the infinite-play record.
  static constexpr int kInfiniteLevel = 2147483647;
  static constexpr int kMaxBattery = 5;

  static constexpr int maxLevel = 150;
  static inline int lastLevel = 1;
  // Highest level that may be played; in 1..maxLevel once loaded, although
  // winning level 150 stores (and keeps here) 151.
  static inline int openLevel = 1;

  // "Scr12" for level 12, "Scr-3" for tutorial level -3.
  static std::string LevelKey(std::string_view prefix, int level);

  // The changes behind the setters below, for storing several of them as
  // one (the whole result of a level, at the moment it is decided). Best-of
  // and counters are done by the store against what it holds then.
  static PrefChange ScoreChange(int level, int score);
  static PrefChange BatteryChange(int level, int volume);
  static PrefChange TryCountChange(int level, int count);
  static PrefChange TryCountAdd(int level, int add);
  // Raises openLevel in memory as ClearLevel does.
  static PrefChange ClearLevelChange(int level, bool* opened = nullptr);
  static PrefChange LastLevelChange(int level);

  static int GetLevelScore(int level);
  // Writes only a score strictly higher than the stored one.
  static void SetLevelScore(int level, int score);
  static int GetLevelBattery(int level);
  // Clamps to 0..5, then writes only a rating strictly higher than stored.
  static void SetLevelBattery(int level, int volume);
  static int GetLevelTryCount(int level);
  static void SetLevelTryCount(int level, int count);
  // One more failed try (never beyond the top of the range).
  static void AddLevelTryCount(int level, int add);
  // Opens the next level when `level` is the highest open one; writes
  // "openLevel" either way.
  static bool ClearLevel(int level);
  static void SetLastLevel(int level);

  // The map screen's set-up: reads both levels and brings openLevel into
  // 1..maxLevel in memory only.
  static void LoadMapValues();
};

}  // namespace gf
