#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace gf {

class Object;

// Gem kinds. Colours are 1..20; everything above SPECIAL is a special gem
// that never carries an essence.
enum class E_ColorType : int {
  NONE = 0,
  RED = 1,
  ORG = 2,
  YEL = 3,
  GRN = 4,
  BLU = 5,
  VIO = 6,
  ORB07 = 7,
  ORB08 = 8,
  ORB09 = 9,
  ORB10 = 10,
  ORB11 = 11,
  ORB12 = 12,
  ORB13 = 13,
  ORB14 = 14,
  ORB15 = 15,
  ORB16 = 16,
  ORB17 = 17,
  ORB18 = 18,
  ORB19 = 19,
  ORB20 = 20,
  SPECIAL = 100,
  PEARL = 101,
  EXTRA = 102,
  STONE = 999,
  ATTR = 1000,
  FROZEN = 2000,
};

// The enumeration name ("PEARL"), or the number for a value without one.
std::string ColorTypeName(E_ColorType kind);
constexpr int ToInt(E_ColorType k) {
  return static_cast<int>(k);
}

// Cell kinds. Only WALL, PASS and TPARENT change what a cell rule answers.
enum class EN_BLK : int {
  NORMAL = 0,
  RED = 1,
  ORG = 2,
  YEL = 3,
  GRN = 4,
  BLU = 5,
  VIO = 6,
  FORGE = 7,
  EXTRA = 100,
  WALL = 101,
  PASS = 102,
  TPARENT = 103,
};

// Direction bits of a drag, also used as direction masks by the burst
// detector; combine them with | and test them with &.
enum class DC : int {
  HOLD = 0,
  LEFT = 1,
  RIGHT = 2,
  DOWN = 4,
  UP = 8,
  ALL = 15,
  BLOCKED = 16,
};
constexpr DC operator|(DC a, DC b) {
  return static_cast<DC>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr DC operator&(DC a, DC b) {
  return static_cast<DC>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr DC operator~(DC a) {
  return static_cast<DC>(~static_cast<int>(a) & static_cast<int>(DC::ALL));
}
constexpr bool Has(DC mask, DC bit) {
  return (static_cast<int>(mask) & static_cast<int>(bit)) != 0;
}

// Essence kinds, as bits. Only SPLASH_SQR, ONE_MORE and ALL_SAME are ever
// attached to a gem.
enum class EN_ESNC : int {
  NONE = 0,
  LINE_COL = 1,
  LINE_ROW = 2,
  SPLASH_SQR = 4,
  ONE_MORE = 8,
  ALL_SAME = 16,
  EXTRA = 32,
};

// "SPLASH_SQR"; the number for a value without a name.
std::string EsncName(EN_ESNC kind);

// Gem hazards (the gem actor's isHazard).
inline constexpr int kHazardNone = 0;
inline constexpr int kHazardFrozen = 1;
inline constexpr int kHazardBound = 2;

// One cell of the board.
struct CellInfo {
  CellInfo() = default;
  CellInfo(int x_, int y_) : x(x_), y(y_) {}

  int x = 0;
  int y = 0;
  Object* gemObj = nullptr;
  // The gem's kind as of the last SetGem; a "SetKind" alone does not move it.
  E_ColorType gemKind = E_ColorType::NONE;
  int gemFrozenDepth = 0;
  Object* blockObj = nullptr;
  EN_BLK blockKind = EN_BLK::NORMAL;
  int blockPaintDepth = 0;
};

// One slide order of the settle step.
struct MoveInfo {
  MoveInfo() = default;
  explicit MoveInfo(int lvl_) : lvl(lvl_) {}

  int lvl = 0;
  Vec2 pos;
  Vec2 dir;
  Vec2 tgt;
};

// The director's class-wide positions, depths and sizes. GameManager derives
// from this so that GameManager::readyPos and friends read as they should.
struct BoardConst {
  static constexpr int gSize = 150;  // pooled gems
  static constexpr int esncPoolSize = 50;
  static constexpr int minLevel = -5;  // lowest level number accepted at start

  static constexpr int dLEFT = 1;
  static constexpr int dRIGHT = 2;
  static constexpr int dDOWN = 4;
  static constexpr int dUP = 8;
  static constexpr int dALL = 15;

  static constexpr float layerFx = -2.5f;
  static constexpr float layerUI = -3.0f;
  static constexpr float layerPoint = -4.0f;

  static constexpr Vec3 invalidPos{-1, -1, 0};
  static constexpr Vec3 colliderPos{-10, -1, 0};
  // Parking places, left of the board and out of the camera's view.
  static constexpr Vec3 readyPos{-2, -1, 0};
  static constexpr Vec3 readyPosBurst{-3, -1, 0};
  static constexpr Vec3 readyPosPoint{-4, -1, 0};
  static constexpr Vec3 uiCenter{3.5f, 4.5f, layerUI};

  // An essence sits this far in front of its gem.
  static constexpr float esncDepth = -0.5f;
};

}  // namespace gf
