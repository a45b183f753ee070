// The endless run's stage step.

#include "play/infinite_mode.h"

#include <algorithm>
#include <string>

#include "board/gem_supply.h"
#include "board/ut.h"
#include "matching/play_counters.h"
#include "platform/log.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "play/game_manager.h"

namespace gf {
namespace {

// The hazard kind of the stage that brings hazards: frozen while the
// colours are few, none in between (either kind at even odds), bound once
// there are ten.
int HazardTypeFor(int gemKind) {
  if (gemKind <= 6) return kHazardFrozen;
  if (gemKind <= 9) return 0;
  return kHazardBound;
}

void CalmBoard(LevelInfo& info) {
  info.chanceHazard = 0;
  info.chancePearl = 0;
  info.chanceShock = 0;
  info.chanceAllSame = 0;
  info.chanceSplash = 0;
}

}  // namespace

StageLook InfiniteStageLook(int lvlNo) {
  switch (((lvlNo % 5) + 5) % 5) {
    case 1:
      return {InfiniteStage::sprt1, UT::clBgStep1};
    case 2:
      return {InfiniteStage::sprt2, UT::clBgStep2};
    case 3:
      return {InfiniteStage::sprt1, UT::clBgStep3};
    case 4:
      return {InfiniteStage::sprt2, UT::clBgStep4};
    default:
      return {InfiniteStage::sprt2, UT::clBgStep5};
  }
}

bool ClimbInfiniteStage(int moves, int& lvlNo, GemSupply& supply, PlayCounters& counters,
                        float& comboTime) {
  if (moves % InfiniteStage::kMovesPerStage != 0) return false;
  if (moves / InfiniteStage::kMovesPerStage < lvlNo) return false;

  ++lvlNo;
  comboTime = std::min(comboTime + InfiniteStage::kComboTimeStep, InfiniteStage::kMaxComboTime);
  counters.statVitalPoint =
      std::max(counters.statVitalPoint - InfiniteStage::kVitalStep, InfiniteStage::kMinVital);

  LevelInfo& info = supply.lvlInfo;
  CalmBoard(info);
  switch (lvlNo % 5) {
    case 1:
      if (supply.levelGemKind < InfiniteStage::kMaxGemKind) ++supply.levelGemKind;
      info.smokeArea = false;
      if (info.chanceEsnc > InfiniteStage::kMinChanceEsnc) --info.chanceEsnc;
      break;
    case 2:
      info.hazardType = HazardTypeFor(supply.levelGemKind);
      info.chanceHazard = 12;
      info.chanceAllSame = 24;
      break;
    case 3:
      info.chancePearl = 14;
      info.chanceSplash = 24;
      break;
    case 4:
      info.chanceShock = 9;
      break;
    default:
      info.smokeArea = true;
      break;
  }
  ++info.chanceOneMore;
  supply.UpdateChanceInfo();
  return true;
}

void GameManager::UpdateInfiniteStat() {
  Log::Debug("UpdateInfiniteStat " + std::to_string(supply.levelGemKind));
  // A cascade that settles after the gauge has already ended the run climbs
  // nothing: the result shows the stage the run ended on.
  if (animStat == ANIM_STAT::LVLSUCCESS || animStat == ANIM_STAT::LVLFAIL) return;
  float comboTime = hud.comboTime;
  if (!ClimbInfiniteStage(counters.moves, lvlNo, supply, counters, comboTime)) return;
  hud.SetComboTime(comboTime);
  const StageLook look = InfiniteStageLook(lvlNo);
  if (hud.sprtbgWnd) hud.sprtbgWnd->picture = look.picture;
  TintBackground(look.tint);
  if (hud.labelName) hud.labelName->text = "      : " + std::to_string(lvlNo);
  // The bar shows the stage's shorter fill at once rather than at the next burst.
  UpdateVitalBar();
}

}  // namespace gf
