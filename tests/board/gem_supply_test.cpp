/*
 * Tests how gems and essences are chosen, pooled and placed on the board. Most of the random tests
 * seed the shared generator, let the supply act, and repeat the expected draws on a private Random
 * with the same seed. Comparing the next number of both then pins the count of draws as well as
 * the result, so an added or dropped draw fails even when the gem looks right. The pool tests
 * instead follow single objects through the gem and essence queues and check that refused calls
 * leave the queues as they were.
 */
#include "board/gem_supply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/log.h"
#include "platform/random.h"
#include "support/board_world.h"

namespace gf {
namespace {

using test::BoardWorld;
using test::SeedWhere;
using K = E_ColorType;

// Overwrites only the head of arrGemIdx and sets levelGemKind to the list's length, which is the
// range of the colour draw. Entries past that length keep their old kinds but are out of play.
void SetColours(GemSupply& s, std::vector<K> colours) {
  for (size_t i = 0; i < colours.size(); ++i) s.arrGemIdx[i] = colours[i];
  s.levelGemKind = static_cast<int>(colours.size());
}

// True when the shared generator took exactly the draws `replay` took.
bool SameDrawsAs(Random& replay) {
  // Both generators move on by one number here, so they stay in step with each other. The check
  // means something only if both began from the same seed.
  return Rng().NextU32() == replay.NextU32();
}

TEST(ColorTable, ShufflesSixColoursUpToLevel90AndSevenAbove) {
  struct Case {
    bool infinite;
    int lvlNo;
    int shuffled;
  };
  for (const Case c : {Case{false, 90, 6}, Case{false, 91, 7}, Case{true, 1, 7}}) {
    bool seventhMoved = false;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      Board b;
      GemSupply s(b, c.infinite);
      Rng().Seed(seed);
      s.BuildColorTable(c.lvlNo);
      std::vector<int> head;
      for (int i = 0; i < c.shuffled; ++i) head.push_back(ToInt(s.arrGemIdx[size_t(i)]));
      std::sort(head.begin(), head.end());
      // Sorted, the head must read 1, 2, 3 and so on, so the shuffle may reorder these kinds but
      // never lose or double one. The entries behind it must still hold their index plus one.
      for (int i = 0; i < c.shuffled; ++i) ASSERT_EQ(head[size_t(i)], i + 1);
      for (int i = c.shuffled; i < 20; ++i) ASSERT_EQ(ToInt(s.arrGemIdx[size_t(i)]), i + 1);
      seventhMoved |= s.arrGemIdx[6] != K::ORB07;
      // One draw per shuffled entry.
      Random replay(seed);
      for (int i = 0; i < c.shuffled; ++i) replay.Range(0, c.shuffled);
      ASSERT_TRUE(SameDrawsAs(replay));
    }
    // A single seed could leave entry 6 in place by chance, so the move is judged over all 50
    // seeds. With six shuffled colours it must never move.
    EXPECT_EQ(seventhMoved, c.shuffled == 7) << "level " << c.lvlNo;
  }
}

TEST(ColorTable, LevelColourCountAndNextKind) {
  Board b;
  GemSupply scenario(b, false), infinite(b, true);
  scenario.SetLevelGemKind(6);
  infinite.SetLevelGemKind(6);
  EXPECT_EQ(scenario.levelGemKind, 6);
  // Infinite play does not take the requested 6 but uses 4 colours.
  EXPECT_EQ(infinite.levelGemKind, 4);
  scenario.SetLevelGemKind(99);  // past the colour table
  EXPECT_EQ(scenario.levelGemKind, 20);

  SetColours(scenario, {K::YEL, K::BLU, K::RED, K::VIO});
  EXPECT_EQ(scenario.NextGemKind(K::YEL), K::BLU);
  EXPECT_EQ(scenario.NextGemKind(K::VIO), K::YEL);  // the last wraps to the first
  EXPECT_EQ(scenario.NextGemKind(K::GRN), K::YEL);  // not in the list
  EXPECT_EQ(scenario.NextGemKind(K::PEARL), K::YEL);
}

TEST(RepeatFilter, StepsPastBothExceptionsAndWraps) {
  struct Case {
    K except1, except2;
    int firstDraw;
    K expected;
  };
  const Case cases[] = {
      {K::BLU, K::RED, 1, K::VIO},   // 5 and 1 excepted, 6 taken
      {K::VIO, K::NONE, 3, K::YEL},  // the last colour wraps to entry 0
      {K::VIO, K::YEL, 3, K::BLU},   // wraps and steps on
      {K::GRN, K::ORG, 2, K::RED},   // exceptions not in play change nothing
      {K::NONE, K::NONE, 0, K::YEL},
  };
  for (const Case& c : cases) {
    BoardWorld w(false, 1, 0);
    SetColours(w.supply, {K::YEL, K::BLU, K::RED, K::VIO});
    // At 100 tries a falling gem could escape the filter through an extra draw. Passing true as
    // the first argument switches that off, so one colour draw is all the replay needs.
    w.supply.tryCount = 100;  // ignored while the board is being filled
    // Looks for a seed whose first draw is the wanted index, so each case starts from a known
    // colour without replacing the generator.
    const uint64_t seed = SeedWhere([&](Random& r) { return r.Range(0, 4) == c.firstDraw; });
    Rng().Seed(seed);
    K kind = K::NONE;
    Object* gem = w.supply.PopExGemFilter(true, c.except1, c.except2, kind);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(kind, c.expected) << "first draw " << c.firstDraw;
    EXPECT_EQ(BoardWorld::Actor(gem)->gemKind, c.expected);
    Random replay(seed);
    replay.Range(0, 4);
    EXPECT_TRUE(SameDrawsAs(replay));
  }
}

// The spans equal floor(ln(tryCount - 17)), and there is no draw while that is below 1. For
// example 24 gives ln(7) = 1.95, so 1, and 25 gives ln(8) = 2.08, so 2. The table holds both sides
// of each step up to 5.
TEST(RepeatFilter, FailedTriesSkipTheFilterByALogarithmicDraw) {
  // tryCount -> the span of the extra draw (0: no draw).
  const std::pair<int, int> spans[] = {{0, 0},  {19, 0}, {20, 1}, {24, 1},  {25, 2},  {37, 2},
                                       {38, 3}, {71, 3}, {72, 4}, {165, 4}, {166, 5}, {1000, 6}};
  const std::vector<K> colours{K::GRN, K::RED, K::BLU, K::ORG, K::YEL};
  for (auto [tries, span] : spans) {
    int repeats = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      BoardWorld w(false, 1, 0);
      SetColours(w.supply, colours);
      w.supply.tryCount = tries;
      // Predicts the colour the supply will draw first and passes it as the exception, so the
      // filter has something to reject for every seed.
      Random peek(seed);
      const int a = peek.Range(0, 5);
      const K first = colours[size_t(a)];
      Rng().Seed(seed);
      K kind = K::NONE;
      w.supply.PopExGemFilter(false, first, K::NONE, kind);

      Random replay(seed);
      replay.Range(0, 5);
      // The filter works only when the extra draw is 0. Otherwise the excepted colour is kept,
      // which happens in about half the gems at span 2 and more often as the span grows.
      const bool applies = span == 0 || replay.Range(0, span) == 0;
      const K expected = applies ? colours[size_t((a + 1) % 5)] : first;
      ASSERT_EQ(kind, expected) << "tryCount " << tries << " seed " << seed;
      ASSERT_TRUE(SameDrawsAs(replay)) << "tryCount " << tries;
      repeats += kind == first;
    }
    // A span of 1 can only draw 0, so the filter still applies each time although a draw is made.
    // Repeats therefore need a span of at least 2.
    EXPECT_EQ(repeats > 0, span > 1) << "tryCount " << tries;
  }
}

TEST(PearlsAndHazards, NeverTwiceInARow) {
  BoardWorld w(false, 12, 0);
  SetColours(w.supply, {K::RED, K::ORG, K::YEL, K::GRN});
  // A chance of 1 makes every pearl draw a hit, so only the memory of the previous pearl can hold
  // one back. The sequence must be pearl, colour, pearl, colour.
  w.supply.lvlInfo.chancePearl = 1;
  std::vector<K> kinds;
  for (int i = 0; i < 6; ++i) {
    K k = K::NONE;
    w.supply.PopExGemFilter(false, K::NONE, K::NONE, k);
    kinds.push_back(k);
  }
  for (size_t i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(kinds[i] == K::PEARL, i % 2 == 0) << "gem " << i;

  // A pearl exception forbids the pearl and takes no pearl draw.
  w.supply.prePearl = false;
  Rng().Seed(7);
  K k = K::NONE;
  w.supply.PopExGemFilter(true, K::NONE, K::PEARL, k);
  EXPECT_NE(k, K::PEARL);
  Random replay(7);
  replay.Range(0, 4);
  EXPECT_TRUE(SameDrawsAs(replay));

  // Hazards alternate the same way; the kind follows hazardType.
  for (int type : {1, 2, 0}) {
    // A new world for each type starts with no previous hazard, and its 40 gems cover the whole
    // loop because nothing is returned to the pool.
    BoardWorld h(false, 40, 0);
    SetColours(h.supply, {K::RED, K::ORG, K::YEL, K::GRN});
    h.supply.lvlInfo.chanceHazard = 1;
    h.supply.lvlInfo.hazardType = type;
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
      K kind = K::NONE;
      Object* gem = h.supply.PopExGemFilter(true, K::NONE, K::NONE, kind);
      const int hazard = Board::GemHazardType(gem);
      ASSERT_EQ(hazard != 0, i % 2 == 0) << "type " << type << " gem " << i;
      if (hazard) seen.push_back(hazard);
    }
    // Type 0 mixes hazards 1 and 2, while types 1 and 2 give only their own kind. The 20 hazards
    // of the mixed run must include both.
    for (int hz : seen) EXPECT_TRUE(type == 0 ? (hz == 1 || hz == 2) : hz == type);
    if (type == 0) {
      EXPECT_NE(std::count(seen.begin(), seen.end(), 1), 0);
      EXPECT_NE(std::count(seen.begin(), seen.end(), 2), 0);
    }
  }
}

TEST(FallingGem, DrawsPearlColourFilterHazardThenEssence) {
  // Pearl draw, colour draw, filter draw, hazard draw, hazard-kind draw, then
  // the essence draw and, for an essence, the pick from the table.
  const std::vector<K> colours{K::VIO, K::RED, K::GRN, K::BLU, K::YEL};
  const std::vector<EN_ESNC> table{EN_ESNC::SPLASH_SQR, EN_ESNC::ALL_SAME, EN_ESNC::ALL_SAME};
  int pearls = 0, hazards = 0, essences = 0, repeats = 0;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    BoardWorld w(false, 2, 2);
    GemSupply& s = w.supply;
    SetColours(s, colours);
    s.lvlInfo.chancePearl = 3;
    s.lvlInfo.chanceHazard = 2;
    s.lvlInfo.hazardType = 0;
    s.tryCount = 30;
    s.levelEssenceKind = 3;
    s.arrEsncIdx = table;
    s.levelEsncChance = 2;
    // preKind1 is the latest kind and preKind2 the one before. Both are excepted, so a drawn VIO
    // steps over RED to GRN when the filter applies.
    s.preKind1 = K::VIO;
    s.preKind2 = K::RED;

    Random r(seed);
    K kind;
    int hazard = 0;
    EN_ESNC esnc = EN_ESNC::NONE;
    // A pearl ends the sequence: no colour, filter, hazard or essence draw follows it.
    if (r.Range(0, 3) == 0) {
      kind = K::PEARL;
    } else {
      int a = r.Range(0, 5);
      kind = colours[size_t(a)];
      if (r.Range(0, 2) == 0)  // floor(ln(13)) = 2
        while (kind == K::VIO || kind == K::RED) kind = colours[size_t(a = (a + 1) % 5)];
      // The second draw is made only because hazardType is 0, and its upper bound is exclusive,
      // giving 1 or 2. A hazard does not rule out an essence, so the essence draw below follows
      // either way.
      if (r.Range(0, 2) == 0) hazard = r.Range(1, 3);
      if (r.Range(0, 2) == 0) esnc = table[size_t(r.Range(0, 3))];
    }

    Rng().Seed(seed);
    // The gem is stored in cell (3, 2) at once but appears at row 8, above the board, which is
    // position (4, 9) because positions are indices plus one.
    Object* gem = s.MakeDroppinglGem(3, 8, 2);
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(w.board.GetGem(3, 2), gem);
    ASSERT_EQ(w.board.GetGemKind(3, 2), kind) << "seed " << seed;
    ASSERT_EQ(Board::GemHazardType(gem), hazard) << "seed " << seed;
    ASSERT_EQ(EssenceAction::EsncKindOf(gem), esnc) << "seed " << seed;
    ASSERT_TRUE(SameDrawsAs(r)) << "seed " << seed;
    ASSERT_EQ(gem->position(), Vec3(4, 9, 0));
    // The history shifts by one: the new kind comes first, VIO moves to second place and RED is
    // forgotten. Pearls enter it too.
    ASSERT_EQ(s.preKind1, kind);
    ASSERT_EQ(s.preKind2, K::VIO);
    pearls += kind == K::PEARL;
    hazards += hazard != 0;
    essences += esnc != EN_ESNC::NONE;
    repeats += kind == K::VIO || kind == K::RED;
  }
  // Every branch was taken.
  EXPECT_GT(pearls, 0);
  EXPECT_GT(hazards, 0);
  EXPECT_GT(essences, 0);
  EXPECT_GT(repeats, 0);
}

TEST(FallingGem, EssencesNeverTwiceInARowButTheDrawIsAlwaysTaken) {
  BoardWorld w(false, 0, 0);
  GemSupply& s = w.supply;
  EXPECT_EQ(s.GenEssenceKind(), EN_ESNC::NONE);  // no table: no draw
  Rng().Seed(3);
  EXPECT_EQ(Rng().NextU32(), Random(3).NextU32());

  s.levelEssenceKind = 1;
  s.arrEsncIdx = {EN_ESNC::ONE_MORE};
  s.levelEsncChance = 1;
  Rng().Seed(11);
  Random replay(11);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.GenEssenceKind(), i % 2 == 0 ? EN_ESNC::ONE_MORE : EN_ESNC::NONE);
    // The chance draw is replayed for all six gems, but the table pick only for the three that
    // yield an essence. Skipping the chance draw after an essence would shift every later random
    // result.
    replay.Range(0, 1);
    if (i % 2 == 0) replay.Range(0, 1);
  }
  EXPECT_TRUE(SameDrawsAs(replay));
}

TEST(GemPool, FirstInFirstOutAndNoGemReturnedTwice) {
  BoardWorld w(false, 3, 0);
  GemSupply& s = w.supply;
  Object* first = s.mExtraGems[0];
  Object* second = s.mExtraGems[1];
  EXPECT_EQ(s.PopExGem(K::GRN), first);
  EXPECT_EQ(BoardWorld::Actor(first)->gemKind, K::GRN);
  s.PushExGem(first);
  EXPECT_EQ(first->position(), BoardConst::readyPos);
  EXPECT_EQ(BoardWorld::Actor(first)->settled, 1);
  // Clears the counter so that the one error expected below can come only from the duplicate push.
  Log::ResetCounts();
  s.PushExGem(first);  // already in the pool
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_EQ(s.mExtraGems.size(), 3u);
  EXPECT_EQ(s.PopExGem(K::NONE), second);  // the returned gem waits its turn
  s.PopExGem(K::NONE);
  EXPECT_EQ(s.PopExGem(K::NONE), first);
  // The set of pooled gems must empty together with the queue, since a leftover entry would make a
  // later return look like a duplicate.
  EXPECT_TRUE(s.mExGemHash.empty());
  EXPECT_EQ(s.PopExGem(K::RED), nullptr);
  K kind = K::NONE;
  EXPECT_EQ(s.PopExGemFilter(false, K::NONE, K::NONE, kind), nullptr);
  // With the pool dry no gem is made, and the target cell stays empty.
  EXPECT_EQ(s.MakeDroppinglGem(0, 7, 6), nullptr);
  EXPECT_EQ(w.board.GetGem(0, 6), nullptr);
}

TEST(GemPool, MakeGemObjectRedressesRefusesConfigurationKindsAndFillsEmptyCells) {
  BoardWorld w(false, 4, 0);
  w.Draw(R"(
    3.....)");
  Object* there = w.board.GetGem(0, 0);
  // Counted after Draw has taken its gem, so later differences come from MakeGemObject alone.
  const size_t pooled = w.supply.mExtraGems.size();

  // An occupied cell keeps its object and only changes kind, so no gem leaves the pool.
  w.supply.MakeGemObject(0, 0, K::STONE);
  EXPECT_EQ(w.board.GetGem(0, 0), there);
  EXPECT_EQ(w.board.GetGemKind(0, 0), K::STONE);

  Log::ResetCounts();
  w.supply.MakeGemObject(0, 0, K::ATTR);
  w.supply.MakeGemObject(1, 0, K::FROZEN);
  EXPECT_EQ(Log::ErrorCount(), 2);
  EXPECT_EQ(w.board.GetGemKind(0, 0), K::STONE);
  EXPECT_EQ(w.board.GetGem(1, 0), nullptr);
  EXPECT_EQ(w.supply.mExtraGems.size(), pooled);

  w.supply.MakeGemObject(4, 5, K::PEARL);
  EXPECT_EQ(w.board.GetGemKind(4, 5), K::PEARL);
  EXPECT_EQ(w.board.GetGem(4, 5)->position(), Vec3(5, 6, 0));
  EXPECT_EQ(w.supply.mExtraGems.size(), pooled - 1);
  w.supply.MakeGemObject(6, 0, K::RED);  // outside: the pool keeps its gem
  EXPECT_EQ(w.supply.mExtraGems.size(), pooled - 1);
}

TEST(Essences, AttachAndDetach) {
  BoardWorld w(false, 10, 2);
  w.Draw(R"(
    P2....)");
  GemSupply& s = w.supply;
  Object* esnc = s.mEsncs.front();

  // The cell form refuses pearls and empty cells before it takes an essence, which is why the pool
  // still holds two afterwards.
  EXPECT_FALSE(s.AttachEssence(0, 0, EN_ESNC::SPLASH_SQR));  // a pearl
  EXPECT_FALSE(s.AttachEssence(3, 0, EN_ESNC::SPLASH_SQR));  // empty cell
  EXPECT_FALSE(s.AttachEssence(nullptr, EN_ESNC::SPLASH_SQR));
  EXPECT_EQ(s.mEsncs.size(), 2u);
  EXPECT_EQ(s.DetachEssence(1, 0), EN_ESNC::NONE);  // nothing to take
  EXPECT_EQ(s.mEsncs.size(), 2u);

  ASSERT_TRUE(s.AttachEssence(1, 0, EN_ESNC::ALL_SAME));
  Object* gem = w.board.GetGem(1, 0);
  EXPECT_EQ(esnc->parent(), gem);
  EXPECT_EQ(esnc->name(), "Essence(Clone)");
  // The essence sits half a unit in front of its gem in z. Being a child, it keeps that offset
  // when the gem moves.
  EXPECT_EQ(esnc->position(), Vec3(2, 1, -0.5f));
  EXPECT_EQ(esnc->GetComponent<EssenceAction>()->sprt, "Badge_elec");
  EXPECT_EQ(EssenceAction::EsncKindOf(gem), EN_ESNC::ALL_SAME);
  gem->SetPosition({4, 4, 0});  // the essence travels with its gem
  EXPECT_EQ(esnc->position(), Vec3(4, 4, -0.5f));

  // The gem form attaches to any gem, pearls included.
  Object* pearl = w.board.GetGem(0, 0);
  EXPECT_TRUE(s.AttachEssence(pearl, EN_ESNC::ONE_MORE));
  EXPECT_FALSE(s.AttachEssence(1, 0, EN_ESNC::ONE_MORE));  // the pool is empty now

  EXPECT_EQ(s.DetachEssence(1, 0), EN_ESNC::ALL_SAME);
  EXPECT_EQ(esnc->parent(), nullptr);
  EXPECT_EQ(esnc->position(), BoardConst::readyPos);
  // A detached essence loses its parent, is parked at readyPos and joins the back of the queue,
  // ready for another gem.
  EXPECT_EQ(s.mEsncs.back(), esnc);
  EXPECT_EQ(s.DetachEssence(1, 0), EN_ESNC::NONE);

  // Kinds without a badge keep the picture they have.
  auto* action = esnc->GetComponent<EssenceAction>();
  action->SetEssenceKind(EN_ESNC::EXTRA);
  EXPECT_EQ(action->sprt, "Badge_elec");
  EXPECT_EQ(action->esncKind, EN_ESNC::EXTRA);
}

}  // namespace
}  // namespace gf
