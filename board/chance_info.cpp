/*
 * Works out how often falling gems get an essence and of which kind, and picks the level's
 * background tint. It reads lvlInfo and tryCount, so both must be current before the call;
 * GenEssenceKind then draws from the results.
 */
#include <algorithm>
#include <string>

#include "board/gem_supply.h"
#include "board/ut.h"
#include "platform/log.h"

namespace gf {

std::optional<Color> GemSupply::UpdateChanceInfo() {
  const LevelInfo& li = lvlInfo;
  levelEssenceKind = li.chanceSplash + li.chanceOneMore + li.chanceAllSame;
  // Every three failed tries make essences a little more likely, down to 1 in 9.
  const int a = li.chanceEsnc - tryCount / 3;
  // A chance of 15 after 7 tries gives 15 - 2 = 13; after 30 tries, 5 is raised to 9.
  levelEsncChance = a <= 9 ? 9 : a;
  Log::Debug("levelEssenceKind: " + std::to_string(levelEssenceKind) +
             " levelEsncChance: " + std::to_string(levelEsncChance));
  if (levelEssenceKind > 0) {
    // Each kind fills as many entries as its weight, so weights 2, 1 and 1 make splash half of the
    // draws.
    arrEsncIdx.clear();
    arrEsncIdx.reserve(static_cast<size_t>(levelEssenceKind));
    arrEsncIdx.insert(arrEsncIdx.end(), static_cast<size_t>(std::max(0, li.chanceSplash)),
                      EN_ESNC::SPLASH_SQR);
    arrEsncIdx.insert(arrEsncIdx.end(), static_cast<size_t>(std::max(0, li.chanceOneMore)),
                      EN_ESNC::ONE_MORE);
    arrEsncIdx.insert(arrEsncIdx.end(), static_cast<size_t>(std::max(0, li.chanceAllSame)),
                      EN_ESNC::ALL_SAME);
  }
  if (infiniteMode) return std::nullopt;
  return BackgroundTint(li);
}

Color GemSupply::BackgroundTint(const LevelInfo& info) {
  if (info.chanceShock > 0) return UT::clBgStep4;
  if (info.hazardType == kHazardFrozen) return UT::clBgStep3;
  if (info.hazardType == kHazardBound) return UT::clBgStep2;
  return UT::clWhite;
}

}  // namespace gf
