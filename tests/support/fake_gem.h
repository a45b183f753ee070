#pragma once

#include <deque>
#include <vector>

#include "board/gem_actor_base.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gf::test {

// A gem actor with just what the board, the supply and gravity see. It plays
// its queue of moves by frames instead of tweens: each move takes a few
// frames (varied by gem and move, so arrivals interleave), lands exactly on
// its target, and the empty queue reports "EndMove" to the director. Its
// colour is its kind, in tenths of red.
class FakeGem : public ComponentT<FakeGem, GemActorBase> {
 public:
  static void DeclareMessages(MessageTable<FakeGem>& t) {
    t.On("SetKind", &FakeGem::SetKind);
    t.On("SetHazard", &FakeGem::SetHazard);
    t.On("SettleReady", &FakeGem::SettleReady);
    t.On("OnPendingMove", &FakeGem::OnPendingMove);
  }
  void SetKind(E_ColorType k) override { GemActorBase::SetKind(k); }
  void SetHazard(int h) override { GemActorBase::SetHazard(h); }
  Color GetGemColor() const override { return Color(float(ToInt(gemKind)) / 10.0f, 0, 0, 1); }
  void SettleReady() { ++settled; }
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
  int settled = 0;      // "SettleReady" heard
};

}  // namespace gf::test
