/*
 * Holds the grid of cells and answers questions about it: which gem a cell has, and whether it
 * counts as empty, wall, passable, movable or draggable. Lookups by world position or vector are
 * turned into integer indices and end in GetCell, whose null for an off-board index becomes each
 * query's default answer. SetGem records a gem together with a copy of its kind, and several rules
 * read that copy instead of asking the gem's actor. Setup derives limits from the board size,
 * while NewBoard rebuilds the cells, so a changed size needs both.
 */
#include "board/board.h"

#include <cmath>

#include "platform/object.h"

namespace gf {

Board::Board() {
  NewBoard();
}

// Leaves the cells alone. A 6 by 7 board gets eSize 84, or 168 in infinite mode, with eMax one
// less as the last index.
void Board::Setup(bool infiniteMode) {
  xMax = xSize - 1;
  yMax = ySize - 1;
  eSize = xSize * ySize * (infiniteMode ? 4 : 2);
  eMax = eSize - 1;
}

void Board::NewBoard() {
  arrEmptyBtm.assign(xSize, 0);
  arrEmptyCount.assign(xSize, 0);
  movs.assign(static_cast<size_t>(xSize * 2), MoveInfo(-1));
  // Pointers handed out earlier by GetCell are invalid from here on.
  cells.clear();
  cells.reserve(static_cast<size_t>(xSize * ySize));
  // Filled column by column, so cell (x, y) lands at x * ySize + y; with ySize 7, (2, 3) is
  // element 17. Cell lookups depend on this order.
  for (int x = 0; x < xSize; ++x)
    for (int y = 0; y < ySize; ++y) cells.emplace_back(x, y);
}

void Board::PrepareDrop(double secondsSinceStart) {
  arrEmptyBtm.assign(xSize, -1);
  arrEmptyCount.assign(xSize, 0);
  const auto whole = static_cast<long long>(std::floor(secondsSinceStart));
  // The side flips with each whole second: 12.9 gives true, 13.0 gives false.
  pickLeft = whole % 2 == 0;
}

CellInfo* Board::GetCell(int x, int y) {
  return ValidIndex(x, y) ? &Cell(x, y) : nullptr;
}

const CellInfo* Board::GetCell(int x, int y) const {
  return ValidIndex(x, y) ? &Cell(x, y) : nullptr;
}

int Board::TruncIdx(float v) {
  // Written as a negated test so that NaN fails it too; casting NaN or a huge float to int is
  // undefined. The -1 is off the board.
  if (!(std::fabs(v) < 1e6f)) return -1;
  return static_cast<int>(v);
}

int Board::RoundHalfEven(float v) {
  if (!(std::fabs(v) < 1e6f)) return -1000000;
  const float lower = std::floor(v);
  const float diff = v - lower;
  auto n = static_cast<int>(lower);
  if (diff > 0.5f) return n + 1;
  if (diff < 0.5f) return n;
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
  return n % 2 == 0 ? n : n + 1;
}

// Positions count from 1 and indices from 0, so (3.4, 1) becomes (2, 0).
Vec2 Board::PosToIdx(Vec3 pos) {
  return {float(RoundHalfEven(pos.x) - 1), float(RoundHalfEven(pos.y) - 1)};
}

Vec3 Board::IdxToPos(Vec2 idx) {
  return IdxToPos(TruncIdx(idx.x), TruncIdx(idx.y), 0);
}

// Compares without truncating: with xMax 5, 5.5 is refused here, though the vector lookups would
// truncate it to column 5.
bool Board::ValidIndex(Vec2 idx) const {
  return idx.x >= 0 && idx.x <= float(xMax) && idx.y >= 0 && idx.y <= float(yMax);
}

bool Board::ValidIndexByPos(Vec3 pos) const {
  const int x = RoundHalfEven(pos.x), y = RoundHalfEven(pos.y);
  return x >= 1 && x <= xSize && y >= 1 && y <= ySize;
}

Object* Board::GetGem(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c ? c->gemObj : nullptr;
}

E_ColorType Board::GetGemKind(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c ? c->gemKind : E_ColorType::NONE;
}

Object* Board::GetGemByPos(Vec3 pos) const {
  return GetGem(PosToIdx(pos));
}

E_ColorType Board::GetGemKindByPos(Vec3 pos) const {
  return GetGemKind(PosToIdx(pos));
}

void Board::SetGem(int x, int y, Object* gemObj) {
  CellInfo* c = GetCell(x, y);
  if (!c) return;
  c->gemObj = gemObj;
  if (!gemObj) {
    c->gemKind = E_ColorType::NONE;
    return;
  }
  const GemActorBase* actor = GetGemAction(gemObj);
  // A copy taken now; if the actor's kind changes later, the cell keeps the old one until it is
  // set again.
  c->gemKind = actor ? actor->gemKind : E_ColorType::NONE;
}

GemActorBase* Board::GetGemAction(const Object* gemObj) {
  return gemObj ? gemObj->GetComponent<GemActorBase>() : nullptr;
}

GemActorBase* Board::GetMainGemAction(int x, int y) const {
  return GetGemAction(GetGem(x, y));
}

int Board::GemHazardType(const Object* gemObj) {
  const GemActorBase* actor = GetGemAction(gemObj);
  return actor ? actor->isHazard : kHazardNone;
}

Color Board::GetGemColor(int x, int y) const {
  const GemActorBase* actor = GetMainGemAction(x, y);
  return actor ? actor->GetGemColor() : UT::clWhite;
}

bool Board::IsEmpty(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c && !c->gemObj && c->blockKind != EN_BLK::WALL && c->blockKind != EN_BLK::PASS;
}

bool Board::IsNotEmpty(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c && c->gemObj;
}

// Off the board counts as wall, unlike the other cell tests, which answer false there.
bool Board::IsWall(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return !c || c->blockKind == EN_BLK::WALL;
}

bool Board::IsPassing(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c && c->blockKind == EN_BLK::PASS;
}

bool Board::IsPossiblePassing(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c && c->blockKind == EN_BLK::WALL && !c->gemObj;
}

bool Board::IsPossibleTarget(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  if (!c) return false;
  if (c->gemObj && GemHazardType(c->gemObj) == kHazardBound) return false;
  return c->blockKind != EN_BLK::WALL && c->blockKind != EN_BLK::PASS;
}

bool Board::AbleToMove(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c && c->gemObj && c->gemKind != E_ColorType::STONE;
}

// Differs from AbleToMove only for a cell without a gem, which passes if it is a PASS block.
bool Board::AbleToFollow(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  if (!c) return false;
  if (c->gemObj) return c->gemKind != E_ColorType::STONE;
  return c->blockKind == EN_BLK::PASS;
}

bool Board::AbleToDrag(int x, int y) const {
  const CellInfo* c = GetCell(x, y);
  return c && c->gemObj && GemHazardType(c->gemObj) <= 0 && c->blockKind != EN_BLK::TPARENT &&
         c->gemFrozenDepth <= 0;
}

bool Board::AbleToSlide(Vec2 pos, Vec2 dir) const {
  return AbleToMove(pos) && IsEmpty(pos + dir);
}

// The vector forms: truncate, then the same rule.
#define GF_BOARD_VEC_FORM(Ret, Name)               \
  Ret Board::Name(Vec2 idx) const {                \
    return Name(TruncIdx(idx.x), TruncIdx(idx.y)); \
  }
GF_BOARD_VEC_FORM(Object*, GetGem)
GF_BOARD_VEC_FORM(E_ColorType, GetGemKind)
GF_BOARD_VEC_FORM(GemActorBase*, GetMainGemAction)
GF_BOARD_VEC_FORM(Color, GetGemColor)
GF_BOARD_VEC_FORM(bool, IsEmpty)
GF_BOARD_VEC_FORM(bool, IsNotEmpty)
GF_BOARD_VEC_FORM(bool, IsWall)
GF_BOARD_VEC_FORM(bool, IsPassing)
GF_BOARD_VEC_FORM(bool, IsPossiblePassing)
GF_BOARD_VEC_FORM(bool, IsPossibleTarget)
GF_BOARD_VEC_FORM(bool, AbleToMove)
GF_BOARD_VEC_FORM(bool, AbleToFollow)
GF_BOARD_VEC_FORM(bool, AbleToDrag)
#undef GF_BOARD_VEC_FORM

void Board::SetGem(Vec2 idx, Object* gemObj) {
  // Written out by hand because the macro makes only const forms with a single argument.
  SetGem(TruncIdx(idx.x), TruncIdx(idx.y), gemObj);
}

}  // namespace gf
