#pragma once

#include <vector>

#include "gravity/anim_stat.h"
#include "gravity/gravity.h"
#include "gravity/gravity_routines.h"
#include "lab/lab_report.h"
#include "matching/cell_pos.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "play/gem_action.h"

namespace gf {

class LabSession;

// The director of a lab session, on its "GameDirector" object: it runs the
// phases of a turn by name the way the game director does (resolution
// pass, drop, settle, cascade) and notes each pass as it goes.
class LabDirector : public ComponentT<LabDirector>, public SettleHost, public GemDirector {
 public:
  explicit LabDirector(LabSession& session);

  static void DeclareMessages(MessageTable<LabDirector>& t);

  LabSession& session;
  ANIM_STAT animStat = ANIM_STAT::READY;
  Gravity gravity;

  Object* pickedGem = nullptr;
  bool swapArrived = false;
  bool atRest = false;
  // Every pass of the turn; a pass's drops are filled in when the drop
  // phase after it is over (at the next pass, or at rest).
  std::vector<LabPass> passes;

  Routine DealBurstRoutine();
  Routine ReadyInputRoutine();
  Routine LevelEndRoutine();
  void SettleMovingGems() { swapArrived = true; }

  Object* GetPickedGem() const override { return pickedGem; }
  bool IsInfiniteMode() const override;

  const char* TypeName() const override { return "LabDirector"; }

 private:
  void CloseLastPass();
};

// Plays one turn of a lab session on the headless clock: the swap movement,
// then the passes, drops and settling, until input would open again.
class LabTurn {
 public:
  explicit LabTurn(LabSession& session);

  // Both gems move to each other's cell; returns once the picked one (at
  // from) has arrived. The model is not changed: LabSession::Swap does that.
  void PlaySwapMovement(CellPos from, CellPos to);
  // Starts a resolution pass of the live records and runs frames until the
  // board is at rest. False when it is not within maxSeconds of game time.
  bool PlayToRest(double maxSeconds);

  const std::vector<LabPass>& passes() const { return director_->passes; }
  // Game time since the turn began, in whole frames.
  double seconds() const;

 private:
  bool RunFrames(double maxSeconds, bool (*done)(const LabDirector&));

  LabSession& session_;
  LabDirector* director_ = nullptr;
  uint64_t startFrame_ = 0;
};

}  // namespace gf
