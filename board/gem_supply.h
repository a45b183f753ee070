#pragma once

#include <array>
#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "board/board.h"
#include "board/board_types.h"
#include "board/level_info.h"
#include "platform/math.h"
#include "platform/message.h"

namespace gf {

class Object;

inline const Message<void> kSettleReady{"SettleReady"};

// Where new gems come from and what they become: the level's colours, the
// gem and essence pools (first in, first out), pearls, hazards and essences.
// Every random draw goes to gf::Rng() in the order the rules give, so that a
// seed replays a level.
//
// The pools hold objects the director makes when the game screen opens; the
// supply never creates or destroys one.
class GemSupply {
 public:
  // infiniteMode is fixed for one visit of the game screen.
  explicit GemSupply(Board& board, bool infiniteMode = false);

  Board& board;
  const bool infiniteMode;

  LevelInfo lvlInfo;
  int levelGemKind = 5;  // colours in play: entries 0 .. levelGemKind-1 of arrGemIdx
  std::array<E_ColorType, 20> arrGemIdx{};
  int levelEssenceKind = 0;  // length of arrEsncIdx; 0: new gems get no essences
  std::vector<EN_ESNC> arrEsncIdx;
  int levelEsncChance = 9;  // a new falling gem carries an essence 1 in this

  std::deque<Object*> mExtraGems;          // taken from the front, returned to the back
  std::unordered_set<Object*> mExGemHash;  // returned and not yet taken again
  std::deque<Object*> mEsncs;

  // The last two falling gems' kinds, and whether the previous draw gave a
  // pearl, a hazard or an essence: none of those come twice in a row.
  E_ColorType preKind1 = E_ColorType::NONE;
  E_ColorType preKind2 = E_ColorType::NONE;
  bool prePearl = false;
  bool preHazard = false;
  bool preEssence = false;

  // Failed tries at this level since it was last cleared (stored progress).
  int tryCount = 0;

  // The colour table, built once per level before the level is loaded:
  // 1..20, the first six (seven in infinite play and above level 90) shuffled.
  void BuildColorTable(int lvlNo);

  void SetLevelInfo(const LevelInfo& info) { lvlInfo = info; }
  // 4 in infinite play whatever is passed.
  void SetLevelGemKind(int gemKind);
  E_ColorType GenKind();
  // The colour after kind in the level's list, cyclically; the first colour
  // for a kind not in the list.
  E_ColorType NextGemKind(E_ColorType kind) const;
  EN_ESNC GenEssenceKind();

  // A pooled gem dressed as kind (NONE: a random colour of the level); none
  // when the pool is empty. Hazard and essence stay as they are.
  Object* PopExGem(E_ColorType kind);
  // A pooled gem with a generated kind (or a pearl) and perhaps a hazard;
  // retKind gets the kind. awaken: the board is being filled at level start.
  Object* PopExGemFilter(bool awaken, E_ColorType except1, E_ColorType except2,
                         E_ColorType& retKind);
  // Gives cell (x, y) a gem of kind, re-dressing the one already there.
  void MakeGemObject(int x, int y, E_ColorType kind);
  // A new falling gem at spawn cell (x, y) above the board, already stored in
  // its target cell (x, tgtY).
  Object* MakeDroppinglGem(int x, int y, int tgtY);
  // Back to the pool, parked and told to settle; a gem already in the pool is
  // refused with a logged error.
  void PushExGem(Object* gemObj);

  Object* PopEsnc();
  void PushEsnc(Object* esnc);
  bool AttachEssence(Object* gemObj, EN_ESNC esncKind);
  // Refuses an empty cell and kinds above SPECIAL without taking an essence.
  bool AttachEssence(int x, int y, EN_ESNC esncKind);
  EN_ESNC DetachEssence(int x, int y);

  // The essence table and chance from lvlInfo and tryCount. Returns the
  // background tint of a scenario level, nothing in infinite play.
  std::optional<Color> UpdateChanceInfo();
  // The tint of a scenario level: shocks, then frozen, then bound, else white.
  static Color BackgroundTint(const LevelInfo& info);

  // One cell of the level-start fill: a fresh record and a gem that
  // completes no run of three to the left or below. Cells are filled column by
  // column from x = 0, each from y = 0 up.
  void FillCell(int x, int y);
  // The whole fill at once (the director spreads it over frames instead).
  void FillBoard();

 private:
  Object* TakeFront();
};

}  // namespace gf
