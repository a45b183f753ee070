/*
 * Checks how Gravity fills holes that no gem can fall straight into, and how the settling of the
 * board ends. Boards are drawn as text with the top row first, so the last line of a drawing is
 * row 0. The slide tests run a single ArrangeSweep and read the orders, the cells and the queued
 * moves before any frame is stepped. The settle tests step ArrangeGemRoutine until the director
 * counts a ready input, or call EndSettling directly and compare the director's counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/ut.h"
#include "platform/random.h"
#include "support/gravity_world.h"

namespace gf::test {
namespace {

// A hole at (2, 0) under a stone, full columns either side.
constexpr const char* kHoleUnderStone =
    "121212\n"
    "212121\n"
    "121212\n"
    "212121\n"
    "121212\n"
    "21S121\n"
    "21.121\n";

// The side tried first, the column the gem must then come from, and its diagonal step into (2, 0).
struct SideCase {
  bool pickLeft;
  int srcX;
  Vec2 dir;
};

void PrintTo(const SideCase& c, std::ostream* os) {
  *os << (c.pickLeft ? "left first" : "right first");
}

class SlideSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(SlideSide, GemFromTheChosenSideSlidesAndItsColumnDrops) {
  const SideCase& c = GetParam();
  GravityWorld w;
  w.Draw(kHoleUnderStone);
  w.board().pickLeft = c.pickLeft;
  std::vector<Object*> srcColumn;
  // Taken before the sweep, because the cells are reassigned during it and the checks below need
  // to know which gem stood where.
  for (int y = 0; y < Board::ySize; ++y) srcColumn.push_back(w.board().GetGem(c.srcX, y));

  Gravity& g = w.gravity();
  EXPECT_FALSE(g.ArrangeSweep());  // gems are moving now
  ASSERT_EQ(g.mEmptyOrders.size(), 1u);
  const MoveInfo& o = *g.mEmptyOrders[0];
  EXPECT_EQ(o.lvl, 0);
  EXPECT_EQ(o.pos, Vec2(float(c.srcX), 1));
  EXPECT_EQ(o.dir, c.dir);
  EXPECT_EQ(o.tgt, Vec2(2, 0));
  // A sweep that makes an order flips the side, so slides alternate between left and right.
  EXPECT_EQ(w.board().pickLeft, !c.pickLeft);

  Object* slid = srcColumn[1];
  EXPECT_EQ(w.board().GetGem(2, 0), slid);
  EXPECT_EQ(GravityWorld::Actor(slid)->moves, std::vector<Vec3>{World(2, 0)});
  // The source column closes up by one row and takes one new gem on top.
  for (int y = 1; y < w.board().yMax; ++y)
    EXPECT_EQ(w.board().GetGem(c.srcX, y), srcColumn[size_t(y + 1)]);
  Object* fresh = w.board().GetGem(c.srcX, w.board().yMax);
  EXPECT_EQ(std::count(srcColumn.begin(), srcColumn.end(), fresh), 0);
  // No frame has been stepped, so the new gem still stands at its entry point one row above the
  // board, though its cell is already the top one.
  EXPECT_EQ(fresh->position(), World(c.srcX, Board::ySize));
  // The gem that slid, the five from rows 2 to 6 that each fall one row, and the new one on top.
  EXPECT_EQ(g.mArrangeHash.size(), 7u);
  EXPECT_EQ(w.Text().find('.'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothWays, SlideSide,
                         ::testing::Values(SideCase{true, 1, UT::vRDown},
                                           SideCase{false, 3, UT::vLDown}));

TEST(Slide, HoleUnderAHoleWaitsForTheGemDiagonallyAbove) {
  GravityWorld w;
  w.Draw(
      "121212\n"
      "212121\n"
      "121212\n"
      "212121\n"
      "12S#12\n"
      "21.121\n"
      "12.212\n");
  Object* src = w.board().GetGem(1, 2);
  Gravity& g = w.gravity();
  g.ArrangeSweep();
  ASSERT_EQ(g.mEmptyOrders.size(), 1u);
  // Row 0 has gems diagonally above it at (1, 1) and (3, 1), but the cell over it is a hole. Row 1
  // lies under the stone, so the order is made for that row.
  EXPECT_EQ(g.mEmptyOrders[0]->lvl, 1);  // row 0 did not qualify
  EXPECT_EQ(g.mEmptyOrders[0]->pos, Vec2(1, 2));
  // Slid into (2, 1), then the target column dropped it on to (2, 0).
  EXPECT_EQ(w.board().GetGem(2, 0), src);
  // Both steps are queued in one sweep: the cells change at once, while the gem still has to
  // travel through (2, 1) on its way to (2, 0).
  EXPECT_EQ(GravityWorld::Actor(src)->moves, (std::vector<Vec3>{World(2, 1), World(2, 0)}));
  EXPECT_EQ(w.board().GetGem(2, 1), nullptr);

  // Later sweeps fill row 1 from the left again: the wall on the right
  // never gives a gem.
  w.gm->StartRoutine("ArrangeGemRoutine");
  ASSERT_TRUE(w.RunUntil([&] { return w.gm->readyInputs == 1; }, 2000));
  EXPECT_EQ(w.Text().find('.'), std::string::npos);
  EXPECT_TRUE(g.mArrangeHash.empty());
}

// When (1, 1) slides away, the stone at (1, 2) keeps its column from closing up. The gap is filled
// from (0, 2) within the same order, so mEmptyOrders still holds one entry.
TEST(Slide, StoneOverTheSourceLetsTheNextGemUpTheDiagonalFollow) {
  GravityWorld w;
  w.Draw(
      "121212\n"
      "212121\n"
      "121212\n"
      "212121\n"
      "1S1212\n"
      "21S121\n"
      "12.212\n");
  Object* first = w.board().GetGem(1, 1);
  Object* second = w.board().GetGem(0, 2);
  Object* above = w.board().GetGem(0, 3);
  w.gravity().ArrangeSweep();
  EXPECT_EQ(w.gravity().mEmptyOrders.size(), 1u);
  EXPECT_EQ(w.board().GetGem(2, 0), first);
  EXPECT_EQ(w.board().GetGem(1, 1), second);
  EXPECT_EQ(GravityWorld::Actor(second)->moves, std::vector<Vec3>{World(1, 1)});
  EXPECT_EQ(w.board().GetGem(0, 2), above);  // column 0 closed up behind it
  EXPECT_EQ(w.Text().find('.'), std::string::npos);
}

// The first order takes (1, 1) into (2, 0). Column 1 then falls from rows 2 and 3 to rows 1 and 2,
// and the stone at (1, 4) blocks any refill of row 3.
TEST(Slide, OrderMadeDuringTheWalkRunsInTheSameSweepWithTheNewSide) {
  GravityWorld w;
  w.Draw(
      "121212\n"
      "212121\n"
      "1S1212\n"
      "212121\n"
      "121212\n"
      "21S121\n"
      "12.212\n");
  Object* right = w.board().GetGem(2, 4);
  Object* left = w.board().GetGem(0, 4);
  Gravity& g = w.gravity();
  g.ArrangeSweep();
  // Column 1 closed up under its stone, leaving (1, 3) open; the order for it
  // went behind the first one and took the upper-right gem, pickLeft having
  // flipped before the walk.
  ASSERT_EQ(g.mEmptyOrders.size(), 2u);
  EXPECT_EQ(g.mEmptyOrders[1]->pos, Vec2(2, 4));
  EXPECT_EQ(g.mEmptyOrders[1]->dir, UT::vLDown);
  EXPECT_EQ(w.board().GetGem(1, 3), right);
  // Both upper neighbours of (1, 3) held a gem, so the left one staying put shows that the flipped
  // side decided.
  EXPECT_EQ(w.board().GetGem(0, 4), left);
  EXPECT_EQ(w.Text().find('.'), std::string::npos);
}

// The hole at (0, 0) is at the board's edge under a stone, and its only upper diagonal neighbour,
// (1, 1), is a stone too. The board holds no line of three.
constexpr const char* kShutInHole =
    "212121\n"
    "121212\n"
    "212121\n"
    "121212\n"
    "212121\n"
    "SS2121\n"
    ".21212\n";

TEST(Settle, HoleWithoutAnySourceStaysAndTheTurnEnds) {
  GravityWorld w;
  w.Draw(kShutInHole);
  w.gm->StartRoutine("ArrangeGemRoutine");
  ASSERT_TRUE(w.RunUntil([&] { return w.gm->readyInputs == 1; }, 10));
  EXPECT_EQ(w.gm->readyFrame, 1u);  // the first sweep found nothing to do
  EXPECT_EQ(w.gm->animStat, ANIM_STAT::READY);
  EXPECT_EQ(w.board().GetGem(0, 0), nullptr);
  EXPECT_EQ(w.board().arrEmptyCount[0], 1);
  EXPECT_EQ(w.gm->burstPasses, 0);

  // The top row is never a slide target, even with gems beside it.
  w.board().SetGem(3, w.board().yMax, nullptr);
  w.gravity().mEmptyOrders.clear();
  w.gravity().MakeSlideOrder(3, w.board().yMax);
  EXPECT_TRUE(w.gravity().mEmptyOrders.empty());
}

TEST(Settle, SweepsRepeatEveryTwelveHundredthsUntilNothingMoves) {
  GravityWorld w;
  w.Draw(kShutInHole);
  Object* gem = w.board().GetGem(3, 3);
  // Set before the move is queued, since the actor works out its frame count when the first move
  // enters an empty queue.
  GravityWorld::Actor(gem)->fixedFrames = 12;
  // The target is the gem's own position, so the move takes up twelve frames without changing the
  // layout.
  SendMessage(gem, kOnPendingMove, gem->position());
  // No sweep started this move, so the gem is entered by hand; its EndMove takes it out again.
  // Until then the set is not empty and the sweeps go on.
  w.gravity().mArrangeHash.insert(gem);
  w.gm->StartRoutine("ArrangeGemRoutine");
  ASSERT_TRUE(w.RunUntil([&] { return w.gm->readyInputs == 1; }, 100));
  // Sweeps at frames 1, 6, 11, 16 (0.12 s is four frames, then one more);
  // the gem arrives at frame 12, so the sweep of frame 16 is the last.
  EXPECT_EQ(GravityWorld::Actor(gem)->endMoves, 1);
  EXPECT_EQ(w.gm->readyFrame, 16u);
}

// One possible end of settling: the conditions set up, then how often each of the director's
// counters must have gone up, and whether the covers are moved.
struct EndCase {
  const char* name;
  bool infinite;
  bool run;  // the board holds a line of three
  bool finish;
  int passes, readies, levelEnds, infiniteSteps;
  bool coversMove;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class SettleEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SettleEnd, FirstMatchingOutcomeWins) {
  const EndCase& c = GetParam();
  GravityWorld w(c.infinite);
  // The covers are allowed to move in every case, so coversMove depends on the outcome alone.
  w.gm->supply.lvlInfo.countBlind = 2;
  w.gm->supply.lvlInfo.moveBlind = true;
  Object* cover1 = w.rt.CreateObject("Blind");
  Object* cover2 = w.rt.CreateObject("Blind");
  w.gravity().mBlindAnims = {cover1, cover2};
  // The first board has 111 at the left of its bottom row; the other has no line to burst.
  w.Draw(c.run ? "121212\n212121\n121212\n212121\n121212\n212121\n111212\n" : kShutInHole);
  w.gm->finish = c.finish;

  // No frame is stepped afterwards, so the chosen routine has to begin within this call for its
  // counter to show.
  w.gravity().EndSettling();
  EXPECT_EQ(w.gm->burstPasses, c.passes);
  EXPECT_EQ(w.gm->readyInputs, c.readies);
  EXPECT_EQ(w.gm->levelEnds, c.levelEnds);
  EXPECT_EQ(w.gm->infiniteSteps, c.infiniteSteps);
  // A placed cover has x and y of at least 2, so it can't be mistaken for one still at the origin.
  EXPECT_EQ(cover1->position() != Vec3{}, c.coversMove);
}

// The order of precedence shows in the finish flag: it is set in the first three cases, yet a line
// of three wins over it, and so does infinite mode. Only the plain return to input moves the
// covers.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SettleEnd,
    ::testing::Values(EndCase{"Cascade", false, true, true, 1, 0, 0, 0, false},
                      EndCase{"InfiniteStep", true, false, true, 0, 1, 0, 1, false},
                      EndCase{"LevelEnd", false, false, true, 0, 0, 1, 0, false},
                      EndCase{"BackToInput", false, false, false, 0, 1, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settle, CoversLandOnDistinctInnerCells) {
  GravityWorld w;
  std::vector<Object*> covers;
  for (int i = 0; i < 5; ++i) covers.push_back(w.rt.CreateObject("Blind"));
  w.gravity().mBlindAnims = covers;
  // With a count of zero the covers must stay where they were created, even though the list holds
  // five.
  w.gm->supply.lvlInfo.countBlind = 0;
  w.gravity().UpdateBlindPos();
  EXPECT_EQ(covers[0]->position(), Vec3{});

  w.gm->supply.lvlInfo.countBlind = 5;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Seeding makes each layout repeatable, and the seed is named when a check fails.
    Rng().Seed(seed);
    w.gravity().UpdateBlindPos();
    std::set<std::pair<float, float>> cells;
    for (Object* o : covers) {
      const Vec3 p = o->position();
      EXPECT_GE(p.x, 2);
      EXPECT_LE(p.x, Board::xSize - 1);
      EXPECT_GE(p.y, 2);
      EXPECT_LE(p.y, Board::ySize - 1);
      EXPECT_EQ(p.z, -1);
      cells.insert({p.x, p.y});
    }
    // Two covers on one cell would give the same pair, leaving fewer than five entries in the set.
    EXPECT_EQ(cells.size(), covers.size()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace gf::test
