// Property runs of the whole game: scenario levels and endless runs played
// headless through the player's input path by the bots and by random swaps
// (any two neighbours, same kinds included), many seeds, with the rules'
// bookkeeping checked after every frame and every turn. A failing run
// prints the `gemfall play` command that plays it again.
//
// Bounded in ./test; GEMFALL_SOAK=1 (./test --soak) plays a million moves
// over the shards, GEMFALL_SOAK=N about N.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>

#include "app/bot_moves.h"
#include "app/headless_play.h"
#include "app/memory_sample.h"
#include "app/swap_list.h"
#include "board/essence_action.h"
#include "effects/effect_pools.h"
#include "levels/level_table.h"
#include "platform/object.h"
#include "play/game_manager.h"
#include "play/gem_action.h"

namespace gf {
namespace {

constexpr int kShards = 8;
constexpr double kTurnLimit = 60;

const GameManager* DirectorOf(const Runtime& rt) {
  const Object* d = rt.screenName() == "GameScene" ? rt.Find("GameDirector") : nullptr;
  return d ? d->GetComponent<GameManager>() : nullptr;
}

// Same-kind neighbours change places for free; a player may still do it.
std::vector<BotMove> FreeSwaps(const Board& b) {
  std::vector<BotMove> out;
  for (int x = 0; x < Board::xSize; ++x)
    for (int y = 0; y < Board::ySize; ++y)
      for (DC dir : {DC::RIGHT, DC::UP}) {
        const BotMove m{x, y, dir};
        const int tx = TargetX(m), ty = TargetY(m);
        if (!b.ValidIndex(tx, ty) || !b.AbleToDrag(x, y) || !b.IsPossibleTarget(tx, ty)) continue;
        if (b.GetGem(x, y) && b.GetGem(tx, ty) && b.GetGemKind(x, y) == b.GetGemKind(tx, ty))
          out.push_back(m);
      }
  return out;
}

// Where every pooled object of the game screen is. Empty when all is well,
// else what is wrong.
std::string Census(const Runtime& rt, const GameManager& gm, bool atRest) {
  std::ostringstream bad;
  std::vector<const Object*> gems, essences;
  rt.ForEachObject([&](Object& o) {
    if (o.GetComponent<GemAction>()) gems.push_back(&o);
    if (o.GetComponent<EssenceAction>()) essences.push_back(&o);
  });
  std::unordered_map<const Object*, int> cells, pooled;
  for (int x = 0; x < Board::xSize; ++x)
    for (int y = 0; y < Board::ySize; ++y) {
      const CellInfo* c = gm.board.GetCell(x, y);
      const bool holds = c->blockKind != EN_BLK::WALL && c->blockKind != EN_BLK::PASS;
      if (c->gemObj) {
        ++cells[c->gemObj];
      } else if (atRest && holds) {
        bad << "cell " << x << "," << y << " is empty at rest; ";
      }
    }
  for (const Object* g : gm.supply.mExtraGems) ++pooled[g];
  for (const Object* g : gm.supply.mExGemHash)
    if (!pooled.count(g)) bad << "a gem marked returned is not in the pool; ";
  if (gems.size() != size_t(BoardConst::gSize)) bad << gems.size() << " gems exist; ";
  for (const Object* g : gems) {
    const int on = cells.count(g) ? cells[g] : 0, in = pooled.count(g) ? pooled[g] : 0;
    if (on + in != 1)
      bad << "gem " << Board::GetGemAction(const_cast<Object*>(g))->idx << " is on " << on
          << " cells and " << in << " times in the pool; ";
  }
  if (cells.size() + pooled.size() != gems.size()) bad << "the board or pool holds a stranger; ";

  std::unordered_map<const Object*, int> spare;
  for (const Object* e : gm.supply.mEsncs) ++spare[e];
  if (essences.size() != size_t(BoardConst::esncPoolSize))
    bad << essences.size() << " essences exist; ";
  for (const Object* e : essences) {
    const int in = spare.count(e) ? spare[e] : 0;
    const Object* on = e->parent();
    const bool worn = on && cells.count(on);
    if (in + (worn ? 1 : 0) != 1 || (in && on))
      bad << "an essence is " << in << " times in its pool and " << (worn ? "" : "not ")
          << "worn by a gem on the board; ";
  }
  return bad.str();
}

// The pools' low-water marks, looked at between frames.
struct PoolWatch {
  std::map<std::string, size_t> low, high;
  void Look(const GameManager& gm) {
    Note("gems", gm.supply.mExtraGems.size());
    Note("essences", gm.supply.mEsncs.size());
    if (const EffectPools* p = gm.pools) {
      Note("bursts", p->mBurstAnims.size());
      Note("points", p->mPointAnims.size());
      Note("smokes", p->mSmokeAnims.size());
      Note("waves", p->mCWaveAnims.size());
    }
  }
  void Note(const std::string& name, size_t n) {
    auto [lo, fresh] = low.emplace(name, n);
    if (!fresh) lo->second = std::min(lo->second, n);
    size_t& hi = high[name];
    hi = std::max(hi, n);
  }
};

// The heap in use and the resident set between runs, before and after the
// warm-up (the first eighth of the moves).
struct MemoryCurve {
  // What a leak of one 64-byte object per run makes over a soak shard's
  // 2,400 runs; the art caches are full after the warm-up.
  static constexpr long kHeapToleranceBytes = 128 * 1024;
  // Freed memory goes back to the system when glibc trims its heap, which
  // it does when it likes; 2 MiB is 512 pages.
  static constexpr long kRssToleranceKib = 2048;
  long heapWarm = 0, heapAfter = 0, rssWarm = 0, rssAfter = 0;
  long heapFirst = 0, rssFirst = 0, heapLast = 0, rssLast = 0;
  void Look(bool warmedUp) {
    const long heap = test::HeapInUse(), rss = test::ResidentKib();
    if (!heapFirst) heapFirst = heap, rssFirst = rss;
    heapLast = heap, rssLast = rss;
    long& h = warmedUp ? heapAfter : heapWarm;
    long& r = warmedUp ? rssAfter : rssWarm;
    h = std::max(h, heap);
    r = std::max(r, rss);
  }
  std::string Growth() const {
    std::string bad;
    if (heapAfter > heapWarm + kHeapToleranceBytes)
      bad += "the heap between runs rose from " + std::to_string(heapWarm) + " to " +
             std::to_string(heapAfter) + " bytes; ";
    if (rssAfter > rssWarm + kRssToleranceKib)
      bad += "the resident set rose from " + std::to_string(rssWarm) + " to " +
             std::to_string(rssAfter) + " KiB; ";
    return bad;
  }
  std::string Figures() const {
    std::ostringstream f;
    f << "heap between runs " << heapFirst << " first, " << heapWarm << " top of the warm-up, "
      << heapAfter << " top after, " << heapLast << " last; resident " << rssFirst << ", "
      << rssWarm << ", " << rssAfter << ", " << rssLast << " KiB";
    return f.str();
  }
};

struct RunPlan {
  uint64_t seed = 1;
  int level = 1;  // 0: an endless run
  PlayOptions::Bot bot = PlayOptions::Bot::Greedy;
  int randomPercent = 0;  // of the swaps chosen at random instead of by the bot
  double maxSeconds = 600;
};

std::string Command(const RunPlan& s, const std::vector<BotMove>& swaps) {
  std::string c = "gemfall play ";
  c += s.level ? "--level " + std::to_string(s.level) : "--infinite";
  c += " --seed " + std::to_string(s.seed);
  if (s.maxSeconds !=
      (s.level ? PlayOptions::kDefaultLevelSeconds : PlayOptions::kDefaultMaxSeconds))
    c += " --max-seconds " + std::to_string(int(s.maxSeconds));
  return c + " --swaps \"" + SwapListText(swaps) + "\" --json";
}

struct RunOutcome {
  int moves = 0;
  std::string failure;  // empty when every property held
  PoolWatch pools;
};

RunOutcome PlayChecked(const RunPlan& s) {
  RunOutcome out;
  std::vector<BotMove> swaps;
  Random chooser(s.seed * 7919 + 17);
  int lastScore = 0;
  std::optional<ANIM_STAT> ending;  // how the level ended, once it has
  auto fail = [&](const std::string& what) {
    if (out.failure.empty()) out.failure = what;
  };

  PlayHooks hooks;
  hooks.choose = [&](const GameManager& gm) -> std::optional<BotMove> {
    if (chooser.Range(0, 100) < s.randomPercent) {
      std::vector<BotMove> any = AllowedSwaps(gm.board);
      const std::vector<BotMove> free = FreeSwaps(gm.board);
      any.insert(any.end(), free.begin(), free.end());
      if (!any.empty()) return any[size_t(chooser.Range(0, int(any.size())))];
    }
    return ChooseBotMove(s.bot, gm);
  };
  hooks.afterFrame = [&](const Runtime& rt) {
    const GameManager* gm = DirectorOf(rt);
    if (!gm || !gm->objReady) return;
    const int score = gm->counters.statScore;
    if (score < lastScore)
      fail("the score fell from " + std::to_string(lastScore) + " to " + std::to_string(score));
    lastScore = score;
    if (!gm->infiniteMode && gm->counters.moveRemains < 0)
      fail("moveRemains is " + std::to_string(gm->counters.moveRemains));
    // Nothing but a revive, which no run here asks for, takes a level end back.
    const bool over = gm->animStat == ANIM_STAT::LVLSUCCESS || gm->animStat == ANIM_STAT::LVLFAIL;
    if (over && !ending) ending = gm->animStat;
    if (ending && gm->animStat != *ending)
      fail("the level end (" + AnimStatName(*ending) + ") turned into " +
           AnimStatName(gm->animStat) + " at frame " + std::to_string(rt.clock.frame));
    out.pools.Look(*gm);
    for (const auto& [name, n] : out.pools.low)
      if (n == 0) fail("the " + name + " pool ran dry");
  };
  hooks.afterTurn = [&](const GameManager& gm, const TurnRecord& t) {
    swaps.push_back(t.swap);
    const std::string turn = "turn " + std::to_string(swaps.size()) + " (" + SwapText(t.swap) + ")";
    if (ending && !t.levelOver) fail(turn + " was played after the level had ended");
    if (t.Seconds() > kTurnLimit)
      fail(turn + " took " + std::to_string(t.Seconds()) + " s of game time");
    if (!t.levelOver) {
      if (!t.reopened || gm.inputStat != IN_STAT::READY)
        fail(turn + " ended without input reopening");
      if (!gm.gravity.mArrangeHash.empty())
        fail(turn + " ended with " + std::to_string(gm.gravity.mArrangeHash.size()) +
             " gems still moving");
    }
    const std::string census = Census(gm.runtime(), gm, !t.levelOver);
    if (!census.empty()) fail(turn + ": " + census);
    return out.failure.empty();
  };

  PlayOptions o;
  o.seed = s.seed;
  o.bot = s.bot;
  o.maxSeconds = s.maxSeconds;
  if (s.level)
    o.level = s.level;
  else
    o.infinite = true;
  test::HeadlessGame game;
  const PlayReport r = game.Play(o, hooks);
  out.moves = r.moves;
  if (out.failure.empty()) {
    const bool ended = r.ending == PlayReport::Ending::Over ||
                       (o.infinite && r.ending == PlayReport::Ending::Time);
    if (!ended) fail(std::string("the run ended ") + EndingName(r.ending) + ": " + r.why);
    if (r.moves != std::count_if(r.turns.begin(), r.turns.end(),
                                 [](const TurnRecord& t) { return t.counted; }))
      fail("the moves counted differ from the turns that cost one");
  }
  // Once the last effects have played, every pooled object is back.
  game.backend.Seconds(3);
  if (const GameManager* gm = DirectorOf(game.rt); gm && out.failure.empty()) {
    const std::string census = Census(game.rt, *gm, gm->gravity.mArrangeHash.empty());
    if (!census.empty()) fail("after the run: " + census);
    PoolWatch end;
    end.Look(*gm);
    // The gem and essence pools hold what the board does not: the census
    // accounts for them. The effects all come home.
    for (const char* name : {"bursts", "points", "smokes", "waves"})
      if (const size_t n = end.low[name]; n < out.pools.high[name])
        fail(std::string("after the run the ") + name + " pool holds " + std::to_string(n) +
             " of " + std::to_string(out.pools.high[name]));
  }
  if (!out.failure.empty()) out.failure += "\nplay it again: " + Command(s, swaps);
  return out;
}

// The runs of one shard: levels and endless runs drawn from the shard's
// seed, until it has played its share of moves.
class PropertyRun : public testing::TestWithParam<int> {};

TEST_P(PropertyRun, TheBookkeepingHoldsAfterEveryTurn) {
  const int shard = GetParam();
  const long soak = test::SoakSetting();
  const long total = soak == 1 ? 1'000'000 : soak > 1 ? soak : test::FastBuild() ? 4000 : 400;
  const long share = (total + kShards - 1) / kShards;
  Random plan(uint64_t(shard) + 1);
  long moves = 0;
  int runs = 0, endless = 0;
  PoolWatch pools;
  MemoryCurve memory;
  memory.Look(false);
  while (moves < share) {
    RunPlan s;
    s.seed = uint64_t(shard) * 1'000'003 + uint64_t(runs) + 1;
    // One run in six is endless; the scenario levels are drawn over the map.
    s.level = plan.Range(0, 6) == 0 ? 0 : plan.Range(1, kLevelCount + 1);
    s.bot = plan.Range(0, 2) ? PlayOptions::Bot::Greedy : PlayOptions::Bot::First;
    static constexpr int kRandom[] = {0, 25, 100};
    s.randomPercent = kRandom[plan.Range(0, 3)];
    s.maxSeconds = s.level             ? PlayOptions::kDefaultLevelSeconds
                   : soak              ? PlayOptions::kDefaultMaxSeconds
                   : test::FastBuild() ? 120
                                       : 45;
    const RunOutcome r = PlayChecked(s);
    ASSERT_TRUE(r.failure.empty()) << r.failure;
    moves += r.moves;
    ++runs;
    endless += s.level ? 0 : 1;
    for (const auto& [name, n] : r.pools.low) pools.Note(name, n);
    // Between runs no game is alive: what is held then is what the runs
    // left behind.
    memory.Look(moves >= share / 8);
  }
  std::ostringstream figures;
  figures << "shard " << shard << ": " << moves << " moves in " << runs << " runs (" << endless
          << " endless); lowest pools:";
  for (const auto& [name, n] : pools.low) figures << " " << name << " " << n;
  if (test::MemoryMeasurable()) figures << "; " << memory.Figures();
  std::cout << figures.str() << std::endl;
  // Only the long runs have a warm-up long enough to have met every level
  // and look of the art caches; a bounded run reports its figures.
  if (soak && test::MemoryMeasurable()) {
    EXPECT_EQ(memory.Growth(), "");
  }
  RecordProperty("moves", std::to_string(moves));
}

INSTANTIATE_TEST_SUITE_P(Shards, PropertyRun, testing::Range(0, kShards));

}  // namespace
}  // namespace gf
