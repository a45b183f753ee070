// Winning and losing a scenario level.

#include <algorithm>
#include <climits>

#include "board/essence_action.h"
#include "platform/pref_store.h"
#include "play/game_manager.h"
#include "store/conf_manager.h"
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
    if (stored) StoreWin();
    return true;
  }
  // A level without a move limit, or with moves left, goes on.
  if (supply.lvlInfo.maxMove < 1 || counters.moveRemains > 0) return false;
  animStat = ANIM_STAT::LVLFAIL;
  tryCount = AddCapped(tryCount, 1);
  if (stored) MapRecords::AddLevelTryCount(lvlNo, 1);
  return true;
}

int GameManager::LevelEndBonus() const {
  int essences = 0;
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y)
      if (EssenceAction::EsncKindOf(board.GetGem(x, y)) != EN_ESNC::NONE) ++essences;
  const long long bonus =
      static_cast<long long>(std::max(counters.moveRemains, 0)) *
          std::max(resolver.ApplyResist(EN_ESNC::EXTRA, kLevelEndMovePoint), 0) +
      static_cast<long long>(essences) *
          std::max(resolver.ApplyResist(EN_ESNC::EXTRA, kLevelEndEssencePoint), 0);
  return bonus > INT_MAX ? INT_MAX : static_cast<int>(bonus);
}

void GameManager::StoreWin() {
  // Everything the level end is about to show, stored as one the moment the
  // level is won: closing the game during the celebration loses nothing,
  // and no half of a result is ever on disk.
  endHeart = MapRecords::GetLevelScore(lvlNo) == 0 && (lvlNo <= 9 || lvlNo % 10 == 0);
  storedScore = AddCapped(counters.statScore, LevelEndBonus());
  PrefChanges result = {
      MapRecords::ClearLevelChange(lvlNo),
      MapRecords::TryCountChange(lvlNo, 0),
      MapRecords::BatteryChange(lvlNo, BatteryRating()),
      MapRecords::ScoreChange(lvlNo, storedScore),
      MapRecords::LastLevelChange(lvlNo),
  };
  if (endHeart) result.push_back(ConfManager::HeartChange(1));
  Prefs().Apply(result);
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
