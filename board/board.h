#pragma once

#include <vector>

#include "board/board_types.h"
#include "board/gem_actor_base.h"
#include "board/ut.h"
#include "platform/math.h"

namespace gf {

class Object;

// The 6 x 7 grid and its cell rules. Cell (x, y): x the column from the
// left, y the row from the bottom; its world position is (x + 1, y + 1).
//
// Every operation taking (x, y) also takes an index vector, whose components
// are truncated toward zero (ValidIndex alone compares the floats). World
// positions (touch points) are rounded, halves to even, and then lowered by 1.
//
// Outside the board lookups give none or NONE, SetGem does nothing, IsWall
// answers true and every other rule false.
class Board {
 public:
  Board();

  static constexpr int xSize = 6;
  static constexpr int ySize = 7;
  int xMax = 5;
  int yMax = 6;
  // Pooled burst effects and point labels: cells x 2, or x 4 in infinite play.
  int eSize = 84;
  int eMax = 83;

  // Column-major: cell (x, y) is cells[x * ySize + y]. Use Cell() or GetCell().
  std::vector<CellInfo> cells;
  std::vector<int> arrEmptyBtm;    // lowest empty row per column, -1 for none
  std::vector<int> arrEmptyCount;  // empty cells per column
  bool pickLeft = true;            // which side a slide tries first
  std::vector<MoveInfo> movs;      // slide-order pool, xSize x 2 records

  // Extents and effect-pool size, when the game screen's objects are made.
  void Setup(bool infiniteMode);
  // Fresh per-level arrays: zeroed column markers, slide orders with lvl -1,
  // and blank cells. Called by the constructor and at each level start.
  void NewBoard();
  // Resets the column markers; the slide side follows the whole seconds since
  // the program started (even: left first).
  void PrepareDrop(double secondsSinceStart);

  // The cell record, or nullptr outside the board.
  CellInfo* GetCell(int x, int y);
  const CellInfo* GetCell(int x, int y) const;
  // Unchecked: callers pass a valid index.
  CellInfo& Cell(int x, int y) { return cells[static_cast<size_t>(x * ySize + y)]; }
  const CellInfo& Cell(int x, int y) const { return cells[static_cast<size_t>(x * ySize + y)]; }

  // Index and position.
  static Vec2 PosToIdx(Vec3 pos);
  static Vec3 IdxToPos(int x, int y, float z) { return {float(x + 1), float(y + 1), z}; }
  static Vec3 IdxToPos(Vec2 idx);
  bool ValidIndex(int x, int y) const { return x >= 0 && x <= xMax && y >= 0 && y <= yMax; }
  bool ValidIndex(Vec2 idx) const;
  bool ValidIndexByPos(Vec3 pos) const;

  // Gem lookup and storage.
  Object* GetGem(int x, int y) const;
  Object* GetGem(Vec2 idx) const;
  E_ColorType GetGemKind(int x, int y) const;
  E_ColorType GetGemKind(Vec2 idx) const;
  Object* GetGemByPos(Vec3 pos) const;
  E_ColorType GetGemKindByPos(Vec3 pos) const;
  // Stores gemObj (or none) in the cell and copies the actor's kind now. It
  // neither moves the gem nor clears the cell the gem came from.
  void SetGem(int x, int y, Object* gemObj);
  void SetGem(Vec2 idx, Object* gemObj);
  static GemActorBase* GetGemAction(const Object* gemObj);
  // The actor of the cell's gem; none when the cell is empty or outside.
  GemActorBase* GetMainGemAction(int x, int y) const;
  GemActorBase* GetMainGemAction(Vec2 idx) const;
  // 0 for none or for an object without an actor.
  static int GemHazardType(const Object* gemObj);
  // White for an empty cell (pearls and stones have no colour of their own;
  // the actor decides theirs).
  Color GetGemColor(int x, int y) const;
  Color GetGemColor(Vec2 idx) const;

  // Cell rules.
  bool IsEmpty(int x, int y) const;
  bool IsEmpty(Vec2 idx) const;
  bool IsNotEmpty(int x, int y) const;
  bool IsNotEmpty(Vec2 idx) const;
  bool IsWall(int x, int y) const;
  bool IsWall(Vec2 idx) const;
  bool IsPassing(int x, int y) const;
  bool IsPassing(Vec2 idx) const;
  bool IsPossiblePassing(int x, int y) const;
  bool IsPossiblePassing(Vec2 idx) const;
  bool IsPossibleTarget(int x, int y) const;
  bool IsPossibleTarget(Vec2 idx) const;
  bool AbleToMove(int x, int y) const;
  bool AbleToMove(Vec2 idx) const;
  bool AbleToFollow(int x, int y) const;
  bool AbleToFollow(Vec2 idx) const;
  bool AbleToDrag(int x, int y) const;
  bool AbleToDrag(Vec2 idx) const;
  bool AbleToSlide(Vec2 pos, Vec2 dir) const;
  // A gem is present. The burst role never changes the answer, so any role
  // value may be passed; outside the board the answer is false.
  bool AbleToBurst(int x, int y) const { return GetGem(x, y) != nullptr; }
  bool AbleToBurst(Vec2 idx) const { return GetGem(idx) != nullptr; }
  template <class Role>
  bool AbleToBurst(int x, int y, Role) const {
    return AbleToBurst(x, y);
  }
  template <class Role>
  bool AbleToBurst(Vec2 idx, Role) const {
    return AbleToBurst(idx);
  }

  // Truncation toward zero of an index vector component. Values far outside
  // any board (and NaN) come back as -1, which every rule treats as outside.
  static int TruncIdx(float v);
  // Nearest integer, halves to the even one.
  static int RoundHalfEven(float v);
};

}  // namespace gf
