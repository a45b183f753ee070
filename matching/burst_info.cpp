/*
 * Turns the essences of a burst into flags and a repeat count, and wipes records for reuse.
 */
#include "matching/burst_info.h"

namespace gf {

void BurstInfo::AddEssence(EN_ESNC essType) {
  switch (essType) {
    case EN_ESNC::SPLASH_SQR:
      hasBomb = true;
      essences.push_back(essType);
      break;
    case EN_ESNC::ALL_SAME:
      hasThunder = true;
      essences.push_back(essType);
      break;
    // Two of these give moreCnt 2, so the record bursts three times.
    case EN_ESNC::ONE_MORE:
      ++moreCnt;
      break;
    default:
      essences.push_back(essType);
      break;
  }
}

void BurstInfo::ResetInfo() {
  burstChecked = hasThunder = hasBomb = false;
  burstCnt = moreCnt = 0;
  gemKind = E_ColorType::NONE;
  resultType = E_MatchResult::NONE;
  burstPos.clear();
  essences.clear();
}

}  // namespace gf
