#include "app/turn_log.h"

#include "board/board.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "play/game_manager.h"

namespace gf {
namespace {

const GameManager* DirectorOf(const Runtime& rt) {
  const Object* d = rt.screenName() == "GameScene" ? rt.Find("GameDirector") : nullptr;
  return d ? d->GetComponent<GameManager>() : nullptr;
}

bool LevelOver(const GameManager& gm) {
  return gm.animStat == ANIM_STAT::LVLSUCCESS || gm.animStat == ANIM_STAT::LVLFAIL;
}

}  // namespace

void TurnLog::Look(const Runtime& rt) {
  const GameManager* gm = DirectorOf(rt);
  if (!gm) {
    Close(nullptr, rt);
    return;
  }
  // targetPos1 holds the dragged cell from the swap's first frame until
  // input reopens; the turn state alone cannot tell, since a swap that
  // bursts nothing leaves it at SWAPPING.
  const Vec3 target = gm->targetPos1;
  const bool swapping = target != BoardConst::invalidPos;
  const bool pass = gm->IsRoutineRunning("DealBurstRoutine");
  if (open_) {
    if (pass && !passRunning_) ++open_->passes;
    if (LevelOver(*gm)) {
      open_->levelOver = true;
      Close(gm, rt);
    } else if (!swapping || target != lastTarget_) {
      open_->reopened = !swapping && gm->inputStat == IN_STAT::READY;
      Close(gm, rt);
    }
  }
  if (!open_ && swapping && target != lastTarget_ && !LevelOver(*gm)) {
    TurnRecord t;
    const Vec2 cell = Board::PosToIdx(target);
    t.swap = {Board::TruncIdx(cell.x), Board::TruncIdx(cell.y), gm->touchDirc};
    t.startFrame = rt.clock.frame;
    t.startTime = rt.clock.time;
    // The pass that a bursting swap starts may already be running.
    t.passes = pass ? 1 : 0;
    movesAtStart_ = gm->counters.moves;
    scoreAtStart_ = gm->counters.statScore;
    open_ = t;
  }
  passRunning_ = pass;
  lastTarget_ = target;
}

void TurnLog::Finish(const Runtime& rt) {
  Close(DirectorOf(rt), rt);
}

void TurnLog::Close(const GameManager* gm, const Runtime& rt) {
  if (!open_) return;
  TurnRecord t = *open_;
  open_.reset();
  t.endFrame = rt.clock.frame;
  t.endTime = rt.clock.time;
  if (gm) {
    // The swap's own move is counted in the frame its gems arrive.
    t.counted = gm->counters.moves > movesAtStart_;
    t.points = gm->counters.statScore - scoreAtStart_;
  }
  turns_.push_back(t);
  if (onClose && gm) onClose(*gm, turns_.back());
}

}  // namespace gf
