#include "board/board.h"

#include <gtest/gtest.h>

#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;

TEST(BoardIndex, WorldPositionsRoundHalvesToEvenAndIndexVectorsTruncate) {
  struct Case {
    Vec3 pos;
    Vec2 idx;
  };
  const Case cases[] = {
      {{1.5f, 2.5f, 0}, {1, 1}},   // 2 and 2, the even neighbours
      {{3.49f, 0.6f, 0}, {2, 0}},  //
      {{2.5f, 3.5f, 0}, {1, 3}},   // 2 (even) and 4 (even)
      {{0.5f, 7.5f, 0}, {-1, 7}},  // 0 and 8: both outside
      {{2.9f, 3.9f, 0}, {2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(Board::PosToIdx(c.pos), c.idx) << c.pos.x << "," << c.pos.y;

  BoardWorld w;
  w.Draw(R"(
    ......
    ......
    ......
    ..7...
    ......
    .5....
    ......)");
  // (1.6, 0.4) as an index vector is cell (1, 0); as a world position it rounds
  // to (2, 0) and lies below the board.
  EXPECT_EQ(w.board.GetGemKind(Vec2(1.6f, 0.4f)), E_ColorType::NONE);
  EXPECT_EQ(w.board.GetGemKind(Vec2(1.6f, 1.9f)), E_ColorType::BLU);
  EXPECT_EQ(w.board.GetGemKindByPos({2.4f, 2.4f, 0}), E_ColorType::BLU);
  EXPECT_EQ(w.board.GetGemKindByPos({1.6f, 0.4f, 0}), E_ColorType::NONE);
  EXPECT_EQ(w.board.GetGemKind(Vec2(2.9f, 3.9f)), E_ColorType::ORB07);
  EXPECT_EQ(w.board.GetGemKindByPos({3.4f, 4.4f, 0}), E_ColorType::ORB07);
  EXPECT_EQ(Board::IdxToPos(Vec2(2.9f, 3.9f)), Vec3(3, 4, 0));
  EXPECT_EQ(Board::IdxToPos(4, 6, -0.5f), Vec3(5, 7, -0.5f));
}

TEST(BoardIndex, ValidityTests) {
  Board b;
  struct Case {
    Vec3 pos;
    bool valid;
  };
  const Case byPos[] = {{{0.6f, 3, 0}, true},  {{0.4f, 3, 0}, false}, {{6.5f, 3, 0}, true},
                        {{6.6f, 3, 0}, false}, {{3, 7.5f, 0}, false}, {{3, 6.5f, 0}, true},
                        {{3, 0.5f, 0}, false}};
  for (const Case& c : byPos)
    EXPECT_EQ(b.ValidIndexByPos(c.pos), c.valid) << c.pos.x << "," << c.pos.y;

  EXPECT_TRUE(b.ValidIndex(5, 6));
  EXPECT_FALSE(b.ValidIndex(6, 6));
  EXPECT_FALSE(b.ValidIndex(0, -1));
  // The vector form compares floats: a negative fraction is outside, a
  // fraction past the last column too, although both truncate onto the board.
  EXPECT_FALSE(b.ValidIndex(Vec2(-0.5f, 3)));
  EXPECT_FALSE(b.ValidIndex(Vec2(5.5f, 3)));
  EXPECT_TRUE(b.ValidIndex(Vec2(4.5f, 6)));
  EXPECT_FALSE(b.IsWall(Vec2(-0.5f, 3)));  // truncates to column 0
  EXPECT_TRUE(b.IsWall(Vec2(-1.0f, 3)));
  EXPECT_TRUE(b.IsWall(Vec2(1e30f, 3)));
}

// One row of the rule table: what each rule answers for one cell.
struct RuleRow {
  int x, y;
  bool empty, notEmpty, wall, passing, possiblePassing, target, move, follow, drag;
};

TEST(BoardRules, CellRulesAtTheEdgeAndForStonesHazardsAndBlocks) {
  BoardWorld w;
  w.Draw(R"(
    1S....
    f#....
    b=....
    T.....
    d.....
    2.....
    3.....)");
  const RuleRow rows[] = {
      // x   y  empty  notE   wall   pass   pPass  target move   follow drag
      {-1, 3, false, false, true, false, false, false, false, false, false},
      {6, 0, false, false, true, false, false, false, false, false, false},
      {0, 7, false, false, true, false, false, false, false, false, false},
      {0, 0, false, true, false, false, false, true, true, true, true},     // plain gem
      {1, 0, true, false, false, false, false, true, false, false, false},  // empty cell
      {1, 6, false, true, false, false, false, true, false, false, true},   // stone
      {0, 5, false, true, false, false, false, true, true, true, false},    // frozen
      {0, 4, false, true, false, false, false, false, true, true, false},   // bound
      {1, 5, false, false, true, false, true, false, false, false, false},  // wall cell
      {1, 4, false, false, false, true, false, false, false, true, false},  // pass cell
      {0, 3, false, true, false, false, false, true, true, true, false},    // TPARENT
      {0, 2, false, true, false, false, false, true, true, true, false},    // frozen depth
  };
  for (const RuleRow& r : rows) {
    SCOPED_TRACE(testing::Message() << "cell (" << r.x << ", " << r.y << ")");
    EXPECT_EQ(w.board.IsEmpty(r.x, r.y), r.empty);
    EXPECT_EQ(w.board.IsNotEmpty(r.x, r.y), r.notEmpty);
    EXPECT_EQ(w.board.IsWall(r.x, r.y), r.wall);
    EXPECT_EQ(w.board.IsPassing(r.x, r.y), r.passing);
    EXPECT_EQ(w.board.IsPossiblePassing(r.x, r.y), r.possiblePassing);
    EXPECT_EQ(w.board.IsPossibleTarget(r.x, r.y), r.target);
    EXPECT_EQ(w.board.AbleToMove(r.x, r.y), r.move);
    EXPECT_EQ(w.board.AbleToFollow(r.x, r.y), r.follow);
    EXPECT_EQ(w.board.AbleToDrag(r.x, r.y), r.drag);
    EXPECT_EQ(w.board.AbleToBurst(r.x, r.y), r.notEmpty);
    // The vector form answers the same.
    const Vec2 v(float(r.x) + (r.x >= 0 ? 0.7f : -0.2f), float(r.y) + 0.7f);
    EXPECT_EQ(w.board.AbleToMove(v), r.move);
    EXPECT_EQ(w.board.IsWall(v), r.wall);
  }
  EXPECT_EQ(w.board.GetGem(-1, 3), nullptr);
  EXPECT_EQ(w.board.GetGem(6, 0), nullptr);
  EXPECT_EQ(w.board.GetMainGemAction(6, 0), nullptr);
  // A slide needs a movable gem and an empty target.
  EXPECT_TRUE(w.board.AbleToSlide({0, 1}, UT::vRDown));
  EXPECT_FALSE(w.board.AbleToSlide({1, 6}, UT::vDown));   // a stone never slides
  EXPECT_FALSE(w.board.AbleToSlide({0, 5}, UT::vRDown));  // onto the pass cell
}

TEST(BoardStorage, SetGemCopiesTheKindOnlyWhenStored) {
  BoardWorld w;
  w.Draw(R"(
    4.....)");
  Object* gem = w.board.GetGem(0, 0);
  ASSERT_NE(gem, nullptr);
  SendMessage(gem, kSetKind, E_ColorType::BLU);
  EXPECT_EQ(w.board.GetGemKind(0, 0), E_ColorType::GRN);
  EXPECT_EQ(w.board.GetMainGemAction(0, 0)->gemKind, E_ColorType::BLU);
  w.board.SetGem(0, 0, gem);
  EXPECT_EQ(w.board.GetGemKind(0, 0), E_ColorType::BLU);

  // Storing elsewhere leaves the old cell alone; storing none empties a cell.
  w.board.SetGem(Vec2(3.5f, 2.2f), gem);
  EXPECT_EQ(w.board.GetGem(3, 2), gem);
  EXPECT_EQ(w.board.GetGem(0, 0), gem);
  w.board.SetGem(0, 0, nullptr);
  EXPECT_EQ(w.board.GetGem(0, 0), nullptr);
  EXPECT_EQ(w.board.GetGemKind(0, 0), E_ColorType::NONE);
  w.board.SetGem(-1, 0, gem);  // outside: nothing happens
  w.board.SetGem(0, 7, gem);
  EXPECT_EQ(w.board.GetGemKind(0, 0), E_ColorType::NONE);

  // An object without an actor: no hazard, kind NONE.
  Object* bare = w.rt.CreateObject("bare");
  EXPECT_EQ(Board::GemHazardType(bare), 0);
  EXPECT_EQ(Board::GemHazardType(nullptr), 0);
  w.board.SetGem(1, 1, bare);
  EXPECT_EQ(w.board.GetGemKind(1, 1), E_ColorType::NONE);
  EXPECT_TRUE(w.board.IsNotEmpty(1, 1));

  EXPECT_EQ(w.board.GetGemColor(3, 2), Color(0.5f, 0, 0, 1));
  EXPECT_EQ(w.board.GetGemColor(5, 5), UT::clWhite);  // empty cell: white
}

TEST(BoardStorage, PrepareDropResetsColumnsAndPicksTheSideByWholeSeconds) {
  Board b;
  b.arrEmptyBtm[2] = 3;
  b.arrEmptyCount[2] = 4;
  b.PrepareDrop(4.9);
  EXPECT_TRUE(b.pickLeft);
  EXPECT_EQ(b.arrEmptyBtm, std::vector<int>(6, -1));
  EXPECT_EQ(b.arrEmptyCount, std::vector<int>(6, 0));
  b.PrepareDrop(5.0);
  EXPECT_FALSE(b.pickLeft);

  b.NewBoard();
  ASSERT_EQ(b.movs.size(), 12u);
  EXPECT_EQ(b.movs[11].lvl, -1);
  EXPECT_EQ(b.arrEmptyBtm, std::vector<int>(6, 0));
  b.Setup(true);
  EXPECT_EQ(b.eSize, 168);
  b.Setup(false);
  EXPECT_EQ(b.eMax, 83);
}

TEST(UTHelpers, QuarterTurnsAndChildLookup) {
  EXPECT_EQ(UT::GetLeft(UT::vRight), UT::vUp);
  EXPECT_EQ(UT::GetLeft(UT::vUp), UT::vLeft);
  EXPECT_EQ(UT::GetRight(UT::vRight), UT::vDown);
  EXPECT_EQ(UT::GetRight(UT::vUp), UT::vRight);

  Runtime rt;
  Object* root = rt.CreateObject("root");
  Object* a = rt.CreateObject("a", root);
  rt.CreateObject("deep", a);
  EXPECT_EQ(UT::GetChild(root, "a"), a);
  EXPECT_EQ(UT::GetChild(root, "deep"), nullptr);  // grandchildren are not searched
  EXPECT_EQ(UT::GetChild(nullptr, "a"), nullptr);
  EXPECT_EQ(UT::clBgStep4, UT::clDarkRed);
}

TEST(BoardNames, KindsWithoutANameShowTheirNumber) {
  EXPECT_EQ(ColorTypeName(E_ColorType::FROZEN), "FROZEN");
  EXPECT_EQ(ColorTypeName(E_ColorType::ORB07), "ORB07");
  EXPECT_EQ(ColorTypeName(static_cast<E_ColorType>(1500)), "1500");
  EXPECT_EQ(EsncName(EN_ESNC::ALL_SAME), "ALL_SAME");
}

}  // namespace
}  // namespace gf
