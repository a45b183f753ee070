/*
 * Hands out pooled gems and essences and draws their kinds at random. Once the colour table,
 * colour count and chances are set, FillCell and MakeDroppinglGem take a gem from the pool, dress
 * it by message, place it and store it in the board. The "pre" fields carry the result of one draw
 * into the next. All draws share one generator, so adding, dropping or reordering a draw changes
 * everything a seed produces afterwards.
 */
#include "board/gem_supply.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/essence_action.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"

namespace gf {

GemSupply::GemSupply(Board& b, bool infinite) : board(b), infiniteMode(infinite) {
  for (int i = 0; i < static_cast<int>(arrGemIdx.size()); ++i)
    arrGemIdx[static_cast<size_t>(i)] = static_cast<E_ColorType>(i + 1);
}

void GemSupply::BuildColorTable(int lvlNo) {
  for (int i = 0; i < static_cast<int>(arrGemIdx.size()); ++i)
    arrGemIdx[static_cast<size_t>(i)] = static_cast<E_ColorType>(i + 1);
  // Only the first n entries change places. With n = 6 they hold colours 1 to 6 in some order, and
  // a seventh colour in play is then always ORB07.
  const int n = (infiniteMode || lvlNo > 90) ? 7 : 6;
  for (int i = 0; i < n; ++i) {
    const int j = Rng().Range(0, n);
    std::swap(arrGemIdx[static_cast<size_t>(i)], arrGemIdx[static_cast<size_t>(j)]);
  }
}

void GemSupply::SetLevelGemKind(int gemKind) {
  // Kept within the colour table; the level table itself asks for 4 to 7.
  levelGemKind = infiniteMode ? 4 : std::clamp(gemKind, 1, static_cast<int>(arrGemIdx.size()));
}

E_ColorType GemSupply::GenKind() {
  return arrGemIdx[static_cast<size_t>(Rng().Range(0, levelGemKind))];
}

E_ColorType GemSupply::NextGemKind(E_ColorType kind) const {
  // The remainder closes the circle: with 5 colours in play, entry 4 leads to (4 + 1) % 5 = entry
  // 0.
  for (int i = 0; i < levelGemKind; ++i)
    if (arrGemIdx[static_cast<size_t>(i)] == kind)
      return arrGemIdx[static_cast<size_t>((i + 1) % levelGemKind)];
  return arrGemIdx[0];
}

EN_ESNC GemSupply::GenEssenceKind() {
  if (levelEssenceKind == 0) return EN_ESNC::NONE;
  // The draw comes before the look at preEssence, so the sequence of draws
  // does not depend on it.
  if (Rng().Range(0, levelEsncChance) != 0 || preEssence) {
    // The gem after one with an essence ends here even on a lucky draw, which clears the flag for
    // the gem after it.
    preEssence = false;
    return EN_ESNC::NONE;
  }
  preEssence = true;
  const int i = Rng().Range(0, levelEssenceKind);
  return i < static_cast<int>(arrEsncIdx.size()) ? arrEsncIdx[static_cast<size_t>(i)]
                                                 : EN_ESNC::NONE;
}

Object* GemSupply::TakeFront() {
  if (mExtraGems.empty()) return nullptr;
  Object* gem = mExtraGems.front();
  mExtraGems.pop_front();
  // The queue and the set must change together, since PushExGem relies on the set to tell which
  // gems are waiting.
  mExGemHash.erase(gem);
  return gem;
}

Object* GemSupply::PopExGem(E_ColorType kind) {
  Object* gem = TakeFront();
  if (!gem) return nullptr;
  // Drawn only once a gem is in hand, so an empty pool uses up no random number.
  if (kind == E_ColorType::NONE) kind = GenKind();
  SendMessage(gem, kSetKind, kind);
  return gem;
}

Object* GemSupply::PopExGemFilter(bool awaken, E_ColorType except1, E_ColorType except2,
                                  E_ColorType& retKind) {
  Object* gem = TakeFront();
  if (!gem) return nullptr;

  const LevelInfo& li = lvlInfo;
  if (li.chancePearl > 0) {
    // An excepted pearl skips the draw altogether, while prePearl is looked at only after it.
    // MakeDroppinglGem passes its last two kinds, so a pearl also bars the next two falling gems
    // from being one.
    if (except1 == E_ColorType::PEARL || except2 == E_ColorType::PEARL ||
        Rng().Range(0, li.chancePearl) != 0 || prePearl) {
      prePearl = false;
    } else {
      prePearl = true;
      SendMessage(gem, kSetKind, E_ColorType::PEARL);
      retKind = E_ColorType::PEARL;
      // A pearl leaves before the colour and hazard draws, so it gets no hazard and preHazard
      // stays as it was.
      return gem;
    }
  }

  int a = Rng().Range(0, levelGemKind);
  // The logarithm below is cut to a whole number: 20 tries give 1, so the filter still applies; 25
  // give 2, so it applies half the time; 38 give 3, so one time in three.
  E_ColorType kind = arrGemIdx[static_cast<size_t>(a)];
  // After many failed tries the filter is skipped more and more often, so
  // that new gems may line up by themselves.
  const bool filter = awaken || tryCount < 20 ||
                      Rng().Range(0, static_cast<int>(std::log(double(tryCount - 17)))) == 0;
  // Bounded by the colour count: with every colour excepted it would not end.
  for (int step = 0; filter && step < levelGemKind && (kind == except1 || kind == except2);
       ++step) {
    // With 5 colours, a = 4 and entries 4 and 0 excepted, this steps to 0 and then to 1, which is
    // taken.
    a = a + 1 >= levelGemKind ? 0 : a + 1;
    kind = arrGemIdx[static_cast<size_t>(a)];
  }
  SendMessage(gem, kSetKind, kind);

  if (li.chanceHazard > 0) {
    if (Rng().Range(0, li.chanceHazard) != 0 || preHazard) {
      preHazard = false;
    } else {
      preHazard = true;
      // For any other hazard type the draw gives 1 or 2, frozen or bound, as the upper bound is
      // excluded.
      const int hazard = li.hazardType == kHazardBound    ? kHazardBound
                         : li.hazardType == kHazardFrozen ? kHazardFrozen
                                                          : Rng().Range(1, 3);
      SendMessage(gem, kSetHazard, hazard);
    }
  }
  retKind = kind;
  return gem;
}

void GemSupply::MakeGemObject(int x, int y, E_ColorType kind) {
  // STONE, at 999, still passes; ATTR and FROZEN are refused before a gem is taken.
  if (ToInt(kind) >= ToInt(E_ColorType::ATTR)) {
    Log::Error("<color=red>Level configuration error. MakeGemObject failed.: </color>" +
               ColorTypeName(kind));
    return;
  }
  // Outside the board the gem would leave the pool and never be stored.
  if (!board.ValidIndex(x, y)) return;
  Object* gem = board.GetGem(x, y);
  if (gem) {
    SendMessage(gem, kSetKind, kind);
  } else {
    gem = PopExGem(kind);
    if (!gem) return;
    gem->SetPosition(Board::IdxToPos(x, y, 0));
  }
  // Needed for a re-dressed gem too: the cell's gemKind is copied only by SetGem, so after SetKind
  // alone it would keep the old kind.
  board.SetGem(x, y, gem);
}

Object* GemSupply::MakeDroppinglGem(int x, int y, int tgtY) {
  E_ColorType kind = E_ColorType::NONE;
  Object* gem = PopExGemFilter(false, preKind1, preKind2, kind);
  if (!gem) return nullptr;
  gem->SetPosition(Board::IdxToPos(x, y, 0));
  // The gem stands at the spawn cell but is stored at its target, so the target counts as filled
  // during the fall.
  board.SetGem(x, tgtY, gem);
  preKind2 = preKind1;
  preKind1 = kind;
  // A pearl skips the essence draw and leaves preEssence unchanged.
  if (ToInt(kind) <= ToInt(E_ColorType::SPECIAL)) {
    const EN_ESNC e = GenEssenceKind();
    if (e != EN_ESNC::NONE) AttachEssence(gem, e);
  }
  return gem;
}

void GemSupply::PushExGem(Object* gemObj) {
  if (!gemObj) return;
  // A gem queued twice would later be handed out for two cells.
  if (mExGemHash.count(gemObj)) {
    const GemActorBase* actor = Board::GetGemAction(gemObj);
    Log::Error("<color=red>PushExGem error. duplicated gem: </color>" +
               std::to_string(actor ? actor->idx : -1));
    return;
  }
  mExGemHash.insert(gemObj);
  mExtraGems.push_back(gemObj);
  gemObj->SetPosition(BoardConst::readyPos);
  SendMessage(gemObj, kSettleReady);
}

Object* GemSupply::PopEsnc() {
  if (mEsncs.empty()) return nullptr;
  Object* e = mEsncs.front();
  mEsncs.pop_front();
  return e;
}

void GemSupply::PushEsnc(Object* esnc) {
  if (esnc) mEsncs.push_back(esnc);
}

bool GemSupply::AttachEssence(Object* gemObj, EN_ESNC esncKind) {
  if (!gemObj) return false;
  Object* esnc = PopEsnc();
  // With no essence left in the pool the gem stays as it is, and the caller learns of it only from
  // the result.
  if (!esnc) return false;
  const Vec3 at = gemObj->position() + Vec3(0, 0, BoardConst::esncDepth);
  esnc->SetParent(gemObj);
  esnc->SetPosition(at);
  SendMessage(esnc, kSetEssenceKind, esncKind);
  return true;
}

bool GemSupply::AttachEssence(int x, int y, EN_ESNC esncKind) {
  Object* gem = board.GetGem(x, y);
  // Judged by the kind recorded in the cell, not by the actor's current one.
  if (!gem || ToInt(board.GetGemKind(x, y)) > ToInt(E_ColorType::SPECIAL)) return false;
  return AttachEssence(gem, esncKind);
}

EN_ESNC GemSupply::DetachEssence(int x, int y) {
  Object* gem = board.GetGem(x, y);
  if (!gem) return EN_ESNC::NONE;
  Object* esnc = UT::GetChild(gem, EssenceAction::kObjectName);
  if (!esnc) return EN_ESNC::NONE;
  // The essence must leave its gem before being parked, or it would go on moving with it.
  esnc->SetParent(nullptr);
  esnc->SetPosition(BoardConst::readyPos);
  mEsncs.push_back(esnc);
  // A pooled essence keeps its kind until it is next attached, so it can still be read here.
  const EssenceAction* a = esnc->GetComponent<EssenceAction>();
  return a ? a->esncKind : EN_ESNC::NONE;
}

void GemSupply::FillCell(int x, int y) {
  if (!board.ValidIndex(x, y)) return;
  const E_ColorType left = board.GetGemKind(x - 1, y);
  const E_ColorType below = board.GetGemKind(x, y - 1);
  // With RED at x = 1 and x = 2, RED is excepted for x = 3. Two empty neighbours compare equal as
  // NONE, which excepts nothing.
  const E_ColorType except1 =
      (x >= 2 && left == board.GetGemKind(x - 2, y)) ? left : E_ColorType::NONE;
  const E_ColorType except2 =
      (y >= 2 && below == board.GetGemKind(x, y - 2)) ? below : E_ColorType::NONE;
  // Drops the old record without returning its gem to the pool, so a gem still stored here must be
  // pushed back beforehand.
  board.Cell(x, y) = CellInfo(x, y);
  E_ColorType kind = E_ColorType::NONE;
  Object* gem = PopExGemFilter(true, except1, except2, kind);
  if (!gem) return;
  gem->SetPosition(Board::IdxToPos(x, y, 0));
  board.SetGem(x, y, gem);
}

void GemSupply::FillBoard() {
  // FillCell looks only left and down, and this order has those cells filled first.
  for (int x = 0; x < board.xSize; ++x)
    for (int y = 0; y < board.ySize; ++y) FillCell(x, y);
}

}  // namespace gf
