/*
 * Gives the board code one shared set of directions, turns and colours, together with a child
 * lookup that tolerates a null parent. Directions are steps in cells with y growing upwards, and a
 * drag direction becomes such a step before it is turned left or right. Everything is static and,
 * apart from the lookup, constexpr, so there is no state to set up and no order of calls to keep.
 */
#pragma once

#include <string_view>

#include "board/board_types.h"
#include "platform/math.h"

namespace gf {

class Object;

// Small helpers shared by every layer that draws or walks the board.
class UT {
 public:
  static constexpr Vec2 vLeft{-1, 0};
  static constexpr Vec2 vRight{1, 0};
  static constexpr Vec2 vDown{0, -1};
  static constexpr Vec2 vUp{0, 1};
  // Diagonals step one cell on both axes, so their length is about 1.41, not 1; a distance taken
  // from them must allow for that.
  static constexpr Vec2 vLDown{-1, -1};
  static constexpr Vec2 vLUp{-1, 1};
  static constexpr Vec2 vRDown{1, -1};
  static constexpr Vec2 vRUp{1, 1};

  // One cell's step in a drag direction; none for HOLD and the masks.
  static constexpr Vec2 StepOf(DC dir) {
    switch (dir) {
      case DC::LEFT:
        return vLeft;
      case DC::RIGHT:
        return vRight;
      case DC::DOWN:
        return vDown;
      case DC::UP:
        return vUp;
      default:
        // The zero vector: adding it to a cell leaves the cell where it was.
        return {};
    }
  }

  // A quarter turn counter-clockwise (left of right is up).
  static constexpr Vec2 GetLeft(Vec2 v) { return {-v.y, v.x}; }
  // A quarter turn clockwise (right of right is down).
  static constexpr Vec2 GetRight(Vec2 v) { return {v.y, -v.x}; }

  // First direct child named pName; grandchildren are not searched.
  static Object* GetChild(const Object* go, std::string_view pName);

  // Channels run from 0 to 1 and the fourth is opacity; values written as n / 255.0f are byte
  // channels scaled to that range.
  static constexpr Color clWhite{1, 1, 1, 1};
  static constexpr Color clRed{1, 0, 0, 1};
  static constexpr Color clPink{1, 0.41f, 0.7f, 1};
  static constexpr Color clOrange{1, 0.5f, 0, 1};
  static constexpr Color clYellow{1, 235 / 255.0f, 4 / 255.0f, 1};
  static constexpr Color clGreen{0, 1, 0, 1};
  static constexpr Color clBlue{0, 0, 1, 1};
  static constexpr Color clViolet{1, 0, 1, 1};
  static constexpr Color clGray{0.5f, 0.5f, 0.5f, 1};
  static constexpr Color clDarkGray{0.3f, 0.3f, 0.3f, 1};
  static constexpr Color clLgtBlue{0.19921875f, 0.5679687f, 0.97265625f, 1};
  static constexpr Color clLgtOrange{0.9f, 0.2f, 0, 1};
  static constexpr Color clDarkRed{0.5f, 0.2f, 0.2f, 1};
  static constexpr Color clDeepGreen{0.4f, 0.7f, 0.35f, 1};
  // Also the fallback of PointAction::KindColor, for kinds that have no orb colour.
  static constexpr Color clGold{0.9671875f, 0.834375f, 0, 1};
  static constexpr Color clAmethyst{0.8f, 0.23046875f, 0.71875f, 1};
  static constexpr Color clShadow{0.1f, 0.1f, 0.2f, 1};
  static constexpr Color clBgStep1{205 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
  static constexpr Color clBgStep2{0, 0.5f, 0.4f, 1};
  // An alias, like the two below and clSuccess: changing clYellow changes this step as well.
  static constexpr Color clBgStep3 = clYellow;
  static constexpr Color clBgStep4 = clDarkRed;
  static constexpr Color clBgStep5 = clDarkGray;
  static constexpr Color clSuccess = clAmethyst;
  static constexpr Color clFail{1, 0.06015625f, 0, 1};
  static constexpr Color clBar{72 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1};
  // PointAction::KindColor maps the gem kinds RED, ORG, YEL, GRN, BLU and VIO to the six orb
  // colours in this order. They carry 0.8 opacity, which ReadableColor replaces with 1 for the
  // floating numbers.
  static constexpr Color clOrb1{217 / 255.0f, 61 / 255.0f, 61 / 255.0f, 0.8f};
  static constexpr Color clOrb2{49 / 255.0f, 102 / 255.0f, 152 / 255.0f, 0.8f};
  static constexpr Color clOrb3{219 / 255.0f, 193 / 255.0f, 41 / 255.0f, 0.8f};
  static constexpr Color clOrb4{38 / 255.0f, 76 / 255.0f, 99 / 255.0f, 0.8f};
  static constexpr Color clOrb5{0, 153 / 255.0f, 131 / 255.0f, 0.8f};
  static constexpr Color clOrb6{137 / 255.0f, 83 / 255.0f, 115 / 255.0f, 0.8f};
};

}  // namespace gf
