#include "play/turn.h"

#include <cmath>

#include "board/board.h"
#include "board/ut.h"
#include "matching/burst_records.h"
#include "matching/play_counters.h"
#include "platform/random.h"

namespace gf {
namespace {

// The cell of a swap's world position.
CellPos CellOf(Vec3 pos) {
  const Vec2 idx = Board::PosToIdx(pos);
  return {Board::TruncIdx(idx.x), Board::TruncIdx(idx.y)};
}

}  // namespace

Turn::Touch Turn::BeginTouch(const Board& board, Vec2 cell, int chanceShock, Random& rng) {
  if (inputStat != IN_STAT::READY) return Touch::Ignored;
  if (!board.AbleToDrag(cell)) {
    if (!board.ValidIndex(cell) || !board.GetGem(cell)) return Touch::Missed;
    return Touch::Refused;
  }
  if (chanceShock > 0 && !preShock && rng.Range(0, chanceShock) == 0) {
    // The next touch always picks.
    preShock = true;
    return Touch::Shocked;
  }
  preShock = false;
  pickedGem = board.GetGem(cell);
  inputStat = IN_STAT::TOUCH;
  return Touch::Picked;
}

std::optional<DC> Turn::MoveTouch(const Board& board, Vec3 cur, Vec3 begin) {
  if (inputStat != IN_STAT::TOUCH || !pickedGem) return std::nullopt;
  if (!board.ValidIndexByPos(cur) || touchDirc != DC::HOLD || cur == begin) return std::nullopt;
  const Vec3 d = cur - begin;
  DC dir;
  // The larger component decides; a tie goes to the row.
  if (std::fabs(d.y) > std::fabs(d.x))
    dir = d.y > 0 ? DC::UP : DC::DOWN;
  else
    dir = d.x > 0 ? DC::RIGHT : DC::LEFT;
  const Vec3 unit = UT::StepOf(dir);
  const Vec3 neighbour = begin + unit;
  // The neighbour's cell by truncation, as an index vector.
  if (!board.IsPossibleTarget(Vec2{neighbour.x - 1, neighbour.y - 1})) return std::nullopt;
  touchDirection = unit;
  touchDirc = dir;
  return dir;
}

std::optional<Turn::SwapStart> Turn::StartSwap(const Board& board, Vec3 begin) {
  targetPos1 = begin;
  targetPos2 = targetPos1 + Vec3(UT::StepOf(touchDirc));
  const Vec2 cell1 = Board::PosToIdx(targetPos1), cell2 = Board::PosToIdx(targetPos2);
  SwapStart s{board.GetGem(cell1), board.GetGem(cell2), Board::IdxToPos(cell2),
              Board::IdxToPos(cell1)};
  if (!s.gem1 || !s.gem2) {
    // Input stays in TOUCH with the direction set: the touch can only end.
    animStat = ANIM_STAT::READY;
    return std::nullopt;
  }
  inputStat = IN_STAT::BLOCK;
  animStat = ANIM_STAT::SWAPPING;
  return s;
}

Turn::SwapEnd Turn::FinishSwap(Board& board, BurstRecords& records, PlayCounters& counters,
                               bool infiniteMode) {
  SwapEnd end;
  if (animStat != ANIM_STAT::SWAPPING) return end;
  end.swap = ApplySwap(board, records, counters, infiniteMode, CellOf(targetPos1),
                       CellOf(targetPos2));
  if (!end.swap.counted)  // two gems of one kind: nothing to judge
    end.next = Next::ReadyInput;
  else if (end.swap.burst)
    end.next = Next::DealBurst;
  else if (infiniteMode)  // no burst: the swap stays
    end.next = Next::InfiniteStep;
  else if (counters.moveRemains <= 0)
    end.next = Next::LevelEnd;
  else
    end.next = Next::ReadyInput;
  return end;
}

void Turn::ReadyInput() {
  touchDirc = DC::HOLD;
  touchDirection = {};
  targetPos1 = BoardConst::invalidPos;
  targetPos2 = BoardConst::invalidPos;
  pickedGem = nullptr;
  // A board that settles after the level end has begun (an endless run
  // whose gauge ran out mid-cascade) must not reopen input under it.
  if (inputStat != IN_STAT::END) inputStat = IN_STAT::READY;
}

void Turn::LevelReady() {
  inputStat = IN_STAT::READY;
  animStat = ANIM_STAT::LVLREADY;
}

bool Turn::LeaveLevelReady() {
  if (animStat != ANIM_STAT::LVLREADY) return false;
  inputStat = IN_STAT::READY;
  animStat = ANIM_STAT::READY;
  return true;
}

}  // namespace gf
