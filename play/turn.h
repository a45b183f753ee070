#pragma once

#include <optional>

#include "board/board_types.h"
#include "gravity/anim_stat.h"
#include "matching/moves.h"
#include "platform/math.h"
#include "play/in_stat.h"

namespace gf {

class Board;
class BurstRecords;
class Object;
class Random;
struct PlayCounters;

// One turn of the game screen on plain data: the input gate, the turn and
// level state, the picked gem and the swap's cells, and one transition per
// step of the turn. Each transition changes only this state and the board
// model and says what happened; the director (GameManager) shows it, plays
// it and starts the next routine. Nothing here needs a screen.
//
//   BeginTouch    READY          -> TOUCH (picked), or BLOCK for a refusal
//   MoveTouch     TOUCH, HOLD    -> a drag direction
//   StartSwap     TOUCH          -> BLOCK, SWAPPING
//   FinishSwap    SWAPPING       -> the swap written into the board, and the
//                                   next phase (ready, bursts, stage, end)
//   EndTouch      TOUCH          -> reopen input (no swap was made)
//   ReadyInput    anything       -> READY (END stays END), the touch forgotten
struct Turn {
  IN_STAT inputStat = IN_STAT::BLOCK;
  ANIM_STAT animStat = ANIM_STAT::READY;
  Object* pickedGem = nullptr;
  DC touchDirc = DC::HOLD;
  Vec3 touchDirection{};
  Vec3 targetPos1 = BoardConst::invalidPos;
  Vec3 targetPos2 = BoardConst::invalidPos;
  bool preShock = false;  // the last touch on a draggable gem was refused by a shock

  // What a touch on the board did.
  enum class Touch {
    Ignored,  // input was not READY
    Missed,   // outside the board, or a cell without a gem
    Refused,  // a gem that cannot be dragged: buzz and block a moment
    Shocked,  // refused by a random shock: flash and block a moment
    Picked,   // the gem is picked (pickedGem), input is TOUCH
  };
  // A touch down on cell. A level with shocks refuses one touch in
  // chanceShock on a draggable gem, never two in a row; the number is drawn
  // from rng only when a shock could strike.
  Touch BeginTouch(const Board& board, Vec2 cell, int chanceShock, Random& rng);

  // The drag from the touched cell's centre `begin` to `cur` (world
  // positions): the direction of the swap it asks for, once per touch, when
  // the neighbour that way may be swapped with. Nothing otherwise; the touch
  // stays picked and a later move may try again.
  std::optional<DC> MoveTouch(const Board& board, Vec3 cur, Vec3 begin);

  // The two gems of a swap and where each goes.
  struct SwapStart {
    Object* gem1 = nullptr;  // the picked gem, at targetPos1
    Object* gem2 = nullptr;  // its neighbour, at targetPos2
    Vec3 to1, to2;           // the world positions of the cells they move to
  };
  // The swap from `begin` towards touchDirc starts: input blocks while the
  // gems move. Nothing (and animStat READY) when either cell has no gem.
  std::optional<SwapStart> StartSwap(const Board& board, Vec3 begin);

  // What follows a finished swap.
  enum class Next {
    Nothing,      // no swap was under way
    ReadyInput,   // the turn is over
    DealBurst,    // bursts to resolve ("DealBurstRoutine")
    InfiniteStep, // endless play, no burst: the stage step, then ready
    LevelEnd,     // the last move made no burst: judge the level and end it
  };
  struct SwapEnd {
    Next next = Next::Nothing;
    SwapResult swap;
  };
  // Both gems have arrived: the swap is written into the model (ApplySwap)
  // and judged. Without a burst animStat stays SWAPPING.
  SwapEnd FinishSwap(Board& board, BurstRecords& records, PlayCounters& counters,
                     bool infiniteMode);

  // The touch went up; true when input should reopen (a gem was picked and
  // no swap started).
  bool EndTouch() const { return inputStat == IN_STAT::TOUCH; }
  // The touch forgotten and input open again, unless the level is ending.
  void ReadyInput();
  // The level is ready: input open, the ready banner up.
  void LevelReady();
  // The first board touch after the ready banner; true when it was up.
  bool LeaveLevelReady();
  // Screen buttons answer while no gem is picked and the level is not ending.
  bool AbleUxInput() const { return inputStat == IN_STAT::BLOCK || inputStat == IN_STAT::READY; }
};

}  // namespace gf
