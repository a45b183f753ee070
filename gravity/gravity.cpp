#include "gravity/gravity.h"

#include <string>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/object.h"

namespace gf {

Gravity::Gravity(Board& board, GemSupply& supply, BurstRecords& records, ANIM_STAT& animStat_)
    : animStat(animStat_), board_(board), supply_(supply), records_(records) {
  mMovingGems.reserve(Board::ySize);
  mEmptyOrders.reserve(static_cast<size_t>(Board::xSize * 2));
}

void Gravity::StartDirectorRoutine(std::string_view name) {
  if (!director) {
    Log::Error("<color=red>no director to start " + std::string(name) + "</color>");
    return;
  }
  director->StartRoutine(name);
}

void Gravity::Pend(Object* gem, int x, int y) {
  // A gem that cannot take the move would never report its end and would
  // hold the phase open for ever, so it is not counted as moving.
  if (!SendMessage(gem, kOnPendingMove, Board::IdxToPos(x, y, 0))) {
    Log::Error("<color=red>OnPendingMove not received by " +
               (gem ? gem->name() : std::string("none")) + "</color>");
    return;
  }
  mArrangeHash.insert(gem);
}

void Gravity::CheckEmptyCell() {
  for (int x = 0; x < board_.xSize; ++x) {
    auto& btm = board_.arrEmptyBtm[static_cast<size_t>(x)];
    auto& count = board_.arrEmptyCount[static_cast<size_t>(x)];
    btm = -1;
    count = 0;
    for (int y = 0; y < board_.ySize; ++y) {
      if (!board_.IsEmpty(x, y)) continue;
      ++count;
      if (btm == -1) btm = y;
    }
  }
}

int Gravity::GetEmptyBtm(int x) const {
  for (int y = 0; y < board_.ySize; ++y)
    if (board_.IsEmpty(x, y)) return y;
  return -1;
}

int Gravity::GetNextEmptyBtm(int x, int idx) const {
  int c = -1;
  for (int r = idx; r < board_.ySize; ++r) {
    if (c == -1) {
      if (board_.IsEmpty(x, r)) c = r;
      continue;
    }
    if (board_.GetGem(x, r)) {
      if (board_.AbleToMove(x, r)) return c;
      c = -1;  // shut in under a stone
    } else if (board_.IsWall(x, r)) {
      c = -1;  // shut in under a wall
    }
  }
  return c;
}

int Gravity::DropColumn(int x, bool pending) {
  const auto col = static_cast<size_t>(x);
  for (;;) {
    const int e = board_.arrEmptyBtm[col];
    if (e == -1) return 0;

    // Lift everything that can follow, up to the first wall or stone.
    mMovingGems.clear();
    int blockedAt = -1;
    for (int y = e + 1; y < board_.ySize; ++y) {
      Object* gem = board_.GetGem(x, y);
      const bool obstacle = board_.IsWall(x, y) || (gem && !board_.AbleToFollow(x, y));
      if (obstacle) {
        if (mMovingGems.empty()) blockedAt = y;
        break;
      }
      if (!gem) continue;  // an empty or a pass cell
      mMovingGems.push_back(gem);
      board_.SetGem(x, y, nullptr);
    }
    if (blockedAt >= 0) {
      // Nothing can fall into these holes from here: try the next segment up.
      board_.arrEmptyBtm[col] = GetNextEmptyBtm(x, blockedAt);
      continue;
    }

    // Place them from the lowest hole up, in their order, skipping pass cells.
    const int d = static_cast<int>(mMovingGems.size());
    int p = 0;
    int s = e;
    if (d >= 1) {
      int r = e;
      for (; p < d && r < board_.ySize; ++r) {
        if (board_.IsPassing(x, r)) continue;
        Object* gem = mMovingGems[static_cast<size_t>(p)];
        board_.SetGem(x, r, gem);
        if (pending) Pend(gem, x, r);
        ++p;
      }
      const int n = r;
      if (n != board_.yMax) {
        board_.arrEmptyBtm[col] = GetNextEmptyBtm(x, n);
        return p + DropColumn(x, pending);
      }
      s = n;
    }

    // The open top: new gems, stacked above the board one row apart so that
    // they enter in order, the first one for the lowest row.
    int k = 0;
    for (int r = s; r <= board_.yMax; ++r) {
      if (board_.IsPassing(x, r)) continue;
      Object* gem = supply_.MakeDroppinglGem(x, board_.ySize + k, r);
      if (!gem) {
        Log::Error("<color=red>no spare gem for column " + std::to_string(x) + "</color>");
        break;
      }
      if (pending) Pend(gem, x, r);
      ++k;
    }
    auto& count = board_.arrEmptyCount[col];
    count -= k;
    board_.arrEmptyBtm[col] = count == 0 ? -1 : GetEmptyBtm(x);
    return p + k;
  }
}

Routine Gravity::DropGemRoutine() {
  co_await Wait(0);
  Log::Debug("DropGemRoutine called !!!!!!!");
  animStat = ANIM_STAT::DROPPING;
  CheckEmptyCell();
  int total = 0;
  for (int x = 0; x < board_.xSize; ++x)
    if (board_.arrEmptyCount[static_cast<size_t>(x)] > 0) total += DropColumn(x, true);
  lastDropTotal = total;
  if (total <= 0) CheckArranging();
  co_await NextFrame();
}

void Gravity::CheckArranging() {
  Log::Debug("<color=green>animStat: </color>" + AnimStatName(animStat));
  if (animStat != ANIM_STAT::DROPPING) return;
  mArrangeHash.clear();
  StartDirectorRoutine("ArrangeGemRoutine");
}

void Gravity::EndMove(Object* gemObj) {
  if (mArrangeHash.erase(gemObj) == 0) {
    const GemActorBase* a = Board::GetGemAction(gemObj);
    Log::Error("<color=red>EndMove mArrangeHash not found </color>" +
               (a ? std::to_string(a->idx) : std::string("?")));
    return;
  }
  if (mArrangeHash.empty()) CheckArranging();
}

}  // namespace gf
