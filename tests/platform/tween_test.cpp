#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {
namespace {

// Hears tween callbacks and writes down in which frame they came.
class Recorder : public ComponentT<Recorder> {
 public:
  static void DeclareMessages(MessageTable<Recorder>& t) {
    t.On("Done", &Recorder::Done);
    t.On("Tick", &Recorder::Tick);
    t.Routine("MoveLaterRoutine", &Recorder::MoveLaterRoutine);
  }
  void Done(int p) { done.push_back({static_cast<int>(runtime().clock.frame), p}); }
  void Tick(float v) { ticks.push_back(v); }
  // Starts a tween and a wait of the same length from inside a frame.
  Routine MoveLaterRoutine(float seconds) {
    co_await Wait(0);
    Tween::Of(gameObject())->MoveTo(Vec2{1, 0}, seconds).OnComplete("Done", 1);
    co_await Wait(seconds);
    waitOver = static_cast<int>(runtime().clock.frame);
  }

  struct Call {
    int frame, arg;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> done;
  std::vector<float> ticks;
  int waitOver = -1;
};

// Plays queued moves one after another and reports once the queue is empty,
// the way board pieces follow the board.
class Mover : public ComponentT<Mover> {
 public:
  static void DeclareMessages(MessageTable<Mover>& t) { t.On("OnPlayMove", &Mover::OnPlayMove); }
  struct Move {
    Vec2 to;
    float seconds;
    Ease ease;
  };
  void Queue(Move m) {
    moves.push_back(m);
    if (moves.size() == 1) Play();
  }
  void Play() {
    Tween::Of(gameObject())
        ->MoveTo(moves.front().to, moves.front().seconds, moves.front().ease)
        .OnComplete("OnPlayMove", 3);
  }
  void OnPlayMove(int) {
    moves.erase(moves.begin());
    if (!moves.empty())
      Play();
    else
      endFrames.push_back(static_cast<int>(runtime().clock.frame));
  }
  std::vector<Move> moves;
  std::vector<int> endFrames;
};

struct Scene {
  Runtime rt;
  Object* obj = rt.CreateObject("thing");
  Recorder* rec = obj->AddComponent<Recorder>();
  Tweener* tw = Tween::Of(obj);
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  // Steps until the first "Done"; the frame it came in, or -1.
  int FrameOfDone(int limit = 400) {
    for (int i = 0; i < limit && rec->done.empty(); ++i) rt.Step();
    return rec->done.empty() ? -1 : rec->done.front().frame;
  }
};

TEST(Tween, OfGivesOneComponentPerObject) {
  Scene s;
  EXPECT_EQ(Tween::Of(s.obj), s.tw);
  EXPECT_EQ(Tween::Of(nullptr), nullptr);
}

struct TimingCase {
  float duration, delay;
  int landingFrame;
};

TEST(Tween, LandsInTheFirstFrameThatCoversDelayAndDuration) {
  const TimingCase cases[] = {
      {0, 0, 1},                          // zero length: the next frame
      {1.0f / 30, 0, 1},                  // one step
      {0.25f, 0, 8},                      // 7.5 steps round up
      {1, 0, 30},        {0.98f, 0, 30},  // a seven-row drop
      {0.5f, 0.5f, 30},  {0.3f, 0.1f, 12},
  };
  for (const auto& c : cases) {
    Scene s;
    s.tw->MoveTo(Vec2{4, 0}, c.duration).SetDelay(c.delay).OnComplete("Done", 0);
    EXPECT_EQ(s.FrameOfDone(), c.landingFrame) << c.duration << " s after " << c.delay << " s";
    EXPECT_EQ(s.obj->position().x, 4.0f);
    EXPECT_EQ(s.rec->done.size(), 1u);
  }
}

TEST(Tween, StartedInsideAFrameLandsWhenAWaitOfTheSameLengthEnds) {
  Scene s;
  s.rec->StartRoutine("MoveLaterRoutine", 0.3f);
  s.Frames(20);
  ASSERT_EQ(s.rec->done.size(), 1u);
  EXPECT_EQ(s.rec->done[0].frame, s.rec->waitOver);
  EXPECT_EQ(s.rec->done[0].frame, 10);  // started in frame 1, 9 steps of 1/30 s
}

TEST(Tween, TimeScaleStretchesAndPauseHoldsTheRun) {
  Scene s;
  s.rt.clock.timeScale = 0.5f;
  s.tw->MoveTo(Vec2{1, 0}, 0.1f).OnComplete("Done", 0);
  EXPECT_EQ(s.FrameOfDone(), 6);

  Scene p;
  p.tw->MoveTo(Vec2{3, 0}, 0.2f).OnComplete("Done", 0);  // 6 frames
  p.Frames(3);
  const float halfway = p.obj->position().x;
  EXPECT_FLOAT_EQ(halfway, 1.5f);
  p.tw->Pause();
  p.Frames(10);
  EXPECT_EQ(p.obj->position().x, halfway);
  EXPECT_TRUE(p.rec->done.empty());
  p.tw->Resume();
  EXPECT_EQ(p.FrameOfDone(), 16);
}

TEST(Tween, StopLeavesTheObjectWhereItIsWithoutCompletion) {
  Scene s;
  s.tw->MoveTo(Vec2{3, 0}, 0.2f).OnComplete("Done", 0);
  s.Frames(2);
  s.tw->Stop(TweenChannel::Position);
  const Vec3 at = s.obj->position();
  s.Frames(10);
  EXPECT_EQ(s.obj->position(), at);
  EXPECT_TRUE(s.rec->done.empty());
  EXPECT_FALSE(s.tw->IsPlaying());
}

struct EaseCase {
  Ease ease;
  float atHalf;
};

TEST(Tween, CurvesStartAndEndExactlyAndBendAsNamed) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f},        {Ease::QuadIn, 0.25f},       {Ease::QuadOut, 0.75f},
      {Ease::QuadInOut, 0.5f},     {Ease::CubicIn, 0.125f},     {Ease::CubicOut, 0.875f},
      {Ease::CubicInOut, 0.5f},    {Ease::QuartIn, 0.0625f},    {Ease::QuartOut, 0.9375f},
      {Ease::QuartInOut, 0.5f},    {Ease::ExpoIn, 0.03125f},    {Ease::ExpoOut, 0.96875f},
      {Ease::ExpoInOut, 0.5f},     {Ease::BackIn, -0.0876975f},  // dips behind the start first
      {Ease::BackOut, 1.0876975f},                               // overshoots the end
      {Ease::BackInOut, 0.5f},
  };
  for (const auto& c : cases) {
    const int e = static_cast<int>(c.ease);
    EXPECT_EQ(EaseValue(c.ease, 0), 0.0f) << e;
    EXPECT_EQ(EaseValue(c.ease, 1), 1.0f) << e;
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5) << e;

    // A real run: halfway it stands where the curve says, and it lands on
    // the target to the last bit.
    Scene s;
    s.obj->localPosition = {1, 0, 0};
    s.tw->MoveTo(Vec2{1.3f + 2.4f, 0}, 1.0f, c.ease).OnComplete("Done", 0);
    s.Frames(15);
    EXPECT_NEAR(s.obj->position().x, 1 + 2.7f * c.atHalf, 1e-4) << e;
    s.FrameOfDone();
    EXPECT_EQ(s.obj->position().x, 1.3f + 2.4f) << e;
  }
}

TEST(Tween, EachAxisKeepsItsTargetAndUnsetAxesAreLeftAlone) {
  Scene s;
  s.obj->localPosition = {0, 0, 5};
  // A move out to the left, then up while it runs: the left target stays.
  s.tw->Move({.x = -15}, 0.1f, Ease::BackIn);
  s.Frames(1);
  s.tw->Move({.y = 15}, 0.1f, Ease::BackIn).OnComplete("Done", 0);
  s.obj->localPosition.z = 7;  // depth was never a target: nobody fights over it
  s.FrameOfDone();
  EXPECT_EQ(s.obj->position(), Vec3(-15, 15, 7));
  EXPECT_EQ(s.tw->Target(TweenChannel::Position, 0), -15.0f);
  EXPECT_EQ(s.tw->Target(TweenChannel::Position, 2), std::nullopt);

  // Two tween components on one object, one per axis, run side by side.
  Scene two;
  auto* other = two.obj->AddComponent<Tweener>();
  two.tw->Move({.x = 3}, 0.2f);
  other->Move({.y = -6}, 0.4f).OnComplete("Done", 0);
  two.Frames(3);
  EXPECT_FLOAT_EQ(two.obj->position().x, 1.5f);
  EXPECT_FLOAT_EQ(two.obj->position().y, -1.5f);
  two.FrameOfDone();
  EXPECT_EQ(two.obj->position(), Vec3(3, -6, 0));

  // Scale of one axis, as a gauge bar fills.
  Scene bar;
  bar.obj->localScale = {0, 0.5f, 1};
  bar.tw->Scale({.x = 1}, 0.3f).OnComplete("Done", 0);
  bar.FrameOfDone();
  EXPECT_EQ(bar.obj->localScale, Vec3(1, 0.5f, 1));
}

TEST(Tween, ColourTweensDriveTheRenderersAndAlphaAloneKeepsTheHue) {
  Scene s;
  auto* sprite = s.obj->AddComponent<SpriteRenderer>();
  sprite->color = {0.2f, 0.4f, 0.6f, 1};
  s.tw->AlphaTo(0.3f, 0.6f, Ease::ExpoIn).OnComplete("Done", 0);
  s.FrameOfDone();
  EXPECT_EQ(sprite->color, Color(0.2f, 0.4f, 0.6f, 0.3f));

  s.rec->done.clear();
  s.tw->ColorTo({0, 1, 0, 1}, 0.1f).OnComplete("Done", 0);
  s.FrameOfDone();
  EXPECT_EQ(sprite->color, Color(0, 1, 0, 1));
}

TEST(Tween, LoopsRestartPingPongsReturnAndCompletionComesAfterTheLastRun) {
  // A gear: 180 degrees in 3 s, for ever, each turn from the start angle.
  Scene gear;
  gear.tw->RotateTo(180, 3).SetLoop(LoopType::Loop).OnComplete("Done", 0);
  gear.Frames(45);
  EXPECT_NEAR(gear.obj->localRotation, 90, 1e-3);
  gear.Frames(60);
  EXPECT_NEAR(gear.obj->localRotation, 30, 1e-3);
  gear.Frames(300);
  EXPECT_TRUE(gear.rec->done.empty());

  Scene loop;
  loop.tw->MoveTo(Vec2{3, 0}, 0.1f).SetLoop(LoopType::Loop, 2).OnComplete("Done", 0);
  loop.Frames(4);  // one step into the second run
  EXPECT_FLOAT_EQ(loop.obj->position().x, 1);
  EXPECT_EQ(loop.FrameOfDone(), 6);
  EXPECT_EQ(loop.obj->position().x, 3.0f);

  Scene pong;
  pong.obj->localPosition = {1, 0, 0};
  pong.tw->MoveTo(Vec2{4, 0}, 0.1f, Ease::QuadIn)
      .SetLoop(LoopType::PingPong, 2)
      .OnComplete("Done", 0);
  pong.Frames(3);
  EXPECT_NEAR(pong.obj->position().x, 4, 1e-5);
  pong.Frames(1);  // the way back is the way there reversed
  EXPECT_NEAR(pong.obj->position().x, 1 + 3 * EaseValue(Ease::QuadIn, 2.0f / 3), 1e-5);
  EXPECT_EQ(pong.FrameOfDone(), 6);
  EXPECT_EQ(pong.obj->position().x, 1.0f);
}

TEST(Tween, ValueTweensReportEveryStepAndEndOnTheExactValue) {
  Scene s;
  s.tw->ValueTo(0, 10, 0.1f).OnUpdate("Tick").OnComplete("Done", 5);
  s.Frames(5);
  ASSERT_EQ(s.rec->ticks.size(), 3u);
  EXPECT_NEAR(s.rec->ticks[0], 10.0f / 3, 1e-4);
  EXPECT_NEAR(s.rec->ticks[1], 20.0f / 3, 1e-4);
  EXPECT_EQ(s.rec->ticks[2], 10.0f);
  EXPECT_EQ(s.rec->done, (std::vector<Recorder::Call>{{3, 5}}));
  EXPECT_EQ(s.tw->Track(TweenChannel::Value).value(), 10.0f);
  EXPECT_EQ(s.obj->position(), Vec3());  // a value tween moves nothing
}

TEST(Tween, ACompletionMayStartTheNextMoveOnTheSameChannel) {
  Runtime rt;
  Object* gem = rt.CreateObject("gem");
  gem->localPosition = {3, 4, 0};
  auto* mover = gem->AddComponent<Mover>();
  // One row diagonally, then two rows down.
  mover->Queue({{4, 3}, 0.1577f, Ease::Linear});
  mover->Queue({{4, 1}, 0.28f, Ease::QuadIn});
  for (int i = 0; i < 40; ++i) rt.Step();
  EXPECT_EQ(gem->position(), Vec3(4, 1, 0));
  // 0.1577 s is 5 frames; the drop starts there and takes 9 more.
  EXPECT_EQ(mover->endFrames, (std::vector<int>{14}));
}

TEST(Tween, TargetsSetOnANewComponentPlayOnceByThemselvesInTheNextFrame) {
  Scene s;
  s.tw->SetTargets(TweenChannel::Position, {.x = 2, .y = 1.5f, .z = -4}).SetDuration(0);
  EXPECT_EQ(s.obj->position(), Vec3());
  s.Frames(1);
  EXPECT_EQ(s.obj->position(), Vec3(2, 1.5f, -4));
  // Once anything has played, set targets wait to be played.
  s.tw->SetTargets(TweenChannel::Position, {.x = 5});
  s.Frames(3);
  EXPECT_EQ(s.obj->position().x, 2);
  s.tw->Play(TweenChannel::Position).SetDuration(0.6f).OnComplete("Done", 0);
  EXPECT_EQ(s.FrameOfDone(), 22);
  EXPECT_EQ(s.obj->position(), Vec3(5, 1.5f, -4));

  s.tw->Reset();
  EXPECT_EQ(s.tw->Target(TweenChannel::Position, 0), std::nullopt);
  EXPECT_FALSE(s.tw->IsPlaying());
}

TEST(Tween, CallbacksToADestroyedTargetAreDroppedNotDelivered) {
  Scene s;
  Object* listener = s.rt.CreateObject("listener");
  auto* rec = listener->AddComponent<Recorder>();
  s.tw->MoveTo(Vec2{1, 0}, 0.1f).OnComplete("Done", 0).SetCallbackTarget(listener);
  s.Frames(3);
  EXPECT_EQ(rec->done.size(), 1u);
  EXPECT_TRUE(s.rec->done.empty());

  s.tw->MoveTo(Vec2{2, 0}, 0.2f).OnComplete("Done", 0).SetCallbackTarget(listener);
  s.rt.Destroy(listener);
  const auto dropped = s.rt.stats.droppedMessages;
  s.Frames(8);
  EXPECT_EQ(s.obj->position().x, 2);
  EXPECT_EQ(s.rt.stats.droppedMessages, dropped + 1);
  EXPECT_EQ(s.rt.stats.lastDropped, "Done");
}

}  // namespace
}  // namespace gf
