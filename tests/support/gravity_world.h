#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/essence_action.h"
#include "board/gem_supply.h"
#include "gravity/gravity.h"
#include "gravity/gravity_routines.h"
#include "matching/burst_records.h"
#include "matching/burst_resolver.h"
#include "matching/play_counters.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "support/board_text.h"
#include "support/fake_gem.h"

namespace gf::test {

// The game director as far as the drop and settle phases need one: the
// board, the supply, the burst records and resolution, gravity, and the
// routines the phases start by name.
class TestDirector : public ComponentT<TestDirector>, public SettleHost {
 public:
  explicit TestDirector(bool infinite = false)
      : supply(board, infinite),
        records(board, supply),
        resolver(board, supply, records, counters),
        gravity(board, supply, records, animStat) {
    board.Setup(infinite);
    gravity.director = this;
    gravity.host = this;
    resolver.startDropRoutine = [this] { StartRoutine("DropGemRoutine"); };
  }

  static void DeclareMessages(MessageTable<TestDirector>& t) {
    DeclareGravity(t, &TestDirector::gravity);
    t.Routine("DealBurstRoutine", &TestDirector::DealBurstRoutine);
    t.Routine("ReadyInputRoutine", &TestDirector::ReadyInputRoutine);
    t.Routine("LevelEndRoutine", &TestDirector::LevelEndRoutine);
  }

  Routine DealBurstRoutine() {
    ++burstPasses;
    return resolver.DealBurstRoutine();
  }
  Routine ReadyInputRoutine() {
    ++readyInputs;
    readyFrame = runtime().clock.frame;
    co_return;
  }
  Routine LevelEndRoutine() {
    ++levelEnds;
    co_return;
  }
  void UpdateInfiniteStat() override { ++infiniteSteps; }
  bool CheckFinish() override { return finish; }

  Board board;
  GemSupply supply;
  BurstRecords records;
  PlayCounters counters;
  BurstResolver resolver;
  ANIM_STAT animStat = ANIM_STAT::READY;
  Gravity gravity;

  int burstPasses = 0;
  int readyInputs = 0;
  int levelEnds = 0;
  int infiniteSteps = 0;
  uint64_t readyFrame = 0;
  bool finish = false;
};

// A runtime with a director and pools of 150 gems and 50 essences. Gem is
// the gem actor; dress, when given, adds what a gem object carries before
// its actor (pictures, children).
template <class Gem, class Director = TestDirector>
struct GravityWorldT {
  using Dress = void (*)(Object* gem);

  explicit GravityWorldT(bool infinite = false, Dress dress = nullptr) {
    Object* d = rt.CreateObject("GameDirector");
    gm = d->AddComponent<Director>(infinite);
    for (int i = 0; i < BoardConst::gSize; ++i) {
      Object* g = rt.CreateObject("Gem(Clone)");
      g->SetPosition(BoardConst::readyPos);
      if (dress) dress(g);
      g->template AddComponent<Gem>()->idx = i;
      gems.push_back(g);
      gm->supply.mExtraGems.push_back(g);
    }
    for (int i = 0; i < BoardConst::esncPoolSize; ++i) {
      Object* e = rt.CreateObject(EssenceAction::kObjectName);
      e->SetPosition(BoardConst::readyPosBurst);
      e->AddComponent<EssenceAction>();
      gm->supply.mEsncs.push_back(e);
    }
  }

  Board& board() { return gm->board; }
  Gravity& gravity() { return gm->gravity; }
  static Gem* Actor(Object* gem) { return gem ? gem->template GetComponent<Gem>() : nullptr; }

  // Lays out the board from a drawing (support/board_text.h); the gems
  // stand on their cells with empty queues.
  void Draw(std::string_view text) {
    DrawBoard(board(), gm->supply, text);
    board().PrepareDrop(0);  // left first
    gravity().CheckEmptyCell();
  }
  std::string Text() { return BoardText(board()); }

  // Steps frames until pred holds; false when maxFrames pass first.
  template <class Pred>
  bool RunUntil(Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      rt.Step();
    }
    return pred();
  }

  Runtime rt;
  Director* gm = nullptr;
  std::vector<Object*> gems;
};

using GravityWorld = GravityWorldT<FakeGem>;

inline Vec3 World(int x, int y) {
  return Board::IdxToPos(x, y, 0);
}

}  // namespace gf::test
