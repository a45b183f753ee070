#pragma once

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/essence_action.h"
#include "board/gem_supply.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace gf::test {

// A gem actor with just what the board and the supply see.
class TestGem : public ComponentT<TestGem, GemActorBase> {
 public:
  static void DeclareMessages(MessageTable<TestGem>& t) {
    t.On("SetKind", &TestGem::SetKind);
    t.On("SetHazard", &TestGem::SetHazard);
    t.On("SettleReady", &TestGem::SettleReady);
  }
  void SetKind(E_ColorType k) override { GemActorBase::SetKind(k); }
  void SetHazard(int h) override { GemActorBase::SetHazard(h); }
  void SettleReady() { ++settled; }
  Color GetGemColor() const override { return Color(float(ToInt(gemKind)) / 10.0f, 0, 0, 1); }
  int settled = 0;
};

// A runtime with a board, a supply and pools of gems and essences.
struct BoardWorld {
  explicit BoardWorld(bool infinite = false, int gems = BoardConst::gSize,
                      int essences = BoardConst::esncPoolSize)
      : supply(board, infinite) {
    board.Setup(infinite);
    for (int i = 0; i < gems; ++i) {
      Object* g = rt.CreateObject("Gem(Clone)");
      g->SetPosition(BoardConst::readyPos);
      g->AddComponent<TestGem>()->idx = i;
      supply.mExtraGems.push_back(g);
    }
    for (int i = 0; i < essences; ++i) {
      Object* e = rt.CreateObject(EssenceAction::kObjectName);
      e->SetPosition(BoardConst::readyPosBurst);
      e->AddComponent<EssenceAction>();
      supply.mEsncs.push_back(e);
    }
  }

  static TestGem* Actor(Object* gem) { return gem ? gem->GetComponent<TestGem>() : nullptr; }

  // Lays out the board from text, one character per cell; the last line is
  // row 0, so a drawing may leave out the upper rows:
  // '1'..'9' a colour kind, 'P' pearl, 'S' stone, '.' an empty cell,
  // '#' a wall cell, '=' a pass cell, 'T' a colour-1 gem on a TPARENT cell,
  // 'f' and 'b' a colour-1 gem that is frozen or bound, 'd' a colour-1 gem
  // with a frozen depth of 1.
  void Draw(std::string_view text) {
    std::vector<std::string> rows;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
      std::string r;
      for (char c : line)
        if (!std::isspace(static_cast<unsigned char>(c))) r += c;
      if (!r.empty()) rows.push_back(r);
    }
    board.NewBoard();
    const int h = static_cast<int>(rows.size());
    for (int row = 0; row < h; ++row) {
      const int y = h - 1 - row;
      for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(row)].size()); ++x)
        Place(x, y, rows[static_cast<size_t>(row)][static_cast<size_t>(x)]);
    }
  }

  void Place(int x, int y, char c) {
    CellInfo& cell = board.Cell(x, y);
    E_ColorType kind = E_ColorType::NONE;
    int hazard = 0;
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
      case 'T':
        kind = E_ColorType::RED;
        cell.blockKind = EN_BLK::TPARENT;
        break;
      case 'f':
        kind = E_ColorType::RED;
        hazard = kHazardFrozen;
        break;
      case 'b':
        kind = E_ColorType::RED;
        hazard = kHazardBound;
        break;
      case 'd':
        kind = E_ColorType::RED;
        cell.gemFrozenDepth = 1;
        break;
      default:
        kind = static_cast<E_ColorType>(c - '0');
        break;
    }
    Object* gem = supply.PopExGem(kind);
    SendMessage(gem, kSetHazard, hazard);
    gem->SetPosition(Board::IdxToPos(x, y, 0));
    board.SetGem(x, y, gem);
  }

  // The board as text, in the same notation (kinds only; pearls 'P',
  // stones 'S', kinds above 9 as '+').
  std::string Text() const {
    std::string out;
    for (int y = board.ySize - 1; y >= 0; --y) {
      for (int x = 0; x < board.xSize; ++x) {
        const E_ColorType k = board.GetGemKind(x, y);
        if (!board.GetGem(x, y))
          out += '.';
        else if (k == E_ColorType::PEARL)
          out += 'P';
        else if (k == E_ColorType::STONE)
          out += 'S';
        else if (ToInt(k) <= 9)
          out += static_cast<char>('0' + ToInt(k));
        else
          out += '+';
      }
      out += '\n';
    }
    return out;
  }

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
