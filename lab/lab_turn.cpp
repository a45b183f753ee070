/*
 * Plays a turn by stepping the session's runtime until the director raises a flag.
 * DealBurstRoutine resolves a pass and starts the drop; once gravity has settled the board it
 * starts the next routine by name, either another pass or one that ends in ReadyInputRoutine,
 * which sets atRest. LabTurn creates the director and checks its flags between frames.
 */
#include "lab/lab_turn.h"

#include "board/board.h"
#include "lab/lab_session.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gf {

LabDirector::LabDirector(LabSession& s)
    : session(s), gravity(s.board, s.supply, s.records, animStat) {
  gravity.director = this;
  // Makes gravity put its end-of-settling questions, such as CheckFinish, to this director instead
  // of its default host.
  gravity.host = this;
}

void LabDirector::DeclareMessages(MessageTable<LabDirector>& t) {
  DeclareGravity(t, &LabDirector::gravity);
  t.Routine("DealBurstRoutine", &LabDirector::DealBurstRoutine);
  t.Routine("ReadyInputRoutine", &LabDirector::ReadyInputRoutine);
  t.Routine("LevelEndRoutine", &LabDirector::LevelEndRoutine);
  t.On("SettleMovingGems", &LabDirector::SettleMovingGems);
}

bool LabDirector::IsInfiniteMode() const {
  return session.supply.infiniteMode;
}

// Credits the latest drop total to the pass before it, so it must run before a new pass is added.
// On the first pass there is nothing to credit.
void LabDirector::CloseLastPass() {
  if (!passes.empty()) passes.back().drops = gravity.lastDropTotal;
}

// As the game's resolution pass: burst, hand over to the drop, wait a frame.
Routine LabDirector::DealBurstRoutine() {
  CloseLastPass();
  passes.push_back(RunLabPass(session));
  StartRoutine("DropGemRoutine");
  co_await NextFrame();
}

Routine LabDirector::ReadyInputRoutine() {
  CloseLastPass();
  atRest = true;
  co_return;
}

// The lab plays no level end; a finished level is at rest all the same.
Routine LabDirector::LevelEndRoutine() {
  return ReadyInputRoutine();
}

LabTurn::LabTurn(LabSession& s) : session_(s) {
  // A static flag shared by the gem actors: the LabTurn built last decides it, even for another
  // session.
  GemAction::infiniteMode = s.supply.infiniteMode;
  director_ = s.runtime.CreateObject("GameDirector")->AddComponent<LabDirector>(s);
  startFrame_ = s.runtime.clock.frame;
}

double LabTurn::seconds() const {
  return double(session_.runtime.clock.frame - startFrame_) /
         session_.runtime.clock.targetFrameRate;
}

// Tests done before each step, so a condition that already holds costs no frame, and once more
// after the last step. A limit of 5 s at 60 frames a second allows 300 steps.
bool LabTurn::RunFrames(double maxSeconds, bool (*done)(const LabDirector&)) {
  const auto limit = static_cast<uint64_t>(maxSeconds * session_.runtime.clock.targetFrameRate);
  for (uint64_t f = 0; f < limit; ++f) {
    if (done(*director_)) return true;
    session_.runtime.Step();
  }
  return done(*director_);
}

void LabTurn::PlaySwapMovement(CellPos from, CellPos to) {
  Object* gem1 = session_.board.GetGem(from.x, from.y);
  Object* gem2 = session_.board.GetGem(to.x, to.y);
  if (!gem1 || !gem2) return;
  director_->pickedGem = gem1;
  // Cleared before the messages go out, or an earlier arrival would end the wait at once.
  director_->swapArrived = false;
  SendMessage(gem1, kOnDragging, Board::IdxToPos(to.x, to.y, 0));
  SendMessage(gem2, kOnDragging, Board::IdxToPos(from.x, from.y, 0));
  RunFrames(5, [](const LabDirector& d) { return d.swapArrived; });
  // The partner lands in the same frame; one more frame would not change it.
  director_->pickedGem = nullptr;
}

bool LabTurn::PlayToRest(double maxSeconds) {
  // Left set from an earlier turn, this would stop RunFrames before its first step.
  director_->atRest = false;
  director_->StartRoutine("DealBurstRoutine");
  return RunFrames(maxSeconds, [](const LabDirector& d) { return d.atRest; });
}

}  // namespace gf
