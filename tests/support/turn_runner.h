#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/level_info.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/gravity_world.h"

namespace gf::test {

// A level for the long runs: its parameters and the board's obstacles
// ('.' a cell to fill with a gem; '#', '=', 'S' as in GravityWorld::Draw).
struct RunLevel {
  const char* name;
  bool infinite = false;
  int colors = 5;
  LevelInfo info;
  int tryCount = 0;
  const char* layout = nullptr;  // none: an open board
};

inline void PrintTo(const RunLevel& level, std::ostream* os) {
  *os << level.name;
}

// Plays turns on a world the way the turn cycle does: a swap that makes a
// burst when there is one, else a single gem burst by hand; then frames
// until the settling hands back to input.
template <class World>
class TurnRunner {
 public:
  TurnRunner(World& w, const RunLevel& level, uint64_t seed)
      : w_(w), level_(level), pick_(seed * 7919 + 1) {
    Rng().Seed(seed);
    Log::ResetCounts();
    auto& s = w_.gm->supply;
    s.BuildColorTable(1);
    s.SetLevelInfo(level.info);
    s.SetLevelGemKind(level.colors);
    s.tryCount = level.tryCount;
    s.UpdateChanceInfo();
    Fill();
  }

  // False when the turn did not end within maxFrames.
  bool PlayTurn(int maxFrames) {
    auto& gm = *w_.gm;
    const int before = gm.readyInputs;
    if (!StartSwap()) BurstOne();
    const bool ended = w_.RunUntil([&] { return gm.readyInputs > before; }, maxFrames);
    return ended;
  }

  // The pool and the board together hold every gem exactly once, the model
  // and the pictures agree, and nothing is left moving.
  void CheckAtRest(const std::string& where) {
    SCOPED_TRACE(where);
    auto& gm = *w_.gm;
    Board& b = gm.board;
    std::unordered_map<Object*, int> seen;
    for (int x = 0; x <= b.xMax; ++x)
      for (int y = 0; y <= b.yMax; ++y) {
        const CellInfo& c = b.Cell(x, y);
        if (!c.gemObj) {
          if (!level_.layout) {
            EXPECT_FALSE(b.IsEmpty(x, y)) << "hole at " << x << "," << y;
          }
          continue;
        }
        ++seen[c.gemObj];
        const auto* a = Board::GetGemAction(c.gemObj);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(c.gemKind, a->gemKind);
        EXPECT_EQ(c.gemObj->position().xy(), Board::IdxToPos(x, y, 0).xy()) << "gem " << a->idx;
        EXPECT_NE(c.blockKind, EN_BLK::PASS);
      }
    for (Object* g : gm.supply.mExtraGems) ++seen[g];
    for (Object* g : gm.supply.mExGemHash)
      EXPECT_NE(std::find(gm.supply.mExtraGems.begin(), gm.supply.mExtraGems.end(), g),
                gm.supply.mExtraGems.end());
    EXPECT_EQ(seen.size(), w_.gems.size());
    for (Object* g : w_.gems) EXPECT_EQ(seen[g], 1) << "gem " << Board::GetGemAction(g)->idx;
    EXPECT_TRUE(gm.gravity.mArrangeHash.empty());
    EXPECT_EQ(gm.animStat, ANIM_STAT::READY);
    EXPECT_TRUE(gm.records.allBurstInfo.empty());
    // Reports of gems not moving, zero-length moves, gems pooled twice.
    EXPECT_EQ(Log::ErrorCount(), 0);
  }

 private:
  void Fill() {
    w_.Draw(level_.layout ? level_.layout
                          : "......\n......\n......\n......\n......\n......\n......\n");
    Board& b = w_.board();
    auto& s = w_.gm->supply;
    for (int x = 0; x <= b.xMax; ++x)
      for (int y = 0; y <= b.yMax; ++y) {
        if (!b.IsEmpty(x, y)) continue;
        E_ColorType kind;
        do {
          kind = s.arrGemIdx[static_cast<size_t>(pick_.Range(0, s.levelGemKind))];
        } while ((b.GetGemKind(x - 1, y) == kind && b.GetGemKind(x - 2, y) == kind) ||
                 (b.GetGemKind(x, y - 1) == kind && b.GetGemKind(x, y - 2) == kind));
        Object* gem = s.PopExGem(kind);
        gem->SetPosition(Board::IdxToPos(x, y, 0));
        b.SetGem(x, y, gem);
      }
    w_.gravity().CheckEmptyCell();
  }

  bool StartSwap() {
    auto& gm = *w_.gm;
    Board& b = gm.board;
    const int cells = b.xSize * b.ySize;
    const int start = pick_.Range(0, cells);
    for (int i = 0; i < cells; ++i) {
      const int x = (start + i) % cells / b.ySize, y = (start + i) % cells % b.ySize;
      for (Vec2 step : {Vec2{1, 0}, Vec2{0, 1}}) {
        const int cx = x + int(step.x), cy = y + int(step.y);
        if (!b.AbleToDrag(x, y) || !b.IsPossibleTarget(cx, cy)) continue;
        Object* g1 = b.GetGem(x, y);
        Object* g2 = b.GetGem(cx, cy);
        if (!g2 || b.GetGemKind(x, y) == b.GetGemKind(cx, cy)) continue;
        const Vec3 p1 = Board::IdxToPos(x, y, 0), p2 = Board::IdxToPos(cx, cy, 0);
        Exchange(x, y, g2, cx, cy, g1);
        if (gm.records.CheckSwapBurstInfo(p1, p2)) {
          gm.StartRoutine("DealBurstRoutine");
          return true;
        }
        Exchange(x, y, g1, cx, cy, g2);
      }
    }
    return false;
  }

  void Exchange(int x, int y, Object* a, int cx, int cy, Object* c) {
    Board& b = w_.board();
    b.SetGem(x, y, a);
    b.SetGem(cx, cy, c);
    a->SetPosition(Board::IdxToPos(x, y, 0));
    c->SetPosition(Board::IdxToPos(cx, cy, 0));
  }

  // No swap bursts: take one gem away, as a hammer would, and let the board
  // settle. This also opens holes under stones and walls.
  void BurstOne() {
    auto& gm = *w_.gm;
    Board& b = gm.board;
    for (int tries = 0; tries < 100; ++tries) {
      const int x = pick_.Range(0, b.xSize), y = pick_.Range(0, b.ySize);
      if (!b.GetGem(x, y)) continue;
      gm.resolver.BurstGem(x, y, EN_BSTSQ::NONE);
      break;
    }
    gm.StartRoutine("DropGemRoutine");
  }

  World& w_;
  const RunLevel& level_;
  Random pick_;
};

}  // namespace gf::test
