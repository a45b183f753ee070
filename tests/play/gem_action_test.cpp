/*
 * Checks how a gem actor moves, reports and looks, first alone under a director that records its
 * reports, then in whole turns of play. Moves go in as messages, play as tweens on the position
 * channel while the runtime is stepped, and come out as one EndMove when the queue runs dry; the
 * two halves of a swap bypass the queue and end in SettleMovingGems instead. The picture sampler
 * and the mode flags are static, so they outlive a world and are set or cleared by the tests that
 * depend on them.
 */
#include "play/gem_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "gravity/gravity.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"
#include "support/recording_director.h"
#include "support/turn_runner.h"

namespace gf::test {
namespace {

// A gem object as the gem template makes it: its picture and the overlay
// child "Status" with a picture of its own.
void DressGem(Object* gem) {
  gem->AddComponent<SpriteRenderer>();
  Object* status = gem->runtime().CreateObject(GemAction::kStatusName, gem);
  status->AddComponent<SpriteRenderer>();
}

// Stands in for the director: notes the reports and says who is picked.
class Watcher : public ComponentT<Watcher, RecordingDirector>, public GemDirector {
 public:
  // Reports arrive by message name, so these strings must match what the gem sends; the picked gem
  // and the mode are asked through the GemDirector overrides instead.
  static void DeclareMessages(MessageTable<Watcher>& t) {
    t.On("EndMove", &Watcher::EndMove);
    t.On("SettleMovingGems", &Watcher::SettleMovingGems);
  }
  void EndMove(Object* gem) { Note("EndMove", gem); }
  void SettleMovingGems() { Note("SettleMovingGems"); }
  Object* GetPickedGem() const override { return picked; }
  bool IsInfiniteMode() const override { return infinite; }

  std::vector<Object*> Ends() const { return ObjectsOf("EndMove"); }

  Object* picked = nullptr;
  bool infinite = false;
};

// The watcher and its mode are in place before a gem is made, so a gem can ask for the mode as
// early as it likes.
struct GemWorld {
  explicit GemWorld(bool infinite = false) {
    watcher = rt.CreateObject("GameDirector")->AddComponent<Watcher>();
    watcher->infinite = infinite;
  }
  GemAction* MakeGem(int x, int y, E_ColorType kind = E_ColorType::RED) {
    Object* o = rt.CreateObject("Gem(Clone)");
    // Dressed and placed before the actor is added, so the actor finds its renderers and its start
    // cell whenever it first looks for them.
    DressGem(o);
    o->SetPosition(Board::IdxToPos(x, y, 0));
    auto* a = o->AddComponent<GemAction>();
    a->SetKind(kind);
    return a;
  }
  // Describes the move now playing, not those queued behind it: in the slide-then-drop test below
  // it changes from 0.1577 s to 0.28 s once the slide lands.
  const TweenTrack& Move(GemAction* a) {
    return Tween::Of(a->gameObject())->Track(TweenChannel::Position);
  }
  Runtime rt;
  Watcher* watcher;
};

struct DurationCase {
  const char* name;
  bool infinite;
  Vec2 from, to;  // cells
  float seconds;
  Ease ease;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const DurationCase& c, std::ostream* os) {
  *os << c.name;
}

class QueuedMove : public ::testing::TestWithParam<DurationCase> {};

// A move within one column is a drop, 0.14 s a row and accelerating: seven rows take 7 * 0.14 =
// 0.98 s. A move that changes column is a slide at even speed, timed by the table in GetSpeed.
// Infinite mode takes a flat 0.2 s for both and keeps the curve.
TEST_P(QueuedMove, DurationAndCurveFollowTheDirection) {
  const DurationCase& c = GetParam();
  GemWorld w(c.infinite);
  GemAction* gem = w.MakeGem(int(c.from.x), int(c.from.y));
  SendMessage(gem->gameObject(), kOnPendingMove, Board::IdxToPos(c.to));
  EXPECT_NEAR(w.Move(gem).duration(), c.seconds, 1e-4);
  EXPECT_EQ(w.Move(gem).ease(), c.ease);
}

// The case names become part of the test names, which GoogleTest allows only letters and digits in
// (and wants unique), hence no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueuedMove,
    ::testing::Values(
        // A new gem made at row 7 for row 0.
        DurationCase{"DropSevenRows", false, {2, 7}, {2, 0}, 0.98f, Ease::QuadIn},
        DurationCase{"DropSevenRowsInfinite", true, {2, 7}, {2, 0}, 0.2f, Ease::QuadIn},
        DurationCase{"DropOneRow", false, {0, 3}, {0, 2}, 0.14f, Ease::QuadIn},
        DurationCase{"SlideOneRow", false, {1, 1}, {2, 0}, 0.1577f, Ease::Linear},
        DurationCase{"SlideOneRowInfinite", true, {3, 1}, {2, 0}, 0.2f, Ease::Linear}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GemAction, SlideThenDropPlaysInOrderAndReportsOnceAfterTheLast) {
  GemWorld w;
  GemAction* gem = w.MakeGem(1, 3);
  Object* o = gem->gameObject();
  SendMessage(o, kOnPendingMove, Board::IdxToPos(2, 2, 0));
  SendMessage(o, kOnPendingMove, Board::IdxToPos(2, 0, 0));  // queued behind the slide
  EXPECT_NEAR(w.Move(gem).duration(), 0.1577f, 1e-4);
  // The move being played stays at the front of the queue until it lands, so both are still
  // counted here and only the drop is left after frame 5.
  EXPECT_EQ(gem->mMoves.size(), 2u);

  // 0.1577 s lands in frame 5; the drop of 0.28 s more in frame 14.
  for (int f = 0; f < 5; ++f) w.rt.Step();
  EXPECT_EQ(o->position(), Board::IdxToPos(2, 2, 0));
  EXPECT_EQ(gem->mMoves.size(), 1u);
  EXPECT_NEAR(w.Move(gem).duration(), 0.28f, 1e-4);
  EXPECT_EQ(w.Move(gem).ease(), Ease::QuadIn);
  EXPECT_TRUE(w.watcher->Ends().empty());

  // Runs on well past frame 14, so that a second report for the same queue would be counted too.
  for (int f = 0; f < 20; ++f) w.rt.Step();
  EXPECT_EQ(o->position(), Board::IdxToPos(2, 0, 0));
  ASSERT_EQ(w.watcher->Ends().size(), 1u);
  EXPECT_EQ(w.watcher->Ends()[0], o);
  EXPECT_EQ(w.watcher->FramesOf("EndMove")[0], 14u);
  EXPECT_TRUE(gem->mMoves.empty());

  // A later move is a new run of the queue, with its own report.
  SendMessage(o, kOnPendingMove, Board::IdxToPos(3, -1, 0));
  for (int f = 0; f < 10; ++f) w.rt.Step();
  EXPECT_EQ(w.watcher->Ends().size(), 2u);
}

// A second move must not redirect the tween in flight. The first drop covers four rows, 4 * 0.14 =
// 0.56 s, so after six frames the gem is still between its start and row 2, which lies at y = 3.
TEST(GemAction, MoveArrivingMidFlightWaitsItsTurn) {
  GemWorld w;
  GemAction* gem = w.MakeGem(4, 6);
  Object* o = gem->gameObject();
  SendMessage(o, kOnPendingMove, Board::IdxToPos(4, 2, 0));  // 0.56 s
  for (int f = 0; f < 6; ++f) w.rt.Step();
  const float y = o->position().y;
  EXPECT_LT(y, 7.0f);
  EXPECT_GT(y, 3.0f);
  SendMessage(o, kOnPendingMove, Board::IdxToPos(4, 0, 0));
  EXPECT_EQ(*Tween::Of(o)->Target(TweenChannel::Position, 1), 3.0f);  // still the first target
  // The loop stops at the first report, so finding the gem on row 0 afterwards proves that landing
  // on row 2 sent none.
  ASSERT_TRUE([&] {
    for (int f = 0; f < 60 && w.watcher->Ends().empty(); ++f) w.rt.Step();
    return !w.watcher->Ends().empty();
  }());
  EXPECT_EQ(o->position(), Board::IdxToPos(4, 0, 0));
  EXPECT_EQ(w.watcher->Ends().size(), 1u);
}

// The target is the cell the gem is already on. The move counts as an error, yet must still end in
// a report, or a director waiting for this gem would wait for ever.
TEST(GemAction, ZeroLengthMoveIsLoggedAndStillReported) {
  GemWorld w;
  GemAction* gem = w.MakeGem(0, 0);
  Log::ResetCounts();
  SendMessage(gem->gameObject(), kOnPendingMove, Board::IdxToPos(0, 0, 0));
  EXPECT_EQ(Log::ErrorCount(), 1);
  w.rt.Step();
  w.rt.Step();
  EXPECT_EQ(w.watcher->Ends().size(), 1u);
}

TEST(GemAction, OnlyThePickedGemReportsTheEndOfTheSwap) {
  for (bool infinite : {false, true}) {
    SCOPED_TRACE(infinite ? "infinite" : "scenario");
    GemWorld w(infinite);
    GemAction* a = w.MakeGem(2, 2);
    GemAction* b = w.MakeGem(3, 2, E_ColorType::BLU);
    w.watcher->picked = a->gameObject();
    SendMessage(a->gameObject(), kOnDragging, b->gameObject()->position());
    // Reads the first gem's position after its drag has begun: this is still cell (2, 2) because a
    // tween moves its object only when the runtime steps.
    SendMessage(b->gameObject(), kOnDragging, a->gameObject()->position());
    EXPECT_FLOAT_EQ(w.Move(a).duration(), infinite ? 0.2f : 0.25f);
    EXPECT_EQ(w.Move(a).ease(), Ease::ExpoOut);
    EXPECT_TRUE(a->mMoves.empty());
    for (int f = 0; f < 10; ++f) w.rt.Step();
    EXPECT_EQ(a->gameObject()->position(), Board::IdxToPos(3, 2, 0));
    EXPECT_EQ(b->gameObject()->position(), Board::IdxToPos(2, 2, 0));
    // Two gems moved but one report came, from the picked one; a swap reported by both would be
    // settled twice.
    EXPECT_EQ(w.watcher->Count("SettleMovingGems"), 1);
    EXPECT_TRUE(w.watcher->Ends().empty());
  }
}

TEST(GemAction, PicturesFollowKindAndHazard) {
  GemWorld w;
  GemAction* gem = w.MakeGem(0, 0);
  auto* sprt = gem->gameObject()->GetComponent<SpriteRenderer>();
  auto* overlay =
      UT::GetChild(gem->gameObject(), GemAction::kStatusName)->GetComponent<SpriteRenderer>();
  // Kinds without a picture of their own fall back to orbs_0.
  const struct {
    E_ColorType kind;
    const char* picture;
  } kinds[] = {{E_ColorType::RED, "orbs_1"},   {E_ColorType::ORB10, "orbs_10"},
               {E_ColorType::PEARL, "orbs_s"}, {E_ColorType::STONE, "Stone"},
               {E_ColorType::ORB11, "orbs_0"}, {E_ColorType::SPECIAL, "orbs_0"},
               {E_ColorType::NONE, "orbs_0"}};
  for (const auto& k : kinds) {
    gem->SetKind(k.kind);
    EXPECT_EQ(sprt->picture, k.picture) << ToInt(k.kind);
    EXPECT_EQ(gem->gemKind, k.kind);
  }
  // Hazard 3 has no overlay but is still stored in isHazard. It follows 2 so that the empty
  // picture shows the old overlay being cleared, not merely never set.
  const struct {
    int hazard;
    const char* picture;
  } hazards[] = {{1, "status_frozen"}, {2, "status_bound"}, {3, ""}, {0, ""}};
  for (const auto& h : hazards) {
    SendMessage(gem->gameObject(), kSetHazard, h.hazard);
    EXPECT_EQ(overlay->picture, h.picture) << h.hazard;
    EXPECT_EQ(gem->isHazard, h.hazard);
  }
}

// The two messages carry opposite flags: true means paused in one and focused in the other. Coming
// back restores the picture of the gem's kind, orbs_4 for GRN.
TEST(GemAction, PauseAndLostFocusShowTheDefaultPicture) {
  GemWorld w;
  GemAction* gem = w.MakeGem(0, 0, E_ColorType::GRN);
  auto* sprt = gem->gameObject()->GetComponent<SpriteRenderer>();
  gem->gameObject()->SendMessage("OnApplicationPause", true);
  EXPECT_EQ(sprt->picture, "orbs_0");
  gem->gameObject()->SendMessage("OnApplicationPause", false);
  EXPECT_EQ(sprt->picture, "orbs_4");
  gem->gameObject()->SendMessage("OnApplicationFocus", false);
  EXPECT_EQ(sprt->picture, "orbs_0");
  gem->gameObject()->SendMessage("OnApplicationFocus", true);
  EXPECT_EQ(sprt->picture, "orbs_4");
  gem->OnApplicationWillPause();
  EXPECT_EQ(sprt->picture, "orbs_0");
}

TEST(GemAction, ParkingDropsTheTweenUntilTheNextMove) {
  GemWorld w;
  GemAction* gem = w.MakeGem(1, 1);
  Object* o = gem->gameObject();
  SendMessage(o, kOnPendingMove, Board::IdxToPos(1, 0, 0));
  for (int f = 0; f < 6; ++f) w.rt.Step();
  // The one-row drop takes 0.14 s and has landed by now, yet the gem still holds its tween;
  // parking is what lets go of it.
  ASSERT_NE(gem->tweenMain, nullptr);
  o->SetPosition(BoardConst::readyPos);  // the pool parks it first
  SendMessage(o, kSettleReady);
  w.rt.Step();
  // A tween left behind could pull the parked gem back to its old cell on this step.
  EXPECT_EQ(o->position(), BoardConst::readyPos);
  EXPECT_EQ(gem->tweenMain, nullptr);
  EXPECT_FALSE(Tween::Of(o)->Target(TweenChannel::Position, 0).has_value());
  SendMessage(o, kOnPendingMove, Board::IdxToPos(1, 3, 0));
  EXPECT_NE(gem->tweenMain, nullptr);
}

TEST(GemAction, ColourComesFromThePictureTexel) {
  GemAction::SetPictureSampler([](std::string_view picture, int x, int y) -> std::optional<Color> {
    // Answers for one texel of one picture only, so a gem that asked for another place would get
    // the built-in colour and fail the check.
    if (picture == "orbs_5" && x == GemAction::kColorTexel && y == GemAction::kColorTexel)
      return Color{0.1f, 0.2f, 0.3f, 1};
    return std::nullopt;
  });
  GemWorld w;
  GemAction* gem = w.MakeGem(0, 0, E_ColorType::BLU);
  EXPECT_EQ(gem->GetGemColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
  gem->SetKind(E_ColorType::RED);  // unsampled: the built-in body colour
  EXPECT_EQ(gem->GetGemColor().a, 1.0f);
  EXPECT_GT(gem->GetGemColor().r, gem->GetGemColor().b);
  gem->SetKind(E_ColorType::PEARL);
  EXPECT_EQ(gem->GetGemColor(), UT::clWhite);
  // The sampler is static; left in place it would also answer for gems in later tests.
  GemAction::SetPictureSampler(nullptr);
}

// The argument is the row change, negative for downwards. The times follow 0.1577 * log2(rows +
// 1): three rows give 0.1577 * 2 = 0.3154 s, within the tolerance. Beyond six rows the last entry
// holds, so nine rows also take 0.4428 s.
TEST(GemAction, DiagonalSpeedsGrowWithTheLogOfTheRows) {
  GemWorld w;
  GemAction* gem = w.MakeGem(0, 0);
  const float want[] = {0, 0.1577f, 0.25f, 0.3155f, 0.3662f, 0.4077f, 0.4428f};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(gem->GetSpeed(-i), want[i], 1e-4) << i;
  EXPECT_NEAR(gem->GetSpeed(-9), want[6], 1e-4);  // past the table
}

// The director of the long run, answering the gems as well.
class PlayDirector : public TestDirector, public GemDirector {
 public:
  using TestDirector::TestDirector;
  // Turns here are played without a picked gem, so no gem takes itself for the dragged one.
  Object* GetPickedGem() const override { return nullptr; }
  bool IsInfiniteMode() const override { return supply.infiniteMode; }
};
using PlayWorld = GravityWorldT<GemAction, PlayDirector>;

// Whole turns with the real actor and its tweens: every queue reports once
// (a second report or a zero-length move would be logged, a missing one
// would hold the turn open), and the gems come to rest on their cells.
TEST(GemActionTurns, CascadesSettleWithTweenedGems) {
  RunLevel levels[] = {
      {"Specials", false, 5, {}, 0, nullptr},
      {"Infinite", true, 4, {}, 0, nullptr},
      {"Obstacles", false, 5, {}, 0, "..#...\n..S...\n......\n.=..S.\n......\n#...#.\n......\n"}};
  levels[0].info.chanceSplash = 1;
  levels[0].info.chanceOneMore = 1;
  levels[0].info.chanceEsnc = 9;
  for (const RunLevel& level : levels) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      // The flag outlives a world, so it is cleared before the next is built; the check below
      // confirms that the shared mode is this level's and not the previous one's.
      GemAction::initialized = false;
      PlayWorld w(level.infinite, &DressGem);
      EXPECT_EQ(GemAction::infiniteMode, level.infinite);
      TurnRunner<PlayWorld> run(w, level, seed);
      for (int turn = 0; turn < 12; ++turn) {
        const std::string where = std::string(level.name) + " seed " + std::to_string(seed) +
                                  " turn " + std::to_string(turn);
        ASSERT_TRUE(run.PlayTurn(3000)) << where;
        run.CheckAtRest(where);
        // A move left in a queue at rest would be one that never landed or was never removed, and
        // would delay the gem's next report.
        for (Object* g : w.gems) ASSERT_TRUE(PlayWorld::Actor(g)->mMoves.empty()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace gf::test
