#pragma once

#include <algorithm>
#include <cctype>
#include <deque>
#include <sstream>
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
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gf::test {

// A gem that plays its queue by frames instead of tweens: each move takes a
// few frames (varied by gem and move, so arrivals interleave), lands exactly
// on its target, and the empty queue reports "EndMove" to the director.
class MovingGem : public ComponentT<MovingGem, GemActorBase> {
 public:
  static void DeclareMessages(MessageTable<MovingGem>& t) {
    t.On("SetKind", &MovingGem::SetKind);
    t.On("SetHazard", &MovingGem::SetHazard);
    t.On("SettleReady", &MovingGem::SettleReady);
    t.On("OnPendingMove", &MovingGem::OnPendingMove);
  }
  void SetKind(E_ColorType k) override { GemActorBase::SetKind(k); }
  void SetHazard(int h) override { GemActorBase::SetHazard(h); }
  void SettleReady() {}
  void OnPendingMove(Vec3 to) {
    const Vec3 from = queue.empty() ? gameObject()->position() : queue.back();
    if (from == to) Log::Error("<color=red>zero-length move</color>");
    queue.push_back(to);
    moves.push_back(to);
    if (queue.size() == 1) framesLeft = FramesFor();
  }

  void Update() override {
    if (queue.empty() || --framesLeft > 0) return;
    gameObject()->SetPosition(queue.front());
    queue.pop_front();
    if (!queue.empty()) {
      framesLeft = FramesFor();
      return;
    }
    ++endMoves;
    SendMessage(runtime().Find("GameDirector"), kEndMove, gameObject());
  }

  int FramesFor() { return fixedFrames > 0 ? fixedFrames : 1 + (idx + played++) % 6; }

  std::deque<Vec3> queue;
  std::vector<Vec3> moves;  // every move ever queued, in order
  int framesLeft = 0;
  int played = 0;
  int endMoves = 0;
  int fixedFrames = 0;  // > 0: every move takes this many frames
};

// The game director as far as the drop and settle phases need one: the
// board, the supply, the burst records and resolution, gravity, and the
// routines the phases start by name.
class TestDirector : public ComponentT<TestDirector>,
                     public GravityRoutines<TestDirector>,
                     public SettleHost {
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
    DeclareGravity(t);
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

  // Lays out the board from text, top row first, one character per cell:
  // '1'..'9' a colour kind, 'P' pearl, 'S' stone, '.' empty, '#' wall,
  // '=' pass. Gems stand on their cells with empty queues.
  void Draw(std::string_view text) {
    std::vector<std::string> rows;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
      std::string r;
      for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c))) r += c;
      if (!r.empty()) rows.push_back(r);
    }
    board().NewBoard();
    board().PrepareDrop(0);  // left first
    const int h = std::min(static_cast<int>(rows.size()), Board::ySize);
    for (int row = 0; row < h; ++row) {
      const std::string& r = rows[static_cast<size_t>(row)];
      for (int x = 0; x < std::min(static_cast<int>(r.size()), Board::xSize); ++x)
        Place(x, h - 1 - row, r[static_cast<size_t>(x)]);
    }
    gravity().CheckEmptyCell();
  }

  void Place(int x, int y, char c) {
    CellInfo& cell = board().Cell(x, y);
    E_ColorType kind;
    switch (c) {
      case '.':
        return;
      case '#':
        cell.blockKind = EN_BLK::WALL;
        return;
      case '=':
        cell.blockKind = EN_BLK::PASS;
        return;
      case 'P':
        kind = E_ColorType::PEARL;
        break;
      case 'S':
        kind = E_ColorType::STONE;
        break;
      default:
        kind = static_cast<E_ColorType>(c - '0');
        break;
    }
    Object* gem = gm->supply.PopExGem(kind);
    gem->SetPosition(Board::IdxToPos(x, y, 0));
    board().SetGem(x, y, gem);
  }

  // The board in the same notation; '+' for kinds above 9.
  std::string Text() {
    std::string out;
    for (int y = board().yMax; y >= 0; --y) {
      for (int x = 0; x <= board().xMax; ++x) {
        const CellInfo& c = board().Cell(x, y);
        const int k = ToInt(c.gemKind);
        if (!c.gemObj)
          out += c.blockKind == EN_BLK::WALL ? '#' : c.blockKind == EN_BLK::PASS ? '=' : '.';
        else if (c.gemKind == E_ColorType::PEARL)
          out += 'P';
        else if (c.gemKind == E_ColorType::STONE)
          out += 'S';
        else
          out += k <= 9 ? static_cast<char>('0' + k) : '+';
      }
      out += '\n';
    }
    return out;
  }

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

using GravityWorld = GravityWorldT<MovingGem>;

inline Vec3 World(int x, int y) {
  return Board::IdxToPos(x, y, 0);
}

}  // namespace gf::test
