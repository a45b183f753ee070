#include "app/play_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <vector>

#include "app/bot_moves.h"
#include "app/cli.h"
#include "app/session_hosts.h"
#include "app/swap_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "play/game_statics.h"
#include "screens/game_scene.h"
#include "store/map_records.h"
#include "support/game_fixture.h"

namespace gf {
namespace {

std::optional<int> Parse(std::vector<const char*> args, AppOptions& o, std::string* err = nullptr) {
  args.insert(args.begin(), "gemfall");
  std::stringstream out, errs;
  auto status = ParseCommandLine(static_cast<int>(args.size()), args.data(), o, out, errs);
  if (err) *err = errs.str();
  return status;
}

TEST(PlayCommand, TheCommandLineNeedsOneModeAndTakesTheProgramsSeed) {
  const std::vector<std::vector<const char*>> bad = {
      {"play"},
      {"play", "--infinite", "--level", "3"},
      {"play", "--infinite", "--max-seconds", "0"},
      {"play", "--infinite", "--max-seconds", "-1"},
      {"play", "--level", "x"},
      {"play", "--level", "0"},
      {"play", "--level", "-2"},
      {"play", "--level", "151"},
      {"play", "--level", "3", "--bot", "best"},
      {"play", "--level", "3", "--bot"},
      {"play", "--level", "3", "--bot", "first", "--swaps", "0,0,UP"},
      {"play", "--level", "3", "--swaps", ""},
      {"play", "--level", "3", "--swaps", "0,0,UP;1,2"},
      {"play", "--level", "3", "--swaps", "0,0,NORTH"},
      {"play", "--level", "3", "--swaps", "5,0,RIGHT"},
      {"play", "--level", "3", "--swaps", "0,7,DOWN"},
      {"play", "--level", "3", "--swaps", "-1,0,UP"},
  };
  for (const auto& args : bad) {
    AppOptions o;
    std::string err;
    EXPECT_EQ(Parse(args, o, &err), kUsageError) << args.back();
    // One short line that names what is wrong.
    const std::string line = err.substr(0, err.find('\n'));
    EXPECT_NE(line.find(args.size() > 1 ? "-" : "play"), std::string::npos) << line;
    EXPECT_LT(line.size(), 100u) << line;
  }
  AppOptions o;
  ASSERT_EQ(Parse({"play", "--infinite", "--max-seconds", "90", "--json", "--seed", "9"}, o),
            std::nullopt);
  EXPECT_EQ(o.mode, AppOptions::Mode::PlayBot);
  EXPECT_TRUE(o.play.infinite);
  EXPECT_EQ(o.play.maxSeconds, 90);
  EXPECT_TRUE(o.play.json);
  EXPECT_EQ(o.play.seed, 9u);

  EXPECT_EQ(o.play.bot, PlayOptions::Bot::Greedy);

  AppOptions t;
  ASSERT_EQ(Parse({"play", "--level", "-1"}, t), std::nullopt);
  EXPECT_EQ(t.play.level, -1);
  EXPECT_EQ(t.play.seed, 1u) << "a bot replays the same game unless told otherwise";
  EXPECT_EQ(t.play.maxSeconds, PlayOptions::kDefaultLevelSeconds);

  AppOptions e;
  ASSERT_EQ(Parse({"play", "--infinite"}, e), std::nullopt);
  EXPECT_EQ(e.play.maxSeconds, PlayOptions::kDefaultMaxSeconds);

  AppOptions f;
  ASSERT_EQ(Parse({"play", "--level", "7", "--bot", "first", "--max-seconds", "90"}, f),
            std::nullopt);
  EXPECT_EQ(f.play.bot, PlayOptions::Bot::First);
  EXPECT_EQ(f.play.maxSeconds, 90);

  AppOptions w;
  ASSERT_EQ(Parse({"play", "--level", "7", "--swaps", "0,0,UP;5,6,LEFT;;2,3,DOWN;"}, w),
            std::nullopt);
  EXPECT_EQ(SwapListText(w.play.swaps), "0,0,UP;5,6,LEFT;2,3,DOWN");
}

// The bots on boards drawn into the real game screen (level 1), top row
// first. Both bots read the board in reading order; greedy plays every
// allowed swap's first pass on a copy and keeps the best.
class BotMoves : public test::GameFixture {
 protected:
  void ClearEssences() {
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 7; ++y) gm()->supply.DetachEssence(x, y);
  }
};

TEST_F(BotMoves, FirstTakesTheFirstBurstInReadingOrderGreedyTheBestFirstPass) {
  struct Case {
    const char* name;
    std::array<const char*, 7> board;
    bool splashAtTopLeft;  // a SPLASH_SQR essence on the gem of cell (0, 6)
    BotMove first, greedy;
  };
  const Case cases[] = {
      {"three at the top, five at the bottom",
       {"773234", "127412", "341234", "123412", "341234", "125412", "556551"},
       false,
       {2, 6, DC::DOWN},
       {2, 1, DC::DOWN}},
      {"two equal threes: the first in reading order, not the lowest",
       {"773234", "127412", "341234", "123412", "341234", "128412", "883234"},
       false,
       {2, 6, DC::DOWN},
       {2, 6, DC::DOWN}},
      {"an essence in a three outscores a plain five",
       {"773234", "127412", "341234", "123412", "341234", "125412", "556551"},
       true,
       {2, 6, DC::DOWN},
       {2, 6, DC::DOWN}},
      {"nothing bursts: the first allowed swap",
       test::kQuietBoard,
       false,
       {0, 6, DC::RIGHT},
       {0, 6, DC::RIGHT}},
  };
  OpenLevel(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEssences();
    DrawBoard(c.board);
    if (c.splashAtTopLeft) {
      ASSERT_TRUE(gm()->supply.AttachEssence(0, 6, EN_ESNC::SPLASH_SQR));
    }
    const std::string kinds = Kinds();
    const size_t spare = gm()->supply.mExtraGems.size();
    Random before = Rng();
    const std::optional<BotMove> first = FirstBotMove(*gm());
    const std::optional<BotMove> greedy = GreedyBotMove(*gm());
    ASSERT_TRUE(first && greedy);
    EXPECT_EQ(SwapText(*first), SwapText(c.first));
    EXPECT_EQ(SwapText(*greedy), SwapText(c.greedy));
    // The copy left the game as it was, its random draws included.
    EXPECT_EQ(Kinds(), kinds);
    EXPECT_EQ(gm()->supply.mExtraGems.size(), spare);
    EXPECT_EQ(Rng().NextU32(), before.NextU32());
  }
}

TEST_F(BotMoves, NoMoveWhereNoTwoDifferentGemsCanChangePlaces) {
  OpenLevel(1);
  DrawBoard({"111111", "111111", "111111", "111111", "111111", "111111", "111111"});
  EXPECT_TRUE(AllowedSwaps(gm()->board).empty());
  EXPECT_FALSE(FirstBotMove(*gm()));
  EXPECT_FALSE(GreedyBotMove(*gm()));
}

// One copy tries every swap in turn, each from the position the director
// has: what a trial burst, made or moved is put back before the next, so the
// copy answers every swap as a fresh copy does; and so does a model kept
// from one level's choice to the next (a bot's whole game), which leaves
// the game's runtime the current one between choices.
TEST_F(BotMoves, EachTrialStartsFromTheDirectorsPosition) {
  int bursts = 0;
  BotModel kept;
  for (int level : {15, 35, 45, 105}) {
    SCOPED_TRACE("level " + std::to_string(level));
    OpenLevel(level, 7 + static_cast<uint64_t>(level));
    Runtime* game = Runtime::Current();
    {
      ModelCopy reused(*gm(), &kept);
      for (const BotMove& m : AllowedSwaps(gm()->board)) {
        const SwapTrial got = reused.Try(m);
        const SwapTrial want = ModelCopy(*gm()).Try(m);
        EXPECT_EQ(got.burst, want.burst) << SwapText(m);
        EXPECT_EQ(got.points, want.points) << SwapText(m);
        bursts += got.burst;
      }
    }
    EXPECT_EQ(Runtime::Current(), game);
  }
  EXPECT_GE(bursts, 4);
}

// What the copy says a swap's first pass scores is what the game's first
// pass then scores, on levels with essences, pearls, both hazards and smoke
// covers: the pass runs inside the frame the swap lands, so the score gained
// by the frame the pass routine shows is that pass's.
TEST_F(BotMoves, TheCopyScoresTheFirstPassAsTheGameDoes) {
  int bursts = 0;
  for (int level : {1, 15, 25, 35, 45, 105}) {
    SCOPED_TRACE("level " + std::to_string(level));
    OpenLevel(level, 40 + static_cast<uint64_t>(level));
    auto open = [&] {
      return gm()->inputStat == IN_STAT::READY && gm()->animStat != ANIM_STAT::LVLSUCCESS &&
             gm()->animStat != ANIM_STAT::LVLFAIL;
    };
    for (int turn = 0; turn < 5 && open(); ++turn) {
      const std::optional<BotMove> m = GreedyBotMove(*gm());
      ASSERT_TRUE(m);
      const SwapTrial want = ModelCopy(*gm()).Try(*m);
      const int score = gm()->counters.statScore;
      const Vec2 from = ScreenOfCell(m->x, m->y);
      const Vec2 to = ScreenOfCell(TargetX(*m), TargetY(*m));
      Drag(m->x, m->y, (to.x - from.x) * 0.45f, (to.y - from.y) * 0.45f);
      const bool passed =
          hb.RunUntil([&] { return gm()->IsRoutineRunning("DealBurstRoutine"); }, 60);
      EXPECT_EQ(passed, want.burst) << SwapText(*m);
      if (passed) {
        ++bursts;
        EXPECT_EQ(gm()->counters.statScore - score, want.points) << SwapText(*m);
      }
      ASSERT_TRUE(SettleTurn());
      hb.Frame();
    }
  }
  EXPECT_GE(bursts, 20);
}

// The bot on the headless backend, with a store of its own.
class BotRun : public ::testing::Test {
 protected:
  void SetUp() override { SetPrefs(&prefs); }
  void TearDown() override {
    SetPrefs(nullptr);
    GameStatics::infiniteMode = false;
  }
  PlayReport Play(PlayOptions o, const PlayHooks& hooks = {}) {
    prefs = MemoryPrefStore{};
    MapRecords::LoadMapValues();
    Rng().Seed(o.seed);
    Runtime rt;
    RegisterGameScene(rt);
    HeadlessBackend backend(rt);
    HeadlessHost host(backend);
    return PlayWithBot(host, o, hooks);
  }
  static PlayOptions Level(int level, uint64_t seed) {
    PlayOptions o;
    o.level = level;
    o.seed = seed;
    o.maxSeconds = PlayOptions::kDefaultLevelSeconds;
    return o;
  }
  MemoryPrefStore prefs;
};

std::string TurnsText(const std::vector<TurnRecord>& turns) {
  std::string out;
  for (const TurnRecord& t : turns)
    out += SwapText(t.swap) + (t.counted ? " counted " : " free ") + std::to_string(t.passes) +
           " passes " + std::to_string(t.points) + "\n";
  return out;
}

// The swaps a bot made, given back as --swaps, play the same game: a run
// that fails somewhere can be replayed from its seed and swaps alone.
TEST_F(BotRun, TheSwapsOfARunPlayItAgainExactly) {
  PlayOptions o = Level(12, 5);
  o.bot = PlayOptions::Bot::First;
  const PlayReport bot = Play(o);
  ASSERT_EQ(bot.ending, PlayReport::Ending::Over) << bot.why;
  ASSERT_GT(bot.turns.size(), 5u);
  o.swaps = SwapsOf(bot);
  const PlayReport again = Play(o);
  EXPECT_EQ(again.ending, PlayReport::Ending::Over) << again.why;
  EXPECT_EQ(again.stateHash, bot.stateHash);
  EXPECT_EQ(TurnsText(again.turns), TurnsText(bot.turns));
  EXPECT_EQ(again.result, bot.result);
}

// A swap of two gems of one kind changes places for free, a swap that
// bursts nothing costs a move and starts no pass; after either the run goes
// on. Every point of a lost level was scored by a turn.
TEST_F(BotRun, EveryTurnIsNotedWithItsCostPassesAndPoints) {
  int asked = 0;
  PlayHooks hooks;
  hooks.choose = [&](const GameManager& gm) -> std::optional<BotMove> {
    const Board& b = gm.board;
    if (++asked == 1) {
      for (int x = 0; x + 1 < Board::xSize; ++x)
        for (int y = 0; y < Board::ySize; ++y)
          if (b.AbleToDrag(x, y) && b.IsPossibleTarget(x + 1, y) && b.GetGem(x + 1, y) &&
              b.GetGemKind(x, y) == b.GetGemKind(x + 1, y))
            return BotMove{x, y, DC::RIGHT};
    }
    if (asked == 2) {
      ModelCopy copy(gm);
      for (const BotMove& m : AllowedSwaps(b))
        if (!copy.Try(m, false).burst) return m;
    }
    return FirstBotMove(gm);
  };
  const PlayReport r = Play(Level(20, 5), hooks);
  ASSERT_EQ(r.ending, PlayReport::Ending::Over) << r.why;
  ASSERT_GT(r.turns.size(), 3u);
  const TurnRecord& same = r.turns[0];
  EXPECT_FALSE(same.counted);
  EXPECT_EQ(same.passes, 0);
  EXPECT_EQ(same.points, 0);
  const TurnRecord& dud = r.turns[1];
  EXPECT_TRUE(dud.counted);
  EXPECT_EQ(dud.passes, 0);
  EXPECT_EQ(dud.points, 0);
  EXPECT_GE(r.turns[2].passes, 1) << "the first bot bursts when it can";
  int counted = 0, points = 0;
  for (const TurnRecord& t : r.turns) {
    counted += t.counted ? 1 : 0;
    points += t.points;
    EXPECT_TRUE(t.reopened || t.levelOver) << SwapText(t.swap);
  }
  EXPECT_EQ(counted, r.moves);
  EXPECT_TRUE(r.turns.back().levelOver);
  EXPECT_EQ(r.result, PlayReport::Result::Lost) << "level 20 with seed 5 is lost by the first bot";
  EXPECT_EQ(points, r.score);
  EXPECT_EQ(r.moveRemains, 0);
  EXPECT_GT(r.statVitalPoint, 0);
}

TEST_F(BotRun, AGivenSwapTheRulesRefuseStopsTheRunAndSaysWhich) {
  // A bound gem on the first board of a bound-hazard level: it may neither
  // be dragged nor be swapped with.
  std::optional<BotMove> refused;
  PlayOptions o;
  for (uint64_t seed = 1; seed < 20 && !refused; ++seed) {
    o = Level(35, seed);
    PlayHooks look;
    look.choose = [&](const GameManager& gm) -> std::optional<BotMove> {
      for (int x = 0; x + 1 < Board::xSize && !refused; ++x)
        for (int y = 0; y < Board::ySize && !refused; ++y)
          if (gm.board.GetGem(x, y) && !gm.board.AbleToDrag(x, y)) refused = {x, y, DC::RIGHT};
      return FirstBotMove(gm);
    };
    look.afterTurn = [](const GameManager&, const TurnRecord&) { return false; };
    Play(o, look);
  }
  ASSERT_TRUE(refused) << "no bound gem on the first boards of level 35";
  o.swaps = {*refused};
  const PlayReport r = Play(o);
  EXPECT_EQ(r.ending, PlayReport::Ending::Stuck);
  EXPECT_EQ(r.why, "swap 1 (" + SwapText(*refused) + ") was refused");
  EXPECT_TRUE(r.turns.empty());
  EXPECT_EQ(r.moves, 0);
}

// The command's JSON: what the issue of a headless level run asks for, and
// the fields the replay tests read.
TEST_F(BotRun, TheJsonTellsTheOutcomeAndEveryTurn) {
  PlayOptions o = Level(20, 4);
  o.json = true;
  o.bot = PlayOptions::Bot::First;
  o.swaps = SwapsOf(Play(o));
  ASSERT_GT(o.swaps.size(), 2u);
  o.swaps.resize(2);
  std::ostringstream out, err;
  ASSERT_EQ(RunPlayCommand(o, out, err), 0) << err.str() << out.str();
  const nlohmann::json j = nlohmann::json::parse(out.str());
  for (const char* key :
       {"level", "seed", "result", "score", "moves", "moveRemains", "statVitalPoint", "frames",
        "seconds", "turns", "mode", "won", "ended", "best", "bestBefore", "record", "stateHash"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["level"], 20);
  EXPECT_EQ(j["seed"], 4);
  EXPECT_EQ(j["result"], "unfinished");
  EXPECT_EQ(j["ended"], "swaps");
  EXPECT_EQ(j["moves"], 2);
  ASSERT_EQ(j["turns"].size(), 2u);
  int points = 0;
  for (size_t i = 0; i < 2; ++i) {
    const nlohmann::json& t = j["turns"][i];
    EXPECT_EQ(t["swap"], SwapText(o.swaps[i]));
    EXPECT_EQ(t["counted"], true);
    EXPECT_GE(t["passes"].get<int>(), 1);
    points += t["points"].get<int>();
  }
  EXPECT_EQ(j["score"], points);
  EXPECT_EQ(j["frames"].get<double>(), std::round(j["seconds"].get<double>() * 30));
}

// A won level reports what its end gave: the rating, the bonus for the
// moves and essences left, the hearts, and what was stored.
TEST_F(BotRun, AWonLevelReportsItsRatingBonusAndHearts) {
  PlayOptions o = Level(1, 7);
  o.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunPlayCommand(o, out, err), 0) << err.str() << out.str();
  const nlohmann::json j = nlohmann::json::parse(out.str());
  ASSERT_EQ(j["result"], "won");
  const int movesLeftAtTheWin = 13 - j["moves"].get<int>();
  EXPECT_EQ(j["battery"], std::min(movesLeftAtTheWin, 5));
  // 5000 a move left, 1000 an essence left.
  EXPECT_GE(j["bonus"].get<int>(), 5000 * movesLeftAtTheWin);
  EXPECT_EQ(j["bonus"].get<int>() % 1000, 0);
  EXPECT_EQ(j["heartsAfter"], 1);  // the first clear of level 1
  EXPECT_EQ(j["record"], true);
  EXPECT_EQ(j["ratingStored"], true);
}

TEST_F(BotRun, AnEndlessRunClimbsStagesAndStoresItsFirstScoreAsTheRecord) {
  PlayOptions o;
  o.infinite = true;
  o.maxSeconds = 35;
  o.seed = 3;
  const PlayReport r = Play(o);
  EXPECT_TRUE(r.ending == PlayReport::Ending::Time || r.ending == PlayReport::Ending::Over)
      << EndingName(r.ending) << " " << r.why;
  EXPECT_GE(r.moves, 20);
  EXPECT_EQ(r.level, 1 + r.moves / 20);
  EXPECT_GT(r.score, 0);
  EXPECT_EQ(r.bestBefore, 0);
  EXPECT_TRUE(r.record);
  EXPECT_EQ(r.best, r.score);
  EXPECT_EQ(prefs.GetInt("Scr2147483647", 0), r.score);
}

// A player who looks at the board for two seconds before each swap, as a
// newcomer does, still has a run: the endless gauge gives the time to find
// the next swap (with the gauge's bare 1.7 s every such run was over after
// its first move).
TEST_F(BotRun, ASlowPlayersFirstEndlessRunLastsIntoTheNextStage) {
  for (const uint64_t seed : {1u, 2u, 3u}) {
    PlayOptions o;
    o.infinite = true;
    o.think = 2.0;
    o.maxSeconds = 90;
    o.seed = seed;
    const PlayReport r = Play(o);
    EXPECT_GE(r.moves, 20) << "seed " << seed << ": " << EndingName(r.ending);
    EXPECT_GE(r.level, 2) << "seed " << seed;
  }
}

TEST_F(BotRun, ASeedReplaysTheSameRun) {
  PlayOptions o;
  o.infinite = true;
  o.maxSeconds = 8;
  o.seed = 21;
  const PlayReport a = Play(o);
  prefs = MemoryPrefStore{};
  const PlayReport b = Play(o);
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_EQ(a.score, b.score);
  EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
}

TEST_F(BotRun, TheTutorialIsWaitedOutAndWonWithinItsTenMoves) {
  PlayOptions o;
  o.level = -1;
  o.seed = 3;
  const PlayReport r = Play(o);
  EXPECT_EQ(r.ending, PlayReport::Ending::Over) << r.why;
  EXPECT_TRUE(r.won);
  EXPECT_GE(r.score, 1500);
  EXPECT_LE(r.moves, 10);
  EXPECT_GT(r.seconds, 5.2) << "nothing is swapped while the finger shows how";
}

}  // namespace
}  // namespace gf
