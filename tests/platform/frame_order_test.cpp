// The runtime calls only the components with work in each phase; these
// check that the calls still come as a walk of the whole tree would make
// them when objects are made, moved, switched and destroyed mid-frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace gf {
namespace {

std::vector<std::string> gLog;

// Logs its calls; a hook may act in the middle of one.
class Actor : public ComponentT<Actor> {
 public:
  void Start() override { Note("start"); }
  void Update() override {
    Note("update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    Note("late");
    if (onLate) onLate();
  }
  void Note(const char* what) { gLog.push_back(name() + ":" + what); }
  std::function<void()> onUpdate, onLate;
};

// Has LateUpdate work once after each Wake, as a particle burst has.
class Sleeper : public ComponentT<Sleeper> {
 public:
  void LateUpdate() override {
    gLog.push_back(name() + ":late");
    if (onLate) onLate();
    WantLateUpdate(false);
  }
  void Wake() { WantLateUpdate(true); }
  std::function<void()> onLate;
};

// A second part of an object, logged with a "+".
class Part : public ComponentT<Part> {
 public:
  void Start() override { gLog.push_back(name() + ":+start"); }
  void Update() override { gLog.push_back(name() + ":+update"); }
  void LateUpdate() override { gLog.push_back(name() + ":+late"); }
};

std::vector<std::string> Frame(Runtime& rt) {
  gLog.clear();
  rt.Step();
  return gLog;
}

using Log = std::vector<std::string>;

TEST(FrameOrder, ChangesDuringUpdateLeaveThePhasesTheirListsAsTakenWhenTheyBegan) {
  Runtime rt;
  Object* a = rt.CreateObject("a");
  Object* b = rt.CreateObject("b");
  Object* c = rt.CreateObject("c");
  auto* actA = a->AddComponent<Actor>();
  b->AddComponent<Actor>();
  c->AddComponent<Actor>();
  // Switched off mid-Update, b still has its Update but not its LateUpdate;
  // d, made mid-Update, has LateUpdate before it ever starts.
  actA->onUpdate = [&] {
    b->SetActive(false);
    rt.CreateObject("d")->AddComponent<Actor>();
    actA->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(rt), (Log{"a:start", "b:start", "c:start", "a:update", "b:update", "c:update",
                            "a:late", "c:late", "d:late"}));

  // a moved under c walks after it; b back on takes its place before c.
  a->SetParent(c);
  b->SetActive(true);
  EXPECT_EQ(Frame(rt), (Log{"d:start", "b:update", "c:update", "a:update", "d:update", "b:late",
                            "c:late", "a:late", "d:late"}));

  rt.Destroy(c);  // with a under it
  EXPECT_EQ(Frame(rt).size(), 8u);
  EXPECT_EQ(Frame(rt), (Log{"b:update", "d:update", "b:late", "d:late"}));
}

TEST(FrameOrder, WokenDuringLateUpdateRunsThisFrameOnlyIfTheWalkHadNotPassedIt) {
  Runtime rt;
  auto sleeper = [&](const char* name) {
    Object* o = rt.CreateObject(name);
    return o->AddComponent<Sleeper>();
  };
  Sleeper* s1 = sleeper("s1");
  auto* waker = rt.CreateObject("w")->AddComponent<Actor>();
  Sleeper* s2 = sleeper("s2");
  Sleeper* s3 = sleeper("s3");
  Sleeper* s4 = sleeper("s4");
  s3->gameObject()->SetActive(false);
  EXPECT_EQ(Frame(rt), (Log{"w:start", "w:update", "s1:late", "w:late", "s2:late", "s4:late"}));
  EXPECT_EQ(Frame(rt), (Log{"w:update", "w:late"}));

  waker->onLate = [&] {
    s1->Wake();  // passed already: next frame
    // Switched off before its wake, s2 was on when the phase began.
    s2->gameObject()->SetActive(false);
    s2->Wake();
    // Switched on now, s3 was off when the phase began.
    s3->gameObject()->SetActive(true);
    s3->Wake();
    waker->onLate = nullptr;
  };
  s2->onLate = [&] { s4->Wake(); };  // a woken one wakes another further on
  EXPECT_EQ(Frame(rt), (Log{"w:update", "w:late", "s2:late", "s4:late"}));
  EXPECT_EQ(Frame(rt), (Log{"w:update", "s1:late", "w:late", "s3:late"}));
  EXPECT_EQ(Frame(rt), (Log{"w:update", "w:late"}));
}

TEST(FrameOrder, AWakeDuringLateUpdateGoesByTheTreeAsItWasWhenThePhaseBegan) {
  Runtime rt;
  Object* box1 = rt.CreateObject("box1");
  Sleeper* s = rt.CreateObject("s", box1)->AddComponent<Sleeper>();
  auto* waker = rt.CreateObject("w")->AddComponent<Actor>();
  Object* box2 = rt.CreateObject("box2");
  Sleeper* t = rt.CreateObject("t", box2)->AddComponent<Sleeper>();
  Frame(rt);
  waker->onLate = [&] {
    // Moved behind the waker now, s stood before it: passed already.
    s->gameObject()->SetParent(nullptr);
    s->Wake();
    // Its parent switched off now, t was on and still ahead.
    box2->SetActive(false);
    t->Wake();
    // Made now, it was nowhere when the phase began.
    rt.CreateObject("fresh")->AddComponent<Sleeper>()->Wake();
    waker->onLate = nullptr;
  };
  EXPECT_EQ(Frame(rt), (Log{"w:update", "w:late", "t:late"}));
  EXPECT_EQ(Frame(rt), (Log{"w:update", "w:late", "s:late", "fresh:late"}));
}

// A part added to an object that has parts (a tween's, most often) walks
// right behind them, before the object's children and what follows, whether
// added between frames or in the middle of one.
TEST(FrameOrder, APartAddedBesideOthersWalksRightBehindThem) {
  Runtime rt;
  Object* a = rt.CreateObject("a");
  a->AddComponent<Actor>();
  rt.CreateObject("a1", a)->AddComponent<Actor>();
  auto* b = rt.CreateObject("b")->AddComponent<Actor>();
  Frame(rt);
  a->AddComponent<Part>();
  EXPECT_EQ(Frame(rt), (Log{"a:+start", "a:update", "a:+update", "a1:update", "b:update", "a:late",
                            "a:+late", "a1:late", "b:late"}));
  // Added during b's Update, it has its LateUpdate in its place before it
  // ever starts, as a new object has.
  b->onUpdate = [&] {
    a->AddComponent<Part>();
    b->onUpdate = nullptr;
  };
  EXPECT_EQ(Frame(rt), (Log{"a:update", "a:+update", "a1:update", "b:update", "a:late", "a:+late",
                            "a:+late", "a1:late", "b:late"}));
  EXPECT_EQ(Frame(rt), (Log{"a:+start", "a:update", "a:+update", "a:+update", "a1:update",
                            "b:update", "a:late", "a:+late", "a:+late", "a1:late", "b:late"}));
}

}  // namespace
}  // namespace gf
