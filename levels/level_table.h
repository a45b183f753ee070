/*
 * Holds the 150 levels as constant rows, together with the small types and builder functions that
 * keep each row on one readable line. LevelRow groups the columns that belong together, and the
 * builders fill those groups in place, so a row is written as Bulbs(6) or S(4) + O(1) instead of
 * bare numbers. A compile-time check proves that the rows are numbered without gaps, which lets
 * FindLevelRow index the array directly. MakeLevelInfo then turns a row into the LevelInfo used at
 * run time. The table is never modified, so a row pointer stays valid for the whole run.
 */
#pragma once

#include <array>

#include "board/board_types.h"
#include "board/level_info.h"

namespace gf {

// One row of the level table. Blank columns keep the LevelInfo defaults.
struct LevelRow {
  // What ends the level, as a kind and an amount that must be read together. Points and Bulbs fill
  // both by position, so the two fields must keep this order.
  struct Goal {
    // 0 is a points goal and 1 a bulb goal, as Points and Bulbs set it; the printed table adds the
    // word "bulbs" only for 1.
    int clearType = 0;
    // The unit follows clearType: Points(10000) stores 10000 points, while Bulbs(4) stores a count
    // of 4.
    int vitalPoint = 1000;
  };
  // One number for each essence kind, copied to chanceSplash, chanceOneMore and chanceAllSame.
  // They are not held to a fixed total: S(1) stores 1, 0, 0 and S(4) + A(1) stores 4, 0, 1. In the
  // table, levels 1 to 10 leave all three at zero and also have a zero chanceEsnc; from level 11
  // on, both the chance and at least one weight are above zero.
  struct Weights {
    int splash = 0, oneMore = 0, allSame = 0;
    // Lets a row mix kinds by adding single-kind weights. S(4) + O(2) + A(1) goes from {4, 0, 0}
    // to {4, 2, 0} to {4, 2, 1}. The order of the terms does not matter, and naming a kind twice
    // adds up, so S(1) + S(4) equals S(5). It has to be constexpr because the rows that use it are
    // constants.
    constexpr Weights operator+(Weights o) const {
      return {splash + o.splash, oneMore + o.oneMore, allSame + o.allSame};
    }
  };
  // An empty pair of braces in a row means chance 0 and type 0, which is a level without hazards.
  // One row holds one chance and one type, so it cannot give frozen and bound hazards separate
  // chances.
  struct Hazard {
    int chance = 0;
    // Type 0 together with a chance above zero is printed as "either". No row uses that
    // combination, since Frozen and Bound both set a type.
    int type = 0;  // 1 frozen, 2 bound
  };
  // The count goes to countBlind and the flag to moveBlind. The flag covers the whole level, so a
  // row cannot ask for some still covers and some moving ones.
  struct Covers {
    int count = 0;
    bool moving = false;
  };

  // The rows of kLevels are plain brace lists, so the order of the fields from here down is the
  // order of the table's columns. Exchanging two int fields, say chanceEsnc and chancePearl, would
  // still compile and quietly swap their values in every row. A new field is easiest to add at the
  // end with a default; anywhere else, all 150 rows need an edit.
  int number = 0;
  // The table runs from 12 moves (levels 2 and 4) to 45 (levels 90, 120 and 150).
  int maxMove = 20;
  Goal goal;
  // MakeLevelInfo does not carry this value, so a loader has to take it from the row. Levels 1 to
  // 5 use 4, and all later ones use 5 or 6.
  int colours = 5;  // what the loader passes to SetLevelGemKind
  int chanceEsnc = 0;
  Weights weights;
  // Each row with a bulb goal has a pearl chance above zero, 24 or 27. The reverse does not hold:
  // level 51 has pearls with a points goal. Neither the types nor the static_assert enforce the
  // pairing, so keep it in mind when changing a goal.
  int chancePearl = 0;
  Hazard hazard;
  // No row combines a shock chance with a hazard, although the types would allow it. The values in
  // use are 9, 12 and 15.
  int chanceShock = 0;
  Covers covers;
  // Set for levels 121 to 150 and for no level before them. It is independent of covers: level 121
  // has smoke without covers, level 131 has both.
  bool smokeArea = false;
  EN_ESNC preset = EN_ESNC::NONE;  // essence placed on cells (1, 3) and (4, 3)
};

namespace level_table {

// Level 1 uses Points(10000), which becomes {0, 10000}: clearType 0 and vitalPoint 10000.
constexpr LevelRow::Goal Points(int n) {
  return {0, n};
}
// Level 21 uses Bulbs(4), which becomes {1, 4}. The number is a count here, so moving a row from
// Points to Bulbs means changing the amount as well as the name.
constexpr LevelRow::Goal Bulbs(int n) {
  return {1, n};
}
// The three single-letter builders each fill one slot of Weights and leave the others at zero,
// ready to be added together. Their letters are the ones the printed table shows. They live in the
// level_table namespace so that such short names do not spill into gf.
constexpr LevelRow::Weights S(int n) {
  return {n, 0, 0};
}
// Fills the second slot, oneMore: O(2) is {0, 2, 0}.
constexpr LevelRow::Weights O(int n) {
  return {0, n, 0};
}
// Fills the third slot, allSame: A(1) is {0, 0, 1}. The position in the braces is all that tells
// the three builders apart, so reordering the fields of Weights would change what each one means.
constexpr LevelRow::Weights A(int n) {
  return {0, 0, n};
}
// Level 41 uses Frozen(21). Within levels 41 to 50 the chance drops by one per level, from 21 to
// 12.
constexpr LevelRow::Hazard Frozen(int chance) {
  return {chance, kHazardFrozen};
}
// The counterpart of Frozen with the other type. Levels 31 to 40 and 71 to 80 run from Bound(21)
// down to Bound(12) in the same way.
constexpr LevelRow::Hazard Bound(int chance) {
  return {chance, kHazardBound};
}
// Covers that stay put: Cover(2) is {2, false}. A row with no covers writes {} instead, which
// gives the same result as Cover(0).
constexpr LevelRow::Covers Cover(int n) {
  return {n, false};
}
// The same count with the moving flag set: level 115 uses Moving(3), which becomes {3, true} and
// is printed as "3 moving".
constexpr LevelRow::Covers Moving(int n) {
  return {n, true};
}
inline constexpr bool yes = true;
inline constexpr bool no = false;
using E = EN_ESNC;

// Blocks of ten: 1-10 plain, 11-20 essences on new gems, 21-30 pearls and
// bulb goals, 31-40 bound and 41-50 frozen hazards, 51-60 pearls, 61-70
// shocks, 71-80 bound hazards with pearls, 81-90 pearls with shocks; from 91
// the early blocks return with smoke covers (91-120) and smoke puffs
// (121-150).
// clang-format off
inline constexpr std::array<LevelRow, 150> kLevels = {{
//   lvl mov  goal          col esnc weights          pearl hazard      shock covers    smoke preset
    {  1, 13, Points(10000),  4,  0, {},                  0, {},          0, {},        no,  E::SPLASH_SQR},
    {  2, 12, Points(10000),  4,  0, {},                  0, {},          0, {},        no,  E::ONE_MORE},
    {  3, 13, Points(12500),  4,  0, {},                  0, {},          0, {},        no,  E::ALL_SAME},
    {  4, 12, Points(12500),  4,  0, {},                  0, {},          0, {},        no,  E::NONE},
    {  5, 15, Points(15000),  4,  0, {},                  0, {},          0, {},        no,  E::NONE},
    {  6, 14, Points(15000),  5,  0, {},                  0, {},          0, {},        no,  E::NONE},
    {  7, 18, Points(17500),  5,  0, {},                  0, {},          0, {},        no,  E::NONE},
    {  8, 14, Points(15000),  5,  0, {},                  0, {},          0, {},        no,  E::NONE},
    {  9, 13, Points(15000),  5,  0, {},                  0, {},          0, {},        no,  E::NONE},
    { 10, 21, Points(25000),  5,  0, {},                  0, {},          0, {},        no,  E::NONE},
    { 11, 18, Points(20000),  5, 27, S(1),                0, {},          0, {},        no,  E::NONE},
    { 12, 17, Points(20000),  5, 27, O(1),                0, {},          0, {},        no,  E::NONE},
    { 13, 17, Points(25000),  5, 20, S(1) + O(1),         0, {},          0, {},        no,  E::NONE},
    { 14, 18, Points(25000),  5, 20, A(1),                0, {},          0, {},        no,  E::NONE},
    { 15, 22, Points(30000),  6, 27, S(1),                0, {},          0, {},        no,  E::SPLASH_SQR},
    { 16, 18, Points(30000),  5, 27, O(1),                0, {},          0, {},        no,  E::NONE},
    { 17, 30, Points(35000),  5, 27, S(1),                0, {},          0, {},        no,  E::NONE},
    { 18, 23, Points(30000),  5, 30, A(1),                0, {},          0, {},        no,  E::NONE},
    { 19, 22, Points(30000),  5, 30, S(4) + O(2),         0, {},          0, {},        no,  E::NONE},
    { 20, 30, Points(50000),  6, 30, S(4) + A(1),         0, {},          0, {},        no,  E::SPLASH_SQR},
    { 21, 20, Bulbs(4),       5, 27, A(1),               27, {},          0, {},        no,  E::NONE},
    { 22, 30, Bulbs(6),       5, 25, S(4) + A(1),        27, {},          0, {},        no,  E::NONE},
    { 23, 24, Bulbs(6),       5, 25, O(1),               24, {},          0, {},        no,  E::NONE},
    { 24, 30, Bulbs(9),       5, 27, S(4) + A(1),        24, {},          0, {},        no,  E::NONE},
    { 25, 32, Points(55000),  6, 27, O(2) + A(1),         0, {},          0, {},        no,  E::SPLASH_SQR},
    { 26, 35, Points(45000),  5, 27, S(4) + O(1),         0, {},          0, {},        no,  E::NONE},
    { 27, 30, Points(50000),  5, 30, S(4) + O(2) + A(1),  0, {},          0, {},        no,  E::NONE},
    { 28, 30, Points(50000),  5, 30, O(1),                0, {},          0, {},        no,  E::NONE},
    { 29, 30, Points(60000),  5, 30, S(4) + A(1),         0, {},          0, {},        no,  E::NONE},
    { 30, 40, Points(100000), 6, 33, S(4) + O(1),         0, {},          0, {},        no,  E::ONE_MORE},
    { 31, 20, Points(20000),  5, 27, S(1),                0, Bound(21),   0, {},        no,  E::NONE},
    { 32, 19, Points(20000),  5, 27, O(1),                0, Bound(20),   0, {},        no,  E::NONE},
    { 33, 22, Bulbs(6),       5, 20, S(1) + O(1),        24, Bound(19),   0, {},        no,  E::NONE},
    { 34, 20, Points(25000),  5, 20, A(1),                0, Bound(18),   0, {},        no,  E::NONE},
    { 35, 24, Points(30000),  6, 27, S(1),                0, Bound(17),   0, {},        no,  E::NONE},
    { 36, 20, Bulbs(6),       5, 27, O(1),               24, Bound(16),   0, {},        no,  E::NONE},
    { 37, 30, Points(35000),  5, 27, S(1) + O(1),         0, Bound(15),   0, {},        no,  E::NONE},
    { 38, 25, Points(30000),  5, 30, A(1),                0, Bound(14),   0, {},        no,  E::NONE},
    { 39, 24, Points(30000),  5, 30, S(4) + O(2),         0, Bound(13),   0, {},        no,  E::NONE},
    { 40, 30, Points(50000),  6, 30, S(4) + A(1),         0, Bound(12),   0, {},        no,  E::ALL_SAME},
    { 41, 33, Points(40000),  5, 25, S(4) + O(1),         0, Frozen(21),  0, {},        no,  E::NONE},
    { 42, 31, Points(45000),  5, 27, O(2) + A(1),         0, Frozen(20),  0, {},        no,  E::NONE},
    { 43, 30, Bulbs(9),       5, 25, O(1),               24, Frozen(19),  0, {},        no,  E::NONE},
    { 44, 30, Points(40000),  5, 27, A(1),                0, Frozen(18),  0, {},        no,  E::NONE},
    { 45, 32, Points(55000),  6, 27, S(1),                0, Frozen(17),  0, {},        no,  E::ALL_SAME},
    { 46, 27, Bulbs(9),       5, 27, A(1),               24, Frozen(16),  0, {},        no,  E::NONE},
    { 47, 30, Points(50000),  5, 30, S(4) + O(1),         0, Frozen(15),  0, {},        no,  E::NONE},
    { 48, 30, Points(50000),  5, 30, O(1) + A(1),         0, Frozen(14),  0, {},        no,  E::NONE},
    { 49, 30, Points(60000),  5, 30, S(4) + A(1),         0, Frozen(13),  0, {},        no,  E::NONE},
    { 50, 40, Points(85000),  6, 33, S(4) + O(1) + A(1),  0, Frozen(12),  0, {},        no,  E::ALL_SAME},
    { 51, 20, Points(20000),  5, 27, S(1),               27, {},          0, {},        no,  E::NONE},
    { 52, 19, Points(20000),  5, 27, O(1),               27, {},          0, {},        no,  E::NONE},
    { 53, 28, Bulbs(10),      5, 25, S(1) + O(1),        24, {},          0, {},        no,  E::NONE},
    { 54, 20, Points(25000),  5, 20, A(1),               27, {},          0, {},        no,  E::NONE},
    { 55, 24, Points(30000),  6, 27, S(1),               30, {},          0, {},        no,  E::NONE},
    { 56, 25, Bulbs(10),      5, 27, O(1),               24, {},          0, {},        no,  E::NONE},
    { 57, 30, Points(35000),  5, 27, S(1) + O(1),        35, {},          0, {},        no,  E::NONE},
    { 58, 25, Points(30000),  5, 30, A(1),               32, {},          0, {},        no,  E::NONE},
    { 59, 24, Points(30000),  5, 30, S(4) + O(1),        31, {},          0, {},        no,  E::NONE},
    { 60, 30, Points(50000),  6, 30, O(1) + A(1),        40, {},          0, {},        no,  E::ALL_SAME},
    { 61, 33, Points(40000),  5, 25, S(4) + A(1),         0, {},          9, {},        no,  E::NONE},
    { 62, 31, Points(45000),  5, 25, S(4) + O(1),         0, {},          9, {},        no,  E::NONE},
    { 63, 35, Bulbs(12),      5, 25, O(1) + A(1),        24, {},          9, {},        no,  E::NONE},
    { 64, 30, Points(40000),  5, 27, S(1),                0, {},          9, {},        no,  E::NONE},
    { 65, 32, Points(55000),  5, 27, O(1),                0, {},          9, {},        no,  E::NONE},
    { 66, 32, Bulbs(12),      5, 27, A(1),               24, {},          9, {},        no,  E::NONE},
    { 67, 30, Points(50000),  5, 30, O(1),                0, {},          9, {},        no,  E::NONE},
    { 68, 30, Points(50000),  5, 30, A(1),                0, {},          9, {},        no,  E::NONE},
    { 69, 30, Points(60000),  5, 30, S(4) + A(1),         0, {},          9, {},        no,  E::NONE},
    { 70, 40, Points(90000),  6, 33, O(1) + A(1),         0, {},          9, {},        no,  E::ALL_SAME},
    { 71, 20, Points(20000),  5, 27, S(1),               27, Bound(21),   0, {},        no,  E::NONE},
    { 72, 19, Points(20000),  5, 27, O(1),               27, Bound(20),   0, {},        no,  E::NONE},
    { 73, 19, Points(25000),  5, 20, S(1) + O(1),        27, Bound(19),   0, {},        no,  E::NONE},
    { 74, 20, Points(25000),  6, 20, A(1),               27, Bound(18),   0, {},        no,  E::NONE},
    { 75, 24, Points(30000),  6, 27, S(1),               30, Bound(17),   0, {},        no,  E::NONE},
    { 76, 20, Points(30000),  5, 27, O(1),               27, Bound(16),   0, {},        no,  E::NONE},
    { 77, 30, Points(35000),  5, 27, S(1) + O(1),        35, Bound(15),   0, {},        no,  E::NONE},
    { 78, 25, Points(30000),  5, 30, A(1),               32, Bound(14),   0, {},        no,  E::NONE},
    { 79, 24, Points(30000),  6, 30, S(4) + O(1),        31, Bound(13),   0, {},        no,  E::NONE},
    { 80, 30, Points(50000),  6, 30, O(1) + A(1),        40, Bound(12),   0, {},        no,  E::SPLASH_SQR},
    { 81, 33, Points(40000),  5, 25, S(4) + A(1),        27, {},          0, {},        no,  E::NONE},
    { 82, 31, Points(45000),  5, 25, S(4) + O(1),        27, {},          0, {},        no,  E::NONE},
    { 83, 42, Bulbs(15),      5, 25, O(1) + A(1),        24, {},          9, {},        no,  E::NONE},
    { 84, 30, Points(40000),  6, 20, A(1),               27, {},          0, {},        no,  E::ONE_MORE},
    { 85, 32, Points(55000),  6, 27, S(1),               30, {},          0, {},        no,  E::ONE_MORE},
    { 86, 38, Bulbs(15),      5, 27, A(1),               24, {},          9, {},        no,  E::NONE},
    { 87, 30, Points(50000),  5, 27, S(1) + O(1),        35, {},          9, {},        no,  E::NONE},
    { 88, 30, Points(50000),  5, 30, A(1),               32, {},          9, {},        no,  E::NONE},
    { 89, 30, Points(60000),  6, 30, S(4) + O(1),        31, {},          9, {},        no,  E::ALL_SAME},
    { 90, 45, Points(80000),  6, 30, O(1) + A(1),        40, {},          9, {},        no,  E::ONE_MORE},
    { 91, 20, Bulbs(4),       5, 27, A(1),               27, {},          0, Cover(1),  no,  E::NONE},
    { 92, 30, Bulbs(6),       5, 25, S(4) + A(1),        27, {},          0, Cover(1),  no,  E::NONE},
    { 93, 24, Bulbs(6),       5, 25, O(1),               24, {},          0, Cover(2),  no,  E::NONE},
    { 94, 30, Bulbs(9),       5, 27, S(4) + A(1),        24, {},          0, Cover(2),  no,  E::NONE},
    { 95, 32, Points(55000),  6, 27, O(2) + A(1),         0, {},          0, Cover(2),  no,  E::SPLASH_SQR},
    { 96, 35, Points(45000),  5, 27, S(4) + O(1),         0, {},          0, Moving(1), no,  E::NONE},
    { 97, 30, Points(50000),  5, 30, S(4) + O(2) + A(1),  0, {},          0, Moving(1), no,  E::NONE},
    { 98, 30, Points(50000),  5, 30, O(1),                0, {},          0, Moving(2), no,  E::NONE},
    { 99, 30, Points(60000),  5, 30, S(4) + A(1),         0, {},          0, Cover(3),  no,  E::NONE},
    {100, 40, Points(100000), 5, 33, S(4) + O(1),         0, {},          0, Cover(4),  no,  E::ONE_MORE},
    {101, 20, Points(20000),  5, 27, S(1),                0, Bound(21),   0, Cover(1),  no,  E::NONE},
    {102, 19, Points(20000),  5, 27, O(1),                0, Bound(20),   0, Cover(2),  no,  E::NONE},
    {103, 22, Bulbs(6),       5, 20, S(1) + O(1),        24, Bound(19),   0, Cover(2),  no,  E::NONE},
    {104, 20, Points(25000),  5, 20, A(1),                0, Bound(18),   0, Cover(2),  no,  E::NONE},
    {105, 24, Points(30000),  6, 27, S(1),                0, Bound(17),   0, Cover(3),  no,  E::NONE},
    {106, 33, Points(40000),  5, 25, S(4) + O(1),         0, Frozen(21),  0, Moving(1), no,  E::NONE},
    {107, 31, Points(45000),  5, 27, O(2) + A(1),         0, Frozen(20),  0, Moving(2), no,  E::NONE},
    {108, 30, Bulbs(9),       5, 25, O(1),               24, Frozen(19),  0, Moving(2), no,  E::NONE},
    {109, 30, Points(40000),  5, 27, A(1),                0, Frozen(18),  0, Cover(3),  no,  E::NONE},
    {110, 32, Points(55000),  5, 27, S(1),                0, Frozen(17),  0, Cover(4),  no,  E::ALL_SAME},
    {111, 33, Points(40000),  5, 25, S(4) + A(1),         0, {},         15, Cover(2),  no,  E::NONE},
    {112, 31, Points(45000),  5, 25, S(4) + O(1),         0, {},         15, Cover(2),  no,  E::NONE},
    {113, 35, Bulbs(12),      5, 25, O(1) + A(1),        24, {},         15, Cover(2),  no,  E::NONE},
    {114, 30, Points(40000),  5, 27, S(1),                0, {},         15, Cover(2),  no,  E::NONE},
    {115, 32, Points(55000),  5, 27, O(1),                0, {},         15, Moving(3), no,  E::NONE},
    {116, 33, Points(40000),  5, 25, S(4) + A(1),        27, {},          0, Moving(2), no,  E::NONE},
    {117, 31, Points(45000),  5, 25, S(4) + O(1),        27, {},          0, Moving(2), no,  E::NONE},
    {118, 42, Bulbs(15),      5, 25, O(1) + A(1),        24, {},         12, Cover(4),  no,  E::NONE},
    {119, 30, Points(40000),  6, 20, A(1),               27, {},          0, Cover(5),  no,  E::ONE_MORE},
    {120, 45, Points(90000),  6, 30, O(1) + A(1),        40, {},         12, Cover(4),  no,  E::ONE_MORE},
    {121, 20, Bulbs(4),       5, 27, A(1),               27, {},          0, {},        yes, E::NONE},
    {122, 30, Bulbs(6),       5, 25, S(4) + A(1),        27, {},          0, {},        yes, E::NONE},
    {123, 24, Bulbs(6),       5, 25, O(1),               24, {},          0, {},        yes, E::NONE},
    {124, 30, Bulbs(9),       5, 27, S(4) + A(1),        24, {},          0, {},        yes, E::NONE},
    {125, 32, Points(55000),  6, 27, O(2) + A(1),         0, {},          0, {},        yes, E::SPLASH_SQR},
    {126, 35, Points(45000),  5, 27, S(4) + O(1),         0, {},          0, {},        yes, E::NONE},
    {127, 30, Points(50000),  5, 30, S(4) + O(2) + A(1),  0, {},          0, {},        yes, E::NONE},
    {128, 30, Points(50000),  5, 30, O(1),                0, {},          0, {},        yes, E::NONE},
    {129, 30, Points(60000),  5, 30, S(4) + A(1),         0, {},          0, {},        yes, E::NONE},
    {130, 40, Points(100000), 5, 33, S(4) + O(1),         0, {},          0, {},        yes, E::ONE_MORE},
    {131, 20, Points(20000),  5, 27, S(1),                0, Bound(21),   0, Cover(1),  yes, E::NONE},
    {132, 19, Points(20000),  5, 27, O(1),                0, Bound(20),   0, Cover(1),  yes, E::NONE},
    {133, 22, Bulbs(6),       5, 20, S(1) + O(1),        24, Bound(19),   0, Moving(1), yes, E::NONE},
    {134, 20, Points(25000),  5, 20, A(1),                0, Bound(18),   0, Cover(2),  yes, E::NONE},
    {135, 24, Points(30000),  6, 27, S(1),                0, Bound(17),   0, Cover(2),  yes, E::NONE},
    {136, 33, Points(40000),  5, 25, S(4) + O(1),         0, Frozen(21),  0, Moving(2), yes, E::NONE},
    {137, 31, Points(45000),  5, 27, O(2) + A(1),         0, Frozen(20),  0, Cover(3),  yes, E::NONE},
    {138, 30, Bulbs(9),       5, 25, O(1),               24, Frozen(19),  0, Cover(3),  yes, E::NONE},
    {139, 30, Points(40000),  5, 27, A(1),                0, Frozen(18),  0, Cover(4),  yes, E::NONE},
    {140, 32, Points(55000),  5, 27, S(1),                0, Frozen(17),  0, Cover(4),  yes, E::ALL_SAME},
    {141, 33, Points(40000),  5, 25, S(4) + A(1),         0, {},         15, {},        yes, E::NONE},
    {142, 31, Points(45000),  5, 25, S(4) + O(1),         0, {},         15, {},        yes, E::NONE},
    {143, 35, Bulbs(12),      5, 25, O(1) + A(1),        24, {},         15, {},        yes, E::NONE},
    {144, 30, Points(40000),  5, 27, S(1),                0, {},         15, {},        yes, E::NONE},
    {145, 32, Points(55000),  5, 27, O(1),                0, {},         15, {},        yes, E::NONE},
    {146, 33, Points(40000),  5, 25, S(4) + A(1),        27, {},          0, Moving(2), yes, E::NONE},
    {147, 31, Points(45000),  5, 25, S(4) + O(1),        27, {},          0, Cover(3),  yes, E::NONE},
    {148, 42, Bulbs(15),      5, 25, O(1) + A(1),        24, {},         12, Cover(3),  yes, E::NONE},
    {149, 30, Points(40000),  6, 20, A(1),               27, {},          0, Cover(4),  yes, E::ONE_MORE},
    {150, 45, Points(90000),  6, 30, O(1) + A(1),        40, {},         12, Cover(4),  yes, E::ONE_MORE},
}};
// clang-format on

constexpr bool NumberedInOrder() {
  // Compares each number with its index plus one: index 0 must hold level 1 and index 149 level
  // 150. The cast keeps the comparison between signed ints, as number is an int and the index is
  // unsigned.
  for (size_t i = 0; i < kLevels.size(); ++i)
    if (kLevels[i].number != static_cast<int>(i) + 1) return false;
  return true;
}
// Stops the build when a row is missing, repeated or out of place, because FindLevelRow trusts the
// position and does not compare numbers. A deleted row is caught too: the array keeps its size of
// 150, so the last element is filled with defaults and its number 0 does not match 150. A surplus
// row already fails as one initializer too many.
static_assert(NumberedInOrder(), "row n of the level table must be level n");

}  // namespace level_table

// Converted to int once here, so that range checks against a level number do not mix signed and
// unsigned values.
inline constexpr int kLevelCount = static_cast<int>(level_table::kLevels.size());

// The row of level n (1 .. kLevelCount), nullptr for any other number.
constexpr const LevelRow* FindLevelRow(int n) {
  // The range test has to come before the subtraction, because the index is unsigned and
  // operator[] does no checking: n = 0 would turn into a huge index. Level 1 maps to index 0 and
  // level 150 to index 149, while 0, 151 and the tutorial's -1 give nullptr, so callers must test
  // the result. The pointer refers into the table itself and must not be freed.
  return n >= 1 && n <= kLevelCount ? &level_table::kLevels[static_cast<size_t>(n - 1)] : nullptr;
}

// The parameters the loader of the row's level sets.
LevelInfo MakeLevelInfo(const LevelRow& row);

}  // namespace gf
