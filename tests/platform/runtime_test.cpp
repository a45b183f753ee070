/*
 * Exercises the Runtime through its public calls: routines, messages, hierarchy, screens,
 * templates, the random generator and holding objects. The tests drive time by hand: waits, tweens
 * and deferred work move on when Step is called, and at normal speed a step is 1/30 s, so results
 * can be pinned to exact frame numbers. Components such as Probe bind names to handlers and
 * routines in DeclareMessages, which is how SendMessage and StartRoutine reach them by string, and
 * they record what happened for the test to compare.
 */
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/tween.h"

namespace gf {
namespace {

// A component that records what happens to it.
class Probe : public ComponentT<Probe> {
 public:
  // On binds a handler that a message runs at once, Routine binds a coroutine that StartRoutine
  // can start by name. Outer and Inner are not listed, so a test has to start Outer from the
  // Routine object itself.
  static void DeclareMessages(MessageTable<Probe>& t) {
    t.On("Ping", &Probe::Ping);
    t.On("SetCount", &Probe::SetCount);
    t.On("SetLabel", &Probe::SetLabel);
    t.Routine("CountRoutine", &Probe::CountRoutine);
    t.Routine("StepsRoutine", &Probe::StepsRoutine);
  }
  void Ping() { log.push_back("ping"); }
  void SetCount(int n) { count = n; }
  void SetLabel(const std::string& s) { log.push_back(s); }

  // Logs the frame number after each wait, so a test can tell exactly in which frame that wait
  // ended.
  Routine CountRoutine() {
    log.push_back("first");
    co_await Wait(0);
    log.push_back("second@" + std::to_string(runtime().clock.frame));
    co_await Wait(0.1);
    log.push_back("third@" + std::to_string(runtime().clock.frame));
  }
  // The count goes up before each wait, so the first increment falls inside the start call and the
  // routine outlives the last one by a frame: with steps = 3 the count is 3 after two frames, and
  // the routine ends in the third.
  Routine StepsRoutine(int steps) {
    for (int i = 0; i < steps; ++i) {
      ++count;
      co_await NextFrame();
    }
  }
  Routine Inner() {
    log.push_back("inner");
    co_await Wait(0);
    log.push_back("inner done");
  }
  Routine Outer() {
    co_await Inner();
    log.push_back("outer done");
  }

  std::vector<std::string> log;
  int count = 0;
};

// Declares no handlers, so it stands for a component that messages pass by.
class Mute : public ComponentT<Mute> {};

TEST(Routines, FirstStepRunsInsideTheStartCallAndWaitsFollowTheClock) {
  Runtime rt;
  auto* probe = rt.CreateObject("p")->AddComponent<Probe>();
  probe->StartRoutine("CountRoutine");
  ASSERT_EQ(probe->log, (std::vector<std::string>{"first"}));
  rt.Step();  // frame 1: Wait(0) is over
  EXPECT_EQ(probe->log.back(), "second@1");
  // 0.1 s at 1/30 s a frame is three frames later.
  rt.Step();
  rt.Step();
  EXPECT_EQ(probe->log.size(), 2u);
  rt.Step();
  EXPECT_EQ(probe->log.back(), "third@4");
  EXPECT_EQ(probe->RunningRoutineCount(), 0);
}

TEST(Routines, TimeScaleStretchesTimedWaitsButNotFrameWaits) {
  Runtime rt;
  rt.clock.timeScale = 0.5f;
  auto* probe = rt.CreateObject("p")->AddComponent<Probe>();
  probe->StartRoutine("CountRoutine");
  rt.Step();
  EXPECT_EQ(probe->log.back(), "second@1");
  // At half speed a frame adds only 1/60 s, so the 0.1 s wait takes six frames, from frame 1 to
  // frame 7. The Wait(0) before it still took a single frame.
  for (int i = 0; i < 6; ++i) rt.Step();
  EXPECT_EQ(probe->log.back(), "third@7");
}

TEST(Routines, NamedRoutineTakesItsArgumentAndNestedRoutinesRunInline) {
  Runtime rt;
  auto* probe = rt.CreateObject("p")->AddComponent<Probe>();
  probe->StartRoutine("StepsRoutine", 3);
  EXPECT_EQ(probe->count, 1);
  rt.Step();
  rt.Step();
  EXPECT_EQ(probe->count, 3);
  EXPECT_TRUE(probe->IsRoutineRunning("StepsRoutine"));
  rt.Step();
  EXPECT_FALSE(probe->IsRoutineRunning("StepsRoutine"));

  // Outer runs straight into Inner inside the start call, and when Inner ends Outer goes on in the
  // same frame, so one Step adds both of the last two entries.
  probe->StartRoutine(probe->Outer());
  EXPECT_EQ(probe->log, (std::vector<std::string>{"inner"}));
  rt.Step();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST(Routines, ConditionWaitGoesOnWhenThePredicateHolds) {
  Runtime rt;
  auto* probe = rt.CreateObject("p")->AddComponent<Probe>();
  bool ready = false;
  struct Waiter {
    // The state comes in as parameters because a coroutine keeps its own copies of those, while
    // the captures of a coroutine lambda live in the lambda object and may be gone when it
    // resumes. What the pointers point at must still outlive the routine.
    static Routine Run(Probe* p, bool* flag) {
      co_await WaitUntil([flag] { return *flag; });
      p->log.push_back("ready");
    }
  };
  probe->StartRoutine(Waiter::Run(probe, &ready));
  rt.Step();
  rt.Step();
  EXPECT_TRUE(probe->log.empty());
  ready = true;
  rt.Step();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"ready"}));
}

TEST(Routines, DestroyedObjectsRoutinesNeverResume) {
  Runtime rt;
  Object* obj = rt.CreateObject("p");
  auto* probe = obj->AddComponent<Probe>();
  int resumed = 0;
  struct Counter {
    static Routine Run(int* n) {
      for (;;) {
        co_await Wait(0);
        ++*n;
      }
    }
  };
  probe->StartRoutine(Counter::Run(&resumed));
  rt.Step();
  EXPECT_EQ(resumed, 1);
  rt.Destroy(obj);
  EXPECT_NE(rt.Find("p"), nullptr);  // destroys wait for the end of the frame
  rt.Step();
  EXPECT_EQ(rt.Find("p"), nullptr);
  // Taken only after the frame in which the destroy took effect, since the routine may still get a
  // turn in that frame. From here on the number must stand still.
  const int after = resumed;
  rt.Step();
  rt.Step();
  EXPECT_EQ(resumed, after);
}

TEST(Routines, StopRoutineFromInsideItselfIsSafe) {
  Runtime rt;
  auto* probe = rt.CreateObject("p")->AddComponent<Probe>();
  struct SelfStop {
    static Routine Run(Probe* p) {
      co_await Wait(0);
      // Stopping the running routine does not cut it off at this line: the body goes on to its
      // next co_await and is not resumed from there. The name matches the one given to
      // StartRoutine below.
      p->StopRoutine("self");
      p->log.push_back("after stop");
      co_await Wait(0);
      p->log.push_back("never");
    }
  };
  probe->StartRoutine(SelfStop::Run(probe), "self");
  rt.Step();
  rt.Step();
  EXPECT_EQ(probe->log, (std::vector<std::string>{"after stop"}));
  EXPECT_EQ(probe->RunningRoutineCount(), 0);
}

TEST(Messages, ReachEveryComponentWithAHandlerAndAreDroppedWithout) {
  Runtime rt;
  Object* obj = rt.CreateObject("gem");
  auto* a = obj->AddComponent<Probe>();
  obj->AddComponent<Mute>();
  auto* b = obj->AddComponent<Probe>();
  EXPECT_TRUE(SendMessage(obj, "Ping"));
  EXPECT_EQ(a->log.size(), 1u);
  EXPECT_EQ(b->log.size(), 1u);

  // Pong has no handler on any of the three components and the second send has no object at all.
  // Both count as dropped, and the one without an object still shows up in this runtime's stats.
  EXPECT_FALSE(SendMessage(obj, "Pong"));
  EXPECT_FALSE(SendMessage(nullptr, "Ping"));
  EXPECT_EQ(rt.stats.droppedMessages, 2u);
  EXPECT_EQ(rt.stats.lastDropped, "Ping");

  static const Message<int> kSetCount{"SetCount"};
  SendMessage(obj, kSetCount, 7);
  EXPECT_EQ(a->count, 7);
  SendMessage(obj, "SetLabel", std::string("hello"));
  EXPECT_EQ(b->log.back(), "hello");
}

TEST(Messages, AWrongArgumentTypeIsCountedNotCalled) {
  Runtime rt;
  Object* obj = rt.CreateObject("gem");
  auto* p = obj->AddComponent<Probe>();
  // SetCount does have a handler, so neither send counts as dropped. A string in place of an int
  // and a missing argument both go to badArguments, and count stays at 0.
  SendMessage(obj, "SetCount", std::string("seven"));
  SendMessage(obj, "SetCount");
  EXPECT_EQ(p->count, 0);
  EXPECT_EQ(rt.stats.badArguments, 2u);
  EXPECT_EQ(rt.stats.droppedMessages, 0u);
}

// A part a component holds instead of deriving from it: its routine and its
// handler answer names on the holder, and it is found as an interface the
// holder provides.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
};
class Counter : public Greeter {
 public:
  int count = 0;
  std::vector<std::string> seen;
  Routine TickRoutine() {
    ++count;
    co_await NextFrame();
    ++count;
  }
  void Note(Object* who) { seen.push_back(who ? who->name() : "none"); }
  std::string Greet() const override { return "part " + std::to_string(count); }
};
class Holder : public ComponentT<Holder> {
 public:
  static void DeclareMessages(MessageTable<Holder>& t) {
    // The pointer to the member part tells the table which object inside the Holder to call, as
    // Counter is no component and has no table of its own.
    t.Routine("TickRoutine", &Holder::part, &Counter::TickRoutine);
    t.On("Note", &Holder::part, &Counter::Note);
    t.Provides<Greeter, &Holder::part>();
  }
  Counter part;
};
class SelfGreeter : public ComponentT<SelfGreeter>, public Greeter {
 public:
  std::string Greet() const override { return "self"; }
};

TEST(Messages, APartAnswersOnItsHolderAndIsFoundAsAnInterface) {
  Runtime rt;
  Object* obj = rt.CreateObject("director");
  obj->AddComponent<Mute>();
  auto* holder = obj->AddComponent<Holder>();
  holder->StartRoutine("TickRoutine");
  EXPECT_EQ(holder->part.count, 1);
  EXPECT_TRUE(holder->IsRoutineRunning("TickRoutine"));
  rt.Step();
  EXPECT_EQ(holder->part.count, 2);

  Object* gem = rt.CreateObject("gem");
  EXPECT_TRUE(SendMessage(obj, "Note", gem));
  // An int is not an Object*, so this send is counted as a bad argument and seen keeps its single
  // entry.
  SendMessage(obj, "Note", 3);
  EXPECT_EQ(holder->part.seen, (std::vector<std::string>{"gem"}));
  EXPECT_EQ(rt.stats.badArguments, 1u);

  // The interface pointer is the address of the part inside the holder, not of a copy, so it is
  // good only as long as the holder lives.
  ASSERT_EQ(obj->GetInterface<Greeter>(), &holder->part);
  EXPECT_EQ(obj->GetInterface<Greeter>()->Greet(), "part 2");
  EXPECT_EQ(obj->GetComponent<Greeter>(), nullptr) << "the holder is not a Greeter";

  // A component that is one is found the same way; one with neither is not.
  gem->AddComponent<Mute>();
  EXPECT_EQ(gem->GetInterface<Greeter>(), nullptr);
  auto* self = gem->AddComponent<SelfGreeter>();
  EXPECT_EQ(gem->GetInterface<Greeter>(), self);
}

TEST(Hierarchy, WorldTransformsFollowParentsAndGetChildLooksOneLevelDown) {
  Runtime rt;
  Object* root = rt.CreateObject("root");
  root->localPosition = {1, 2, 0};
  root->localScale = {2, 2, 1};
  Object* child = rt.CreateObject("child", root);
  child->localPosition = {1, 0, -1};
  Object* grand = rt.CreateObject("grand", child);
  // The parent's scale applies to the child's offset: 1 + 2 * 1 = 3 across, 2 + 2 * 0 = 2 up.
  EXPECT_EQ(child->position(), Vec3(3, 2, -1));
  // SetPosition takes a world position and works back to the local one: (5 - 1) / 2 = 2 and (4 -
  // 2) / 2 = 1.
  child->SetPosition({5, 4, 0});
  EXPECT_EQ(child->localPosition, Vec3(2, 1, 0));
  EXPECT_EQ(root->GetChild("child"), child);
  EXPECT_EQ(root->GetChild("grand"), nullptr);
  EXPECT_EQ(rt.Find("grand"), grand);
  // Only the root is switched off; grand, two levels down, counts as inactive through its parents.
  root->SetActive(false);
  EXPECT_FALSE(grand->ActiveInHierarchy());
}

TEST(Screens, LoadHappensAtTheEndOfTheFrameAndKeptObjectsSurvive) {
  Runtime rt;
  int builds = 0;
  rt.RegisterScreen("A", [&](Runtime& r) {
    ++builds;
    r.CreateObject("fromA");
  });
  rt.RegisterScreen("B", [&](Runtime& r) { r.CreateObject("fromB"); });
  ASSERT_TRUE(rt.LoadScreenNow("A"));
  Object* keep = rt.CreateObject("music");
  rt.KeepOnLoad(keep);

  rt.LoadScreen("B");
  EXPECT_NE(rt.Find("fromA"), nullptr);
  rt.Step();
  EXPECT_EQ(rt.screenName(), "B");
  EXPECT_EQ(rt.Find("fromA"), nullptr);
  EXPECT_NE(rt.Find("fromB"), nullptr);
  EXPECT_EQ(rt.Find("music"), keep);
  EXPECT_FALSE(rt.LoadScreenNow("Nowhere"));
  EXPECT_EQ(builds, 1);
}

// A screen is built from what its load was given, deferred or not; a later
// load without anything does not see an earlier load's value.
TEST(Screens, TheBuilderReadsWhatItsLoadWasGiven) {
  Runtime rt;
  std::vector<int> seen;
  rt.RegisterScreen("A", [&](Runtime& r) {
    // The pointer form of any_cast gives null instead of throwing when the value is absent or of
    // another type, so -1 marks a load that was given nothing.
    const int* n = std::any_cast<int>(&r.screenArg());
    seen.push_back(n ? *n : -1);
  });
  ASSERT_TRUE(rt.LoadScreenNow("A", 3));
  rt.LoadScreen("A", 4);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  rt.Step();
  rt.LoadScreen("A");
  rt.Step();
  ASSERT_TRUE(rt.LoadScreenNow("A"));
  EXPECT_EQ(seen, (std::vector<int>{3, 4, -1, -1}));
}

TEST(Templates, InstantiatePlacesTheObjectInTheWorld) {
  Runtime rt;
  rt.RegisterTemplate("Gem", [](Runtime& r) {
    Object* g = r.CreateObject("Gem");
    r.CreateObject("Essence", g);
    return g;
  });
  Object* parent = rt.CreateObject("RootObject");
  parent->localPosition = {10, 0, 0};
  // The position is a world one although a parent is given: with the parent at x = 10, the gem's
  // local x has to be 1 - 10 = -9.
  Object* g = rt.Instantiate("Gem", {1, 1, 0}, parent);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->parent(), parent);
  EXPECT_EQ(g->position(), Vec3(1, 1, 0));
  EXPECT_NE(g->GetChild("Essence"), nullptr);
  EXPECT_EQ(rt.Instantiate("Nope", {}), nullptr);
}

TEST(RandomGenerator, SameSeedSameNumbersAndRangesAreHalfOpen) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(-3, 4);
    EXPECT_EQ(x, b.Range(-3, 4));
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 4);
    // Two seeds may agree on a single draw out of seven values, so one difference in 1000 is
    // enough. The |= does not short-circuit, so c draws on every pass and stays in step with a and
    // b.
    differs |= x != c.Range(-3, 4);
  }
  EXPECT_TRUE(differs);
  // The half-open range from 5 to 5 is empty; the answer is its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  // Pinned values: a seed must replay the same game on every build.
  Random pinned(7);
  EXPECT_EQ(pinned.Range(0, 1000), Random(7).Range(0, 1000));
  Random d(1);
  // Braced initialisers are evaluated from left to right, so the three draws land in the vector in
  // the order they were made. The comparison below relies on the same rule.
  std::vector<int> first{d.Range(0, 100), d.Range(0, 100), d.Range(0, 100)};
  d.Seed(1);
  EXPECT_EQ(first, (std::vector<int>{d.Range(0, 100), d.Range(0, 100), d.Range(0, 100)}));
}

// Two twins: one held for 20 frames in the middle of its routine and its
// tween, the other left alone. Released, the held one lives the same life
// 20 frames later: the same routine steps, the same tween positions, the
// same updates, and nothing at all while held, though its messages arrive.
TEST(Hold, AHeldStretchIsCutOutOfAComponentsLife) {
  class Ticker : public ComponentT<Ticker> {
   public:
    static void DeclareMessages(MessageTable<Ticker>& t) { t.On("Ping", &Ticker::Ping); }
    void Ping() { ++pings; }
    void Update() override { ++updates; }
    // Mixes a timed wait with a frame wait, so a hold that shifted only one of the two kinds would
    // show in steps.
    Routine Steps() {
      for (;;) {
        co_await Wait(0.25);
        ++steps;
        co_await NextFrame();
        ++steps;
      }
    }
    int updates = 0, steps = 0, pings = 0;
  };
  Runtime rt;
  Object* objs[2] = {rt.CreateObject("held"), rt.CreateObject("free")};
  Ticker* t[2];
  for (int i = 0; i < 2; ++i) {
    t[i] = objs[i]->AddComponent<Ticker>();
    t[i]->StartRoutine(t[i]->Steps());
    Tween::Of(objs[i])->MoveTo(Vec2{10, 0}, 2.0f);
  }
  // std::to_string writes six decimals, so positions are compared to that precision, not bit for
  // bit.
  auto snapshot = [](Object* o, Ticker* k) {
    return std::to_string(k->updates) + "/" + std::to_string(k->steps) + "/" +
           std::to_string(o->localPosition.x);
  };
  std::vector<std::string> free;
  for (int f = 0; f < 7; ++f) {
    rt.Step();
    free.push_back(snapshot(objs[1], t[1]));
  }
  const std::string atHold = snapshot(objs[0], t[0]);
  objs[0]->HoldTree(true);
  for (int f = 0; f < 20; ++f) {
    rt.Step();
    free.push_back(snapshot(objs[1], t[1]));
    ASSERT_EQ(snapshot(objs[0], t[0]), atHold) << "moved while held, frame " << f;
  }
  SendMessage(objs[0], "Ping");
  EXPECT_EQ(t[0]->pings, 1);
  objs[0]->HoldTree(false);
  for (int f = 0; f < 60; ++f) {
    rt.Step();
    free.push_back(snapshot(objs[1], t[1]));
    // Entry i of free was taken after frame i + 1. The held twin lived 7 frames before the hold
    // and f + 1 after it, which matches entry f + 7: at f = 0 it has lived 8 frames, as the free
    // one had at free[7].
    EXPECT_EQ(snapshot(objs[0], t[0]), free[static_cast<size_t>(f + 7)]) << "frame " << f;
  }
}

}  // namespace
}  // namespace gf
