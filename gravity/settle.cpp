#include <algorithm>
#include <string>

#include "board/ut.h"
#include "gravity/gravity.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"

namespace gf {

Routine Gravity::ArrangeGemRoutine() {
  // Each pass of the loop is one run of the sweep: a frame's wait, the sweep,
  // and 0.12 s more while anything is still moving or could still move.
  for (;;) {
    co_await Wait(0);
    if (ArrangeSweep()) break;
    co_await Wait(kSweepDelay);
  }
  EndSettling();
  co_await NextFrame();
}

bool Gravity::ArrangeSweep() {
  Log::Debug("ArrangeGemRoutine called !!!!!!!");
  animStat = ANIM_STAT::ARRANGING;
  mEmptyOrders.clear();
  ordersOverflowed_ = false;

  for (int x = board_.xMax; x >= 0; --x) {
    const auto col = static_cast<size_t>(x);
    if (board_.arrEmptyCount[col] <= 0) continue;
    board_.arrEmptyBtm[col] = GetEmptyBtm(x);
    MakeSlideOrder(x, board_.arrEmptyBtm[col]);
  }
  // The orders above used the old side; those made during the walk the new.
  board_.pickLeft = !board_.pickLeft;

  // Orders added during the walk behind the executed one run in this walk;
  // those that land at or before it wait for the next sweep.
  for (size_t i = 0; i < mEmptyOrders.size();) {
    MoveInfo* order = mEmptyOrders[i];
    const MoveInfo o = *order;
    ExeSlideOrder(o.pos, o.dir, o.tgt);
    const auto it = std::find(mEmptyOrders.begin(), mEmptyOrders.end(), order);
    i = static_cast<size_t>(it - mEmptyOrders.begin()) + 1;
  }

  Log::Debug("Arrange Waiting Count: " + std::to_string(mArrangeHash.size()));
  if (mArrangeHash.empty()) {
    int total = 0;
    for (int x = 0; x < board_.xSize; ++x)
      if (board_.arrEmptyCount[static_cast<size_t>(x)] > 0) total += DropColumn(x, true);
    Log::Debug("Arrange dropCount: " + std::to_string(total));
    // A sweep that had to leave orders out is not the last one: the next
    // sweep makes them afresh.
    if (total <= 0 && !ordersOverflowed_) animStat = ANIM_STAT::READY;
  }
  return animStat == ANIM_STAT::READY;
}

void Gravity::EndSettling() {
  SettleHost& h = host ? *host : defaultHost_;
  if (records_.CheckScanBurstInfo()) {
    StartDirectorRoutine("DealBurstRoutine");
  } else if (supply_.infiniteMode) {
    h.UpdateInfiniteStat();
    StartDirectorRoutine("ReadyInputRoutine");
  } else if (h.CheckFinish()) {
    StartDirectorRoutine("LevelEndRoutine");
  } else {
    StartDirectorRoutine("ReadyInputRoutine");
    if (supply_.lvlInfo.moveBlind) UpdateBlindPos();
  }
}

void Gravity::MakeSlideOrder(int x, int y) {
  if (y >= board_.yMax) return;  // the top row is for new gems
  for (int a = y; a < board_.yMax; ++a) {
    if (!board_.IsEmpty(x, a)) continue;
    // A hole right under another hole is left alone while a gem stands
    // diagonally two rows up: that gem takes the higher hole and then falls.
    const bool qualifies = !board_.IsEmpty(x, a + 1) ||
                           (!board_.AbleToMove(x - 1, a + 2) && !board_.AbleToMove(x + 1, a + 2));
    if (!qualifies) continue;
    const bool left = board_.AbleToMove(x - 1, a + 1);
    const bool right = board_.AbleToMove(x + 1, a + 1);
    if (!left && !right) continue;
    const bool fromLeft = board_.pickLeft ? left : !right;
    MoveInfo order(a);
    order.pos = Vec2(float(fromLeft ? x - 1 : x + 1), float(a + 1));
    order.dir = fromLeft ? UT::vRDown : UT::vLDown;
    order.tgt = Vec2(float(x), float(a));
    AddSlideOrder(order, y);
    return;
  }
}

bool Gravity::AddSlideOrder(const MoveInfo& order, int lowestEmpty) {
  const size_t n = mEmptyOrders.size();
  if (n >= board_.movs.size()) {
    Log::Error("<color=red>slide orders full; column " + std::to_string(int(order.tgt.x)) +
               " waits for the next sweep</color>");
    ordersOverflowed_ = true;
    return false;
  }
  // Record n is free: the list holds exactly records 0 .. n-1.
  MoveInfo* rec = &board_.movs[n];
  *rec = order;
  const auto at = std::find_if(mEmptyOrders.begin(), mEmptyOrders.end(),
                               [lowestEmpty](const MoveInfo* m) { return m->lvl > lowestEmpty; });
  mEmptyOrders.insert(at, rec);
  return true;
}

void Gravity::ExeSlideOrder(Vec2 pos, Vec2 dir, Vec2 tgt) {
  if (board_.AbleToMove(pos)) {
    SlidingGem(pos, tgt, true);
    if (board_.AbleToMove(pos + UT::vUp)) {
      // The source column closes the gap the gem left.
      const int px = Board::TruncIdx(pos.x);
      const int n = DropColumn(px, true);
      if (n > 0) MakeSlideOrder(px, Board::TruncIdx(pos.y) + n);
    } else {
      // Nothing falls into the source: the next gem up the same diagonal
      // slides into it instead.
      ExeSlideOrder(pos - dir, dir, tgt - dir);
    }
  }
  DropColumn(Board::TruncIdx(tgt.x), true);
}

bool Gravity::SlidingGem(Vec2 src, Vec2 dst, bool pending) {
  Object* gem = board_.GetGem(src);
  board_.SetGem(dst, gem);
  const int dx = Board::TruncIdx(dst.x), dy = Board::TruncIdx(dst.y);
  const int sx = Board::TruncIdx(src.x), sy = Board::TruncIdx(src.y);
  if (pending) Pend(gem, dx, dy);
  board_.SetGem(src, nullptr);

  auto& dstCount = board_.arrEmptyCount[static_cast<size_t>(dx)];
  --dstCount;
  board_.arrEmptyBtm[static_cast<size_t>(dx)] = dstCount > 0 ? GetEmptyBtm(dx) : -1;

  ++board_.arrEmptyCount[static_cast<size_t>(sx)];
  auto& srcBtm = board_.arrEmptyBtm[static_cast<size_t>(sx)];
  if (srcBtm == -1 || srcBtm > sy) srcBtm = sy;
  return true;
}

void Gravity::UpdateBlindPos() {
  // Covers land on the inner cells only (world 2 .. size-1 each way), never
  // two on one cell. More covers than inner cells could never all be placed,
  // so the surplus stays where it is.
  const int inner = (board_.xSize - 2) * (board_.ySize - 2);
  const int count = std::min(supply_.lvlInfo.countBlind, inner);
  std::vector<Vec3> drawn;
  drawn.reserve(static_cast<size_t>(std::max(count, 0)));
  while (static_cast<int>(drawn.size()) < count) {
    const int x = Rng().Range(2, board_.xSize);
    const int y = Rng().Range(2, board_.ySize);
    const Vec3 p(float(x), float(y), -1);
    if (std::find(drawn.begin(), drawn.end(), p) == drawn.end()) drawn.push_back(p);
  }
  for (size_t i = 0; i < drawn.size() && i < mBlindAnims.size(); ++i)
    if (mBlindAnims[i]) mBlindAnims[i]->SetPosition(drawn[i]);
}

}  // namespace gf
