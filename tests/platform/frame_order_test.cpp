// The runtime calls only the components with work in each phase; these
// check that the calls still come as a walk of the whole tree would make
// them when objects are made, moved, switched and destroyed mid-frame.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"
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

// Objects from "a(b -c(~d)) e": a name, then its children in brackets. Each
// gets an Actor, but those whose name starts with '-' (nothing) or '~' (a
// Sleeper).
void Build(Runtime& rt, std::string_view& text, Object* parent) {
  while (!text.empty()) {
    const char ch = text.front();
    if (ch == ' ') {
      text.remove_prefix(1);
    } else if (ch == ')') {
      text.remove_prefix(1);
      return;
    } else {
      size_t end = 0;
      while (end < text.size() && text[end] != ' ' && text[end] != '(' && text[end] != ')') ++end;
      const size_t from = ch == '-' || ch == '~' ? 1 : 0;
      Object* o = rt.CreateObject(std::string(text.substr(from, end - from)), parent);
      if (ch == '~')
        o->AddComponent<Sleeper>();
      else if (ch != '-')
        o->AddComponent<Actor>();
      text.remove_prefix(end);
      if (!text.empty() && text.front() == '(') {
        text.remove_prefix(1);
        Build(rt, text, o);
      }
    }
  }
}

Object* O(Runtime& rt, const char* name) {
  return rt.Find(name);
}

// Makes an object when its own goes, as a burst leaving a spark would.
class Leaver : public ComponentT<Leaver> {
 public:
  void OnDestroy() override { runtime().CreateObject("spark")->AddComponent<Actor>(); }
};

enum class When { kBetweenFrames, kInUpdate, kInLateUpdate };

struct TreeChange {
  const char* what;
  const char* tree;  // after "w", the object whose Update or LateUpdate acts
  When when;
  std::function<void(Runtime&)> act;
  bool countsTheTree;  // whether the tree is counted again for it
  int frames = 1;      // acts in this many frames in a row
};

struct Outcome {
  Log log;
  uint32_t counts = 0;
  uint64_t mismatches = 0;
};

Outcome Play(const TreeChange& change, bool countEveryChange) {
  Runtime rt;
  rt.checkLists = true;
  rt.countEveryChange = countEveryChange;
  rt.RegisterScreen("next", [](Runtime& r) {
    std::string_view tree = "x(y) z";
    Build(r, tree, nullptr);
  });
  auto* w = rt.CreateObject("w")->AddComponent<Actor>();
  std::string_view tree = change.tree;
  Build(rt, tree, nullptr);
  Frame(rt);
  Frame(rt);
  Outcome out;
  const uint32_t counted = rt.treeCounts();
  bool due = false;
  auto hook = [&] {
    if (due) change.act(rt);
    due = false;
  };
  if (change.when == When::kInUpdate) w->onUpdate = hook;
  if (change.when == When::kInLateUpdate) w->onLate = hook;
  for (int i = 0; i < change.frames; ++i) {
    if (change.when == When::kBetweenFrames)
      change.act(rt);
    else
      due = true;
    for (const std::string& line : Frame(rt)) out.log.push_back(line);
  }
  for (const std::string& line : Frame(rt)) out.log.push_back(line);
  out.counts = rt.treeCounts() - counted;
  out.mismatches = rt.stats.listMismatches;
  return out;
}

// Every change keeps the work lists those of a walk of the whole tree (the
// runtime compares them after each read), runs the same calls in the same
// order as counting the whole tree for each change does, and has the tree
// counted only where it must be.
TEST(FrameOrder, ChangesToTheTreeTakePlacesBetweenTheirNeighboursInTheWalk) {
  auto make = [](const char* name, const char* parent, bool part = true) {
    return [=](Runtime& rt) {
      Object* o = rt.CreateObject(name, parent ? O(rt, parent) : nullptr);
      if (part) o->AddComponent<Actor>();
    };
  };
  auto move = [](const char* name, const char* parent) {
    return [=](Runtime& rt) { O(rt, name)->SetParent(parent ? O(rt, parent) : nullptr); };
  };
  const std::vector<TreeChange> changes = {
      {"a new root", "a(b c) d", When::kInUpdate, make("n", nullptr), false},
      {"a new last child", "a(b(e) c) d", When::kInUpdate, make("n", "a"), false},
      {"a new first child of an object without parts", "-a -b(-e) d", When::kBetweenFrames,
       make("n", "a"), false},
      {"a new child behind children without parts", "a(b(-x -y) -z) d", When::kInUpdate,
       make("n", "a"), false},
      {"a new object whose child had its part first", "a(b) d", When::kInUpdate,
       [](Runtime& rt) {
         Object* n = rt.CreateObject("n", O(rt, "a"));
         rt.CreateObject("m", n)->AddComponent<Actor>();
         n->AddComponent<Actor>();
       },
       false},
      {"a part added to an object with children", "a(b c) d", When::kInUpdate,
       [](Runtime& rt) { O(rt, "a")->AddComponent<Part>(); }, false},
      {"parts and children added to one object in turns", "a(b) d", When::kInUpdate,
       [](Runtime& rt) {
         for (int i = 0; i < 20; ++i) {
           O(rt, "a")->AddComponent<Part>();
           rt.CreateObject("k" + std::to_string(i), O(rt, "a"))->AddComponent<Actor>();
         }
       },
       false},
      {"parts added behind the same one until their gap is used up", "a(b) d",
       When::kBetweenFrames, [](Runtime& rt) { O(rt, "a")->AddComponent<Part>(); }, true, 300},
      {"more new objects at once than are placed between counts", "a d", When::kInUpdate,
       [](Runtime& rt) {
         for (int i = 0; i < 400; ++i)
           rt.CreateObject("n" + std::to_string(i), O(rt, "a"))->AddComponent<Actor>();
       },
       true},
      {"a move to a later parent", "a(b(e) c) d(f)", When::kInUpdate, move("b", "d"), false},
      {"a move to an earlier parent", "a(b(e) c) d(f)", When::kInUpdate, move("f", "a"), false},
      {"a move to the roots", "a(b(e) c) d", When::kBetweenFrames, move("b", nullptr), false},
      {"a move of an object without parts of its own", "a(-b(e f)) d", When::kInUpdate,
       move("b", "d"), false},
      {"a move of objects made in the same frame", "a(b) d", When::kInUpdate,
       [](Runtime& rt) {
         Object* n = rt.CreateObject("n");
         n->AddComponent<Actor>();
         rt.CreateObject("n1", n)->AddComponent<Actor>();
         n->SetParent(O(rt, "a"));
       },
       false},
      {"a move during LateUpdate", "a(b(e) c) d", When::kInLateUpdate, move("b", "d"), false},
      {"sleepers moved during LateUpdate and woken", "~s a(b) ~t", When::kInLateUpdate,
       [](Runtime& rt) {
         // Each runs at the place it had when the phase began.
         O(rt, "t")->SetParent(O(rt, "a"));
         O(rt, "t")->GetComponent<Sleeper>()->Wake();
         O(rt, "s")->SetParent(O(rt, "b"));
         O(rt, "s")->GetComponent<Sleeper>()->Wake();
       },
       false},
      {"a new object during LateUpdate", "a(b) d", When::kInLateUpdate, make("n", "a"), false},
      {"a new object destroyed in its first frame", "a(b) d", When::kInUpdate,
       [](Runtime& rt) {
         Object* n = rt.CreateObject("n", O(rt, "a"));
         n->AddComponent<Actor>();
         rt.Destroy(n);
       },
       false},
      {"a part added to an object destroyed in the same frame", "a(b) d", When::kInUpdate,
       [](Runtime& rt) {
         O(rt, "a")->AddComponent<Part>();
         rt.Destroy(O(rt, "a"));
       },
       false},
      {"an object made while another is destroyed", "a(b) d", When::kInUpdate,
       [](Runtime& rt) {
         O(rt, "b")->AddComponent<Leaver>();
         rt.Destroy(O(rt, "a"));
       },
       true},
      {"an object kept on load", "a(b(e)) d", When::kInUpdate,
       [](Runtime& rt) { rt.KeepOnLoad(O(rt, "b")); }, false},
      {"a screen load", "a(b) d", When::kInUpdate, [](Runtime& rt) { rt.LoadScreen("next"); },
       true},
  };
  for (const TreeChange& change : changes) {
    SCOPED_TRACE(change.what);
    const Outcome placed = Play(change, false);
    const Outcome counted = Play(change, true);
    EXPECT_EQ(placed.mismatches, 0u);
    EXPECT_EQ(counted.mismatches, 0u);
    EXPECT_EQ(placed.log, counted.log);
    EXPECT_EQ(placed.counts > 0, change.countsTheTree) << placed.counts << " counts";
  }
}

// Changes drawn at random, between frames and in the middle of Update and
// LateUpdate: the same calls as with the tree counted for each change.
TEST(FrameOrder, RandomChangesRunAsIfTheTreeWereCountedForEach) {
  auto run = [](uint64_t seed, bool countEveryChange, uint32_t* counts) {
    Runtime rt;
    rt.checkLists = true;
    rt.countEveryChange = countEveryChange;
    Random rng(seed);
    std::vector<ObjectRef> objects;
    std::vector<std::pair<ObjectRef, Sleeper*>> sleepers;
    int made = 0;
    auto pick = [&]() -> Object* {
      if (objects.empty()) return nullptr;
      Object* o = objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))].Get();
      return o && !o->destroyPending ? o : nullptr;
    };
    auto change = [&] {
      switch (rng.Range(0, 6)) {
        case 0: {  // a new object, under another or a root
          Object* parent = rng.Range(0, 3) ? pick() : nullptr;
          Object* o = rt.CreateObject("o" + std::to_string(++made), parent);
          objects.emplace_back(o);
          if (const int kind = rng.Range(0, 4); kind == 1)
            sleepers.emplace_back(o, o->AddComponent<Sleeper>());
          else if (kind > 1)
            o->AddComponent<Actor>();
          break;
        }
        case 1:
          if (Object* o = pick()) o->AddComponent<Part>();
          break;
        case 2:
          if (Object* o = pick()) o->SetParent(rng.Range(0, 4) ? pick() : nullptr);
          break;
        case 3:
          if (Object* o = pick(); o && rng.Range(0, 2)) rt.Destroy(o);
          break;
        case 4:
          if (Object* o = pick()) o->SetActive(!o->activeSelf());
          break;
        case 5:
          if (!sleepers.empty()) {
            auto& [ref, s] = sleepers[static_cast<size_t>(rng.Range(0, static_cast<int>(sleepers.size())))];
            if (ref.Get()) s->Wake();
          }
          break;
      }
    };
    auto* w = rt.CreateObject("w")->AddComponent<Actor>();
    Log log;
    for (int frame = 0; frame < 120; ++frame) {
      const int between = rng.Range(0, 4), inUpdate = rng.Range(0, 4), inLate = rng.Range(0, 4);
      for (int i = 0; i < between; ++i) change();
      w->onUpdate = [&, inUpdate] {
        for (int i = 0; i < inUpdate; ++i) change();
      };
      w->onLate = [&, inLate] {
        for (int i = 0; i < inLate; ++i) change();
      };
      for (const std::string& line : Frame(rt)) log.push_back(line);
      // The destroyed ones are gone now: forget them.
      std::erase_if(objects, [](const ObjectRef& r) { return !r.Get(); });
      std::erase_if(sleepers, [](const auto& s) { return !s.first.Get(); });
    }
    EXPECT_EQ(rt.stats.listMismatches, 0u);
    *counts = rt.treeCounts();
    return log;
  };
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    uint32_t placedCounts = 0, countedCounts = 0;
    const Log placed = run(seed, false, &placedCounts);
    const Log counted = run(seed, true, &countedCounts);
    EXPECT_EQ(placed, counted);
    EXPECT_LT(placedCounts * 2, countedCounts);
  }
}

}  // namespace
}  // namespace gf
