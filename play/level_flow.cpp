// Winning and losing a scenario level.

#include <climits>

#include "play/game_manager.h"
#include "store/map_records.h"

namespace gf {

int GameManager::AddCapped(int value, int add) {
  const long long sum = static_cast<long long>(value) + add;
  return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

bool GameManager::CheckFinish() {
  // Only the map's levels are stored; the tutorial (negative numbers) is not.
  const bool stored = lvlNo > 0;
  if (counters.statVitalPoint == 0) {
    animStat = ANIM_STAT::LVLSUCCESS;
    if (stored) {
      MapRecords::ClearLevel(lvlNo);
      MapRecords::SetLevelTryCount(lvlNo, 0);
    }
    return true;
  }
  // A level without a move limit, or with moves left, goes on.
  if (supply.lvlInfo.maxMove < 1 || counters.moveRemains > 0) return false;
  animStat = ANIM_STAT::LVLFAIL;
  tryCount = AddCapped(tryCount, 1);
  if (stored) MapRecords::SetLevelTryCount(lvlNo, tryCount);
  return true;
}

void GameManager::OnEndCombo() {
  counters.comboCount = 0;
  hud.ShowComboCount(0);
  hud.RestoreClouds();
  if (!infiniteMode) return;
  // The endless run is over: a record, or not.
  if (counters.statScore > MapRecords::GetLevelScore(MapRecords::kInfiniteLevel)) {
    animStat = ANIM_STAT::LVLSUCCESS;
    MapRecords::SetLevelScore(MapRecords::kInfiniteLevel, counters.statScore);
  } else {
    animStat = ANIM_STAT::LVLFAIL;
  }
  inputStat = IN_STAT::BLOCK;
  StartRoutine("LevelEndRoutine");
}

}  // namespace gf
