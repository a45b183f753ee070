// The turn cycle of the game director: a touch picks a gem, a drag swaps it
// with its neighbour, and the finished swap is written into the board and
// judged.

#include <cmath>
#include <string>

#include "board/ut.h"
#include "effects/effect_pools.h"
#include "levels/level_host.h"
#include "matching/moves.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "play/game_manager.h"
#include "play/puzzle_input.h"
#include "store/map_records.h"

namespace gf {
namespace {

// Touch waves and smoke puffs sit in front of the gem they mark.
Vec3 InFront(const Object* gem) {
  Vec3 p = gem->position();
  p.z += BoardConst::layerPoint;
  return p;
}

// The cell of a swap's world position.
CellPos CellOf(Vec3 pos) {
  const Vec2 idx = Board::PosToIdx(pos);
  return {Board::TruncIdx(idx.x), Board::TruncIdx(idx.y)};
}

std::string VecText(Vec3 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void GameManager::BeginTouch() {
  if (inputStat != IN_STAT::READY || !puzzleInput) return;
  const Vec2 cell = Board::PosToIdx(puzzleInput->posCurr3D);
  Object* gem = board.GetGem(cell);
  if (board.AbleToDrag(cell)) {
    if (supply.lvlInfo.smokeArea) {
      if (Object* smoke = PopSmokeAnim()) {
        smoke->SetPosition(InFront(gem));
        SendMessage(smoke, "Burst");
      }
    }
    const int chanceShock = supply.lvlInfo.chanceShock;
    if (chanceShock > 0 && !preShock && Rng().Range(0, chanceShock) == 0) {
      // Refused by a shock; the next touch always picks.
      if (Object* wave = PopCWaveAnim()) {
        wave->SetPosition(InFront(gem));
        SendMessage(wave, "StartHazardWave", board.GetGemColor(cell));
      }
      StartRoutine("BlockInputRoutine", 0.5f);
      StartRoutine("BlinkBgRoutine");
      PlayShock();
      preShock = true;
      return;
    }
    preShock = false;
    pickedGem = gem;
    inputStat = IN_STAT::TOUCH;
    lastTouchPointer = PopCWaveAnim();
    if (lastTouchPointer) lastTouchPointer->SetPosition(InFront(gem));
    hud.SetLabelColor(board.GetGemColor(cell));
    SendMessage(lastTouchPointer, "StartLightWave", UT::clDeepGreen);
    return;
  }
  if (!board.ValidIndex(cell) || !gem) return;
  if (Object* wave = PopCWaveAnim()) {
    wave->SetPosition(InFront(gem));
    SendMessage(wave, "StartHazardWave", board.GetGemColor(cell));
  }
  StartRoutine("BlockInputRoutine", 0.5f);
  PlayBuzz();
}

void GameManager::MoveTouch() {
  if (inputStat != IN_STAT::TOUCH || !pickedGem || !puzzleInput) return;
  const Vec3 cur = puzzleInput->posCurr3D;
  const Vec3 begin = puzzleInput->posBegin3D;
  if (!board.ValidIndexByPos(cur) || touchDirc != DC::HOLD || cur == begin) return;

  const Vec3 d = cur - begin;
  DC dir;
  if (std::fabs(d.y) > std::fabs(d.x))
    dir = d.y > 0 ? DC::UP : DC::DOWN;
  else
    dir = d.x > 0 ? DC::RIGHT : DC::LEFT;
  const Vec3 unit = UT::StepOf(dir);
  const Vec3 neighbour = begin + unit;
  // The neighbour's cell by truncation, as an index vector.
  const Vec2 target{neighbour.x - 1, neighbour.y - 1};
  if (!board.IsPossibleTarget(target)) return;

  Log::Debug("Move start. Direction: " + VecText(unit));
  touchDirection = unit;
  touchDirc = dir;
  SendMessage(lastTouchPointer, "StartRotate", UT::clDeepGreen);
  SwapGems();
}

void GameManager::EndTouch() {
  hud.SetLabelColor(UT::clBar);
  if (inputStat == IN_STAT::TOUCH) StartRoutine("ReadyInputRoutine");
}

void GameManager::SwapGems() {
  targetPos1 = puzzleInput ? puzzleInput->posBegin3D : invalidPos;
  targetPos2 = targetPos1 + Vec3(UT::StepOf(touchDirc));
  Object* gem1 = board.GetGem(Board::PosToIdx(targetPos1));
  Object* gem2 = board.GetGem(Board::PosToIdx(targetPos2));
  if (!gem1 || !gem2) {
    animStat = ANIM_STAT::READY;
    return;
  }
  inputStat = IN_STAT::BLOCK;
  animStat = ANIM_STAT::SWAPPING;
  SendMessage(gem1, kOnDragging, Board::IdxToPos(Board::PosToIdx(targetPos2)));
  SendMessage(gem2, kOnDragging, Board::IdxToPos(Board::PosToIdx(targetPos1)));
}

void GameManager::SettleMovingGems() {
  CheckDraggingEnd();
}

void GameManager::CheckDraggingEnd() {
  if (animStat != ANIM_STAT::SWAPPING) return;
  const SwapResult swap = ApplySwap(board, records, counters, infiniteMode,
                                    CellOf(targetPos1), CellOf(targetPos2));
  if (!swap.counted) {
    // Two gems of one kind change places silently and cost nothing.
    StartRoutine("ReadyInputRoutine");
    return;
  }
  // The tutorial is not on the map and must not move its marker.
  if (swap.firstMove && !infiniteMode && lvlNo > 0) MapRecords::SetLastLevel(lvlNo);
  DisplayInfo();
  Log::Debug("CheckDraggingEnd called !!!!!!!");
  if (swap.burst) {
    StartRoutine("DealBurstRoutine");
    return;
  }
  // No burst: the swap stays.
  if (infiniteMode) {
    UpdateInfiniteStat();
    StartRoutine("ReadyInputRoutine");
  } else if (counters.moveRemains <= 0) {
    CheckFinish();
    StartRoutine("LevelEndRoutine");
  } else {
    StartRoutine("ReadyInputRoutine");
  }
}

Routine GameManager::BlockInputRoutine(float timeout) {
  inputStat = IN_STAT::BLOCK;
  co_await Wait(timeout);
  StartRoutine("ReadyInputRoutine");
  co_await Wait(0);
}

Routine GameManager::BlinkBgRoutine() {
  TintBackground(UT::clWhite);
  co_await Wait(0.08);
  RestoreBgColor();
  co_await Wait(0.06);
  TintBackground(UT::clWhite);
  co_await Wait(0.08);
  RestoreBgColor();
  co_await Wait(0);
}

void GameManager::RestoreBgColor() {
  if (!infiniteMode) {
    TintBackground(bgColor);
    return;
  }
  static const Color kSteps[5] = {UT::clBgStep5, UT::clBgStep1, UT::clBgStep2, UT::clBgStep3,
                                  UT::clBgStep4};
  const int step = lvlNo % 5;
  if (step >= 0) TintBackground(kSteps[step]);
}

void GameManager::OnRestorePos(Object* obj) {
  Log::Debug(std::string("OnRestorePos called.") + InStatName(inputStat));
  if (obj && obj == resultObj) inputStat = IN_STAT::READY;
}

}  // namespace gf
