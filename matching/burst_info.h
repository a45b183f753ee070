#pragma once

#include <vector>

#include "board/board_types.h"
#include "matching/cell_pos.h"
#include "matching/match_result.h"

namespace gf {

class Object;

// The role in which one gem bursts; passed on to the burst effect.
enum class EN_BSTSQ : int {
  NONE = 0,    // a test burst of one tapped gem
  SOURCE = 1,  // a cell of the shape
  SPLASH = 2,  // an extra cell added by an essence
  EXTRA = 3,   // the bonus bursts of the level end
};

// One detected burst, from detection until it has burst 1 + moreCnt times.
struct BurstInfo {
  BurstInfo(Object* obj, E_ColorType kind) : gemObj(obj), gemKind(kind) {}

  // SPLASH_SQR and ALL_SAME set their flags and are noted; ONE_MORE adds a
  // repetition instead; anything else is only noted.
  void AddEssence(EN_ESNC essType);
  // Back to a clean record for the pool; gemObj stays.
  void ResetInfo();

  bool burstChecked = false;
  bool hasThunder = false;  // a shape cell carried ALL_SAME
  bool hasBomb = false;     // a shape cell carried SPLASH_SQR
  int burstCnt = 0;
  int moreCnt = 0;
  Object* gemObj = nullptr;
  E_ColorType gemKind = E_ColorType::NONE;
  E_MatchResult resultType = E_MatchResult::NONE;
  // The shape's cells in detection order, then the essences' extra cells.
  std::vector<CellPos> burstPos;
  std::vector<EN_ESNC> essences;  // written for diagnostics, never read
};

}  // namespace gf
