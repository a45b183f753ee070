#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/essence_action.h"
#include "board/gem_supply.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "support/board_text.h"
#include "support/fake_gem.h"

namespace gf::test {

// A runtime with a board, a supply and pools of gems and essences.
struct BoardWorld {
  explicit BoardWorld(bool infinite = false, int gems = BoardConst::gSize,
                      int essences = BoardConst::esncPoolSize)
      : supply(board, infinite) {
    board.Setup(infinite);
    for (int i = 0; i < gems; ++i) {
      Object* g = rt.CreateObject("Gem(Clone)");
      g->SetPosition(BoardConst::readyPos);
      g->AddComponent<FakeGem>()->idx = i;
      supply.mExtraGems.push_back(g);
    }
    for (int i = 0; i < essences; ++i) {
      Object* e = rt.CreateObject(EssenceAction::kObjectName);
      e->SetPosition(BoardConst::readyPosBurst);
      e->AddComponent<EssenceAction>();
      supply.mEsncs.push_back(e);
    }
  }

  static FakeGem* Actor(Object* gem) { return gem ? gem->GetComponent<FakeGem>() : nullptr; }

  // Lays out the board from a drawing (support/board_text.h).
  void Draw(std::string_view text) { DrawBoard(board, supply, text); }
  std::string Text() const { return BoardText(board); }

  Runtime rt;
  Board board;
  GemSupply supply;
};

// A seed of gf::Rng() for which pred(a generator with that seed) holds.
template <class Pred>
uint64_t SeedWhere(Pred pred) {
  for (uint64_t s = 1; s < 100000; ++s) {
    Random r(s);
    if (pred(r)) return s;
  }
  return 0;
}

}  // namespace gf::test
