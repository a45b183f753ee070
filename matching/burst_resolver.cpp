/*
 * Carries out the live burst records: empties their cells, scores them, leaves special gems behind
 * and then starts the drop. DealBurstPass walks the live list once, DealBurstInfo bursts one
 * record, and BurstGem handles one cell. Score, combo and vital points live in the shared
 * counters, and the board and gem supply are changed directly, so the records of a pass see what
 * earlier ones did. A record stays live after its last burst and goes back to the pool on the
 * following pass.
 */
#include "matching/burst_resolver.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/essence_action.h"
#include "platform/log.h"
#include "platform/object.h"

namespace gf {
namespace {

constexpr std::array<float, 6> kScenarioBoost = {1.0f, 1.2f, 1.5f, 1.9f, 2.4f, 3.0f};

// By moves / 50; from 1000 moves on the coefficient is kInfiniteBoostLate.
constexpr std::array<float, 20> kInfiniteBoost = {0.01f,    0.0075f,  0.006f,   0.005f,   0.0045f,
                                                  0.0041f,  0.0039f,  0.0037f,  0.0034f,  0.00335f,
                                                  0.00328f, 0.00323f, 0.00315f, 0.00305f, 0.003f,
                                                  0.00296f, 0.0029f,  0.00283f, 0.0028f,  0.00275f};
constexpr float kInfiniteBoostLate = 0.0033f;

// Ties a shape to the level switch that allows its special gem, the essence the gem gets and its
// place in the detector's list.
struct SpecialRule {
  bool LevelInfo::*able;
  EN_ESNC essence;
  int index;  // where in burstPos the special gem goes
};

// LINE3 leaves nothing.
const SpecialRule* SpecialFor(E_MatchResult shape) {
  // The indexes depend on the detector's list order: 2 is the middle of a LINE5, the corner of an
  // ANGLE5 and the junction of a TWAY5, while 0 is the hub of a CROSS5. Changing a list there
  // moves the special gem.
  static const SpecialRule line4{&LevelInfo::ableSplash, EN_ESNC::SPLASH_SQR, 1};
  static const SpecialRule tway5{&LevelInfo::ableOneMore, EN_ESNC::ONE_MORE, 2};
  static const SpecialRule angle5{&LevelInfo::ableOneMore, EN_ESNC::ONE_MORE, 2};
  static const SpecialRule line5{&LevelInfo::ableAllSame, EN_ESNC::ALL_SAME, 2};
  static const SpecialRule cross5{&LevelInfo::ableAllSame, EN_ESNC::ALL_SAME, 0};
  switch (shape) {
    case E_MatchResult::LINE4:
      return &line4;
    case E_MatchResult::TWAY5:
      return &tway5;
    case E_MatchResult::ANGLE5:
      return &angle5;
    case E_MatchResult::LINE5:
      return &line5;
    case E_MatchResult::CROSS5:
      return &cross5;
    default:
      return nullptr;
  }
}

}  // namespace

BurstResolver::BurstResolver(Board& board, GemSupply& supply, BurstRecords& records,
                             PlayCounters& counters)
    : board_(board), supply_(supply), records_(records), counters_(counters) {}

// Null selects the quiet receiver, so the calls through feedback_ need no null test.
void BurstResolver::SetFeedback(BurstFeedback* feedback) {
  feedback_ = feedback ? feedback : &quiet_;
}

Routine BurstResolver::DealBurstRoutine() {
  DealBurstPass();
  // The whole pass is finished before the drop starts, so the drop finds the emptied cells.
  if (startDropRoutine)
    startDropRoutine();
  else
    Log::Debug("DropGemRoutine is not wired; the pass ends here");
  co_await NextFrame();
}

void BurstResolver::DealBurstPass() {
  Log::Debug("DealBurstRoutine called !!!!!!!");
  madeSpecials_.clear();
  auto& live = records_.allBurstInfo;
  std::vector<BurstInfo*> finished;
  for (BurstInfo* info : live)
    if (!DealBurstInfo(*info)) finished.push_back(info);
  // Finished records are collected first, because erasing from the list inside the loop above
  // would invalidate its iterators.
  for (BurstInfo* info : finished) {
    std::erase(live, info);
    records_.PushExBurstInfo(info);
  }
  // With nothing left live no burst took place in this pass, so the combo must not grow.
  if (live.empty()) return;
  ++counters_.comboCount;
  if (!supply_.infiniteMode && counters_.comboCount > PlayCounters::maxComboCount)
    counters_.comboCount = PlayCounters::maxComboCount;
  feedback_->ShowCombo(counters_.comboCount);
}

bool BurstResolver::DealBurstInfo(BurstInfo& info) {
  counters_.sumPoint = 0;
  // With moreCnt 0 the first pass raises burstCnt to 1 and bursts; the next finds 1 > 0 and
  // retires the record. With moreCnt 1 it bursts in two passes. A repetition hits the same cells,
  // whatever gems stand there by then.
  if (info.burstCnt > info.moreCnt) return false;
  ++info.burstCnt;

  const int shapeCells = ShapeCellCount(info.resultType);
  switch (info.resultType) {
    case E_MatchResult::LINE3:
      BurstUpLine3(info.burstPos);
      break;
    case E_MatchResult::LINE4:
      BurstUpLine4(info.burstPos);
      break;
    case E_MatchResult::TWAY5:
      BurstUpTway5(info.burstPos);
      break;
    case E_MatchResult::ANGLE5:
      BurstUpAngle5(info.burstPos);
      break;
    case E_MatchResult::LINE5:
      BurstUpLine5(info.burstPos);
      break;
    case E_MatchResult::CROSS5:
      BurstUpCross5(info.burstPos);
      break;
    case E_MatchResult::NONE:
      break;
  }
  // Entries past the shape's own count are those the essences added.
  BurstUpExtra(shapeCells, info.burstPos);

  // The special gem comes with the last burst only, and fills the cell the
  // burst has just emptied before the next record or the drop sees it.
  const SpecialRule* rule = SpecialFor(info.resultType);
  if (rule && supply_.lvlInfo.*(rule->able) && ToInt(info.gemKind) <= 99 &&
      info.burstCnt > info.moreCnt && rule->index < static_cast<int>(info.burstPos.size())) {
    const CellPos at = info.burstPos[static_cast<size_t>(rule->index)];
    MakeEssenceGem(at, info.gemKind, rule->essence);
  }

  Log::Debug("sumPoint: " + std::to_string(counters_.sumPoint));
  feedback_->PlayPop();
  // Repetitions play only the pop, not the essence sounds again.
  if (info.burstCnt == 1) {
    if (info.hasThunder) feedback_->PlayFizzle();
    if (info.hasBomb) feedback_->PlayBlast();
  }
  return true;
}

void BurstResolver::BurstUpShape(int count, const std::vector<CellPos>& burstPos) {
  // Guards against a list shorter than the shape's count.
  const int n = std::min(count, static_cast<int>(burstPos.size()));
  for (int i = 0; i < n; ++i) BurstGem(burstPos[static_cast<size_t>(i)].ToVec2(), EN_BSTSQ::SOURCE);
}

void BurstResolver::BurstUpExtra(int start, const std::vector<CellPos>& burstPos) {
  const int n = static_cast<int>(burstPos.size());
  for (int i = start; i < n; ++i)
    BurstGem(burstPos[static_cast<size_t>(i)].ToVec2(), EN_BSTSQ::SPLASH);
}

void BurstResolver::BurstGem(Vec2 idx, EN_BSTSQ seq) {
  BurstGem(Board::TruncIdx(idx.x), Board::TruncIdx(idx.y), seq);
}

// Empties one cell and scores its gem. An empty cell is skipped, so a cell shared by two records
// isn't scored again unless it has been refilled.
void BurstResolver::BurstGem(int x, int y, EN_BSTSQ seq) {
  Object* gem = board_.GetGem(x, y);
  if (!gem) return;  // also off the board
  // Read before it is cleared, since the bonus below depends on it; the gem then enters the pool
  // without hazard or essence.
  const int h = Board::GemHazardType(gem);
  SendMessage(gem, kSetHazard, kHazardNone);
  const EN_ESNC e = supply_.DetachEssence(x, y);
  const E_ColorType kind = board_.GetGemKind(x, y);

  int base = 0;
  if (kind == E_ColorType::STONE) {
    base = 100;
  } else if (kind == E_ColorType::PEARL) {
    base = 1700;
    if (supply_.lvlInfo.clearType != 0) {
      ++counters_.statBulbCount;
      // When clearType isn't 0, statVitalPoint counts down one per PEARL and stops at 0;
      // UpdateVitalPoint leaves it alone in that mode.
      if (counters_.statVitalPoint != 0) --counters_.statVitalPoint;
    }
  } else {
    switch (e) {
      case EN_ESNC::ALL_SAME:
        base = 1200;
        break;
      case EN_ESNC::ONE_MORE:
        base = 1100;
        break;
      case EN_ESNC::NONE:
        base = 60;
        break;
      default:
        base = 1000;
        break;
    }
    // Added to the essence's base: a frozen plain gem is 60 + 100 = 160, and at scenario combo 2
    // it gives 1.5 * 160 = 240.
    if (h == kHazardFrozen) base += 100;
    if (h == kHazardBound) base += 200;
  }

  const int p = static_cast<int>(GetBoostRatePoint() * static_cast<float>(base));
  if (p >= 1) {
    // sumPoint adds up points before resistance, while the score and the label use the resisted
    // value s.
    counters_.sumPoint += p;
    const int s = UpdateVitalPoint(EN_ESNC::NONE, p);
    DisplayPoint(x, y, kind, s);
  }

  if (Object* fx = PopBurstAnim()) {
    fx->SetPosition(gem->position() + Vec3{0, 0, BoardConst::layerFx});
    SendMessage(fx, kBurst, static_cast<int>(seq));
  }

  PushExGem(gem);
  board_.SetGem(x, y, nullptr);
  auto col = static_cast<size_t>(x);
  ++board_.arrEmptyCount[col];
  // Keeps the lowest empty row, with -1 for none: bursts at rows 5 and 2 take it from -1 to 5 to
  // 2.
  if (board_.arrEmptyBtm[col] == -1 || board_.arrEmptyBtm[col] > y) board_.arrEmptyBtm[col] = y;
}

void BurstResolver::BurstGemTest(Object* gemObj, EN_BSTSQ seq) {
  if (!gemObj) return;
  const Vec3 p = gemObj->position();
  BurstGem(static_cast<int>(p.x) - 1, static_cast<int>(p.y) - 1, seq);
}

// Scenario combos outside 1 to 5 give 1.0. In infinite mode, 120 moves pick step 2, so combo 4
// gives 1 + 0.006 * 4 = 1.024.
float BurstResolver::GetBoostRatePoint() const {
  const int combo = counters_.comboCount;
  if (!supply_.infiniteMode)
    return combo >= 1 && combo <= 5 ? kScenarioBoost[static_cast<size_t>(combo)] : 1.0f;
  const int step = counters_.moves / 50;
  const float t = step >= 0 && step < static_cast<int>(kInfiniteBoost.size())
                      ? kInfiniteBoost[static_cast<size_t>(step)]
                      : kInfiniteBoostLate;
  return 1.0f + t * static_cast<float>(combo);
}

// The result is cut to a whole number: rate 0.5 turns 161 into 80. BurstGem passes NONE, so its
// points go by dratePhy whatever essence the gem had.
int BurstResolver::ApplyResist(EN_ESNC essType, int point) const {
  const LevelInfo& lv = supply_.lvlInfo;
  float rate = 0;
  switch (essType) {
    case EN_ESNC::NONE:
      rate = lv.dratePhy;
      break;
    case EN_ESNC::SPLASH_SQR:
      rate = lv.drateSplash;
      break;
    case EN_ESNC::ONE_MORE:
      rate = lv.drateOneMore;
      break;
    case EN_ESNC::ALL_SAME:
      rate = lv.drateAllSame;
      break;
    default:
      return point;
  }
  return static_cast<int>(rate * static_cast<float>(point));
}

int BurstResolver::UpdateVitalPoint(EN_ESNC esncKind, int point) {
  const int r = ApplyResist(esncKind, point);
  if (r >= 1) counters_.statScore += r;
  if (!supply_.infiniteMode && supply_.lvlInfo.clearType == 0) {
    // A negative r raises the vital points, up to the level's own value, and leaves the score
    // alone.
    int v = counters_.statVitalPoint - r;
    if (v < 0) v = 0;
    if (v > supply_.lvlInfo.vitalPoint) v = supply_.lvlInfo.vitalPoint;
    counters_.statVitalPoint = v;
  }
  feedback_->UpdateVitalBar();
  return r;
}

void BurstResolver::MakeEssenceGem(int x, int y, E_ColorType kind, EN_ESNC esncKind) {
  Object* gem = supply_.PopExGem(kind);
  if (!gem) {
    Log::Error("<color=red>MakeEssenceGem: no spare gem left</color>");
    return;
  }
  gem->SetPosition(Board::IdxToPos(x, y, 0));
  // The gem must be on the board first, as AttachEssence is told only the cell.
  board_.SetGem(x, y, gem);
  supply_.AttachEssence(x, y, esncKind);
  madeSpecials_.push_back({{x, y}, kind, EssenceAction::EsncKindOf(gem)});
}

void BurstResolver::DisplayPoint(int x, int y, E_ColorType kind, int point) {
  DisplayPoint(Board::IdxToPos(x, y, 0), kind, point);
}

void BurstResolver::DisplayPoint(Vec2 idx, E_ColorType kind, int point) {
  DisplayPoint(Board::TruncIdx(idx.x), Board::TruncIdx(idx.y), kind, point);
}

void BurstResolver::DisplayPoint(Vec3 worldPos, E_ColorType kind, int point) {
  // Without a spare label the number isn't shown, but the display is still refreshed.
  if (Object* label = PopPointAnim()) {
    label->SetPosition({worldPos.x, worldPos.y, BoardConst::layerPoint});
    SendMessage(label, kSetKind, kind);
    SendMessage(label, kDrawPoint, point);
  }
  feedback_->DisplayInfo();
}

Object* BurstResolver::PopPointAnim() {
  if (mPointAnims->empty()) return nullptr;
  Object* o = mPointAnims->front();
  mPointAnims->pop_front();
  return o;
}

Object* BurstResolver::PopBurstAnim() {
  if (mBurstAnims->empty()) return nullptr;
  Object* o = mBurstAnims->front();
  mBurstAnims->pop_front();
  return o;
}

void BurstResolver::PushExGem(Object* gem) {
  supply_.PushExGem(gem);
}

}  // namespace gf
