// The turn cycle of the game director: a touch picks a gem, a drag swaps it
// with its neighbour, and the finished swap is written into the board and
// judged.

#include <string>

#include "board/ut.h"
#include "effects/effect_pools.h"
#include "levels/level_host.h"
#include "matching/moves.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/settings.h"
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

std::string VecText(Vec3 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void GameManager::BeginTouch() {
  if (!puzzleInput) return;
  const Vec2 cell = Board::PosToIdx(puzzleInput->posCurr3D);
  Object* gem = board.GetGem(cell);
  const Turn::Touch touch = turn.BeginTouch(board, cell, supply.lvlInfo.chanceShock, Rng());
  if (touch == Turn::Touch::Ignored || touch == Turn::Touch::Missed) return;
  if (touch != Turn::Touch::Refused && supply.lvlInfo.smokeArea) {
    // Smoke puffs over every draggable gem touched, picked or not.
    if (Object* smoke = PopSmokeAnim()) {
      smoke->SetPosition(InFront(gem));
      SendMessage(smoke, "Burst");
    }
  }
  if (touch == Turn::Touch::Picked) {
    lastTouchPointer = PopCWaveAnim();
    if (lastTouchPointer) lastTouchPointer->SetPosition(InFront(gem));
    hud.SetLabelColor(board.GetGemColor(cell));
    SendMessage(lastTouchPointer, "StartLightWave", UT::clDeepGreen);
    return;
  }
  // Refused, by a shock or because the gem cannot be dragged.
  if (Object* wave = PopCWaveAnim()) {
    wave->SetPosition(InFront(gem));
    SendMessage(wave, "StartHazardWave", board.GetGemColor(cell));
  }
  StartRoutine("BlockInputRoutine", 0.5f);
  if (touch == Turn::Touch::Shocked) {
    StartRoutine("BlinkBgRoutine");
    PlayShock();
  } else {
    PlayBuzz();
  }
}

void GameManager::MoveTouch() {
  if (!puzzleInput) return;
  if (!turn.MoveTouch(board, puzzleInput->posCurr3D, puzzleInput->posBegin3D)) return;
  Log::Debug("Move start. Direction: " + VecText(touchDirection));
  SendMessage(lastTouchPointer, "StartRotate", UT::clDeepGreen);
  SwapGems();
}

void GameManager::EndTouch() {
  hud.SetLabelColor(UT::clBar);
  if (turn.EndTouch()) StartRoutine("ReadyInputRoutine");
}

void GameManager::SwapGems() {
  const auto swap = turn.StartSwap(board, puzzleInput ? puzzleInput->posBegin3D : invalidPos);
  if (!swap) return;
  SendMessage(swap->gem1, kOnDragging, swap->to1);
  SendMessage(swap->gem2, kOnDragging, swap->to2);
}

void GameManager::SettleMovingGems() {
  CheckDraggingEnd();
}

void GameManager::CheckDraggingEnd() {
  const Turn::SwapEnd end = turn.FinishSwap(board, records, counters, infiniteMode);
  if (end.next == Turn::Next::Nothing) return;
  if (end.swap.counted) {
    // The tutorial is not on the map and must not move its marker.
    if (end.swap.firstMove && !infiniteMode && lvlNo > 0) MapRecords::SetLastLevel(lvlNo);
    DisplayInfo();
    Log::Debug("CheckDraggingEnd called !!!!!!!");
  }
  switch (end.next) {
    case Turn::Next::DealBurst:
      StartRoutine("DealBurstRoutine");
      break;
    case Turn::Next::InfiniteStep:
      UpdateInfiniteStat();
      StartRoutine("ReadyInputRoutine");
      break;
    case Turn::Next::LevelEnd:
      CheckFinish();  // it records the result in animStat
      StartRoutine("LevelEndRoutine");
      break;
    case Turn::Next::ReadyInput:
    case Turn::Next::Nothing:
      StartRoutine("ReadyInputRoutine");
      break;
  }
}

Routine GameManager::BlockInputRoutine(float timeout) {
  inputStat = IN_STAT::BLOCK;
  co_await Wait(timeout);
  StartRoutine("ReadyInputRoutine");
  co_await Wait(0);
}

Routine GameManager::BlinkBgRoutine() {
  // With reduced motion the screen does not flash; the timing stays.
  const bool flash = !CurrentSettings().reducedMotion;
  if (flash) TintBackground(UT::clWhite);
  co_await Wait(0.08);
  RestoreBgColor();
  co_await Wait(0.06);
  if (flash) TintBackground(UT::clWhite);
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
