#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace gf {

// The game clock: a fixed step per frame, scaled. Game logic reads only this.
struct Clock {
  static constexpr float kStep = 1.0f / 30.0f;
  uint64_t frame = 0;  // frames run so far
  double time = 0;     // scaled game time, seconds
  double unscaledTime = 0;
  float deltaTime = 0;  // scaled step of the current frame
  float timeScale = 1;
  int targetFrameRate = 30;
  int vSyncCount = 2;
};

struct RuntimeStats {
  uint64_t droppedMessages = 0;
  std::string lastDropped;
  uint64_t badArguments = 0;
  uint64_t routineFailures = 0;
  uint64_t listMismatches = 0;  // with Runtime::checkLists
};

// Builds a screen's objects into the runtime.
using ScreenBuilder = std::function<void(Runtime&)>;
// Makes one object of a template (at the origin; Instantiate places it).
using TemplateBuilder = std::function<Object*(Runtime&)>;

// Holds the loaded screen's objects and runs frames. A backend drives each
// frame as: fill `input` (Input::BeginFrame, then the frame's events) →
// Step() → CollectDraws() into a cleared list → sort it back to front and
// paint it through `camera`. platform/headless/headless_backend.h is the
// smallest complete example.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime the game's objects live in (the last one constructed and
  // still alive). Components reach theirs through Component::runtime().
  static Runtime* Current();
  // Makes `rt` the current runtime and returns the one that was (for a
  // runtime kept aside, such as the bots' model, while it is used).
  static Runtime* SetCurrent(Runtime* rt);

  Clock clock;
  Input input;
  Camera camera;
  RuntimeStats stats;
  RoutineClock routineClock;  // what routines' waits are measured against
  // Called first in every Step with the input the backend filled and the
  // number of the frame about to run. It is the one door through which input
  // reaches the game in every backend, so a recorder sees exactly what the
  // game reads and a replay may put back what was recorded.
  std::function<void(Input&, uint64_t frame)> inputHook;
  // Called at every screen load, after the old screen went and before the
  // new one is built with what the hook changed (the game's language).
  std::function<void(const std::string& screen)> loadHook;

  // Objects.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // First object with the name, depth-first through the roots in order.
  Object* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // Destroyed at the end of the frame (children too).
  void Destroy(Object* obj);
  // Survives the next screen loads.
  void KeepOnLoad(Object* obj);

  // Screens.
  void RegisterScreen(std::string name, ScreenBuilder builder);
  bool HasScreen(std::string_view name) const;
  // Takes effect at the end of the current frame. `arg` is what the screen
  // is given to build from (the game screen: the level and mode to play);
  // its builder reads it as screenArg().
  void LoadScreen(std::string_view name, std::any arg = {});
  // Takes effect now: for start-up and tests, never from inside a frame.
  bool LoadScreenNow(std::string_view name, std::any arg = {});
  // What the load of the current screen was given; empty when nothing.
  const std::any& screenArg() const { return screenArg_; }
  const std::string& screenName() const { return screenName_; }
  const std::string& pendingScreen() const { return pendingScreen_; }

  // Templates.
  void RegisterTemplate(std::string name, TemplateBuilder builder);
  Object* Instantiate(std::string_view templateName, Vec3 position, Object* parent = nullptr);

  // Runs one frame. The order within a frame is fixed:
  //   1. input       — the backend has filled `input` before the call
  //   2. Start, then Update of every active component
  //   3. routines that are due
  //   4. LateUpdate (tweens)
  //   5. deferred destroys
  //   6. deferred screen load
  // Rendering follows, by the backend, from CollectDraws().
  void Step();

  // Everything active that draws, in hierarchy order (the backend sorts).
  void CollectDraws(DrawList& out) const;

  // Calls fn for every object, depth-first, parents before children.
  void ForEachObject(const std::function<void(Object&)>& fn) const;

  void NoteDropped(std::string_view msg);

  // For tests: after every read of a work list, compare all the lists with
  // those a walk of the whole tree gives, and count each difference in
  // stats.listMismatches.
  bool checkLists = false;
  // For tests: every change to the tree has it counted again, as it was
  // before places were found locally; what runs must not differ.
  bool countEveryChange = false;
  // How many times the whole tree was counted.
  uint32_t treeCounts() const { return count_ - 1; }

 private:
  friend class Object;
  friend class Component;

  // The components that have something to do in a phase of the frame, each
  // list in hierarchy order: the order a walk of the whole tree would meet
  // them in, which is what replays depend on. A component joins a list when
  // it may have work (on being added, on starting a routine, on asking for
  // LateUpdate) and is dropped when a frame finds it without any, so idle
  // objects cost nothing.
  //
  // The lists are kept sorted by each component's place (order_): a number
  // that grows along the walk, parents' components before their children's,
  // the roots in turn. A count of the whole tree (Recount) gives them
  // kOrderStride apart. Between counts, a component added to an object, and
  // the components of an object moved by SetParent, take places between
  // those of their neighbours in the walk (Place, Moved), found by looking
  // only around them; the moved ones leave the lists and join them again at
  // their new places. The tree is counted again, in one walk before a list
  // is next read, only when that cannot be done: the places left between
  // the neighbours are too few, more than kPlaceCap components were placed
  // since a list was last read (a screen being built), or objects are being
  // destroyed; and at every screen load. A move during LateUpdate keeps the
  // places the phase began with aside for it (lateMoved_).
  enum WorkList : uint8_t { kToStart, kToUpdate, kWithRoutines, kToLateUpdate, kWorkLists };
  void Enlist(Component& c, WorkList list);
  void TreeChanged();
  // Gives a component just added to its object (its last) a place, or marks
  // the tree changed.
  void Place(Component& c);
  // Places the components of an object just moved to its new parent.
  void Moved(const Object& o);
  // A component going away leaves the lists it is on; the others keep
  // their places, so the tree need not be counted again.
  void Forget(Component& c);
  // The LateUpdate phase runs the components that were active when it began
  // and wanted it, and those that ask for it during the phase, if they were
  // active when it began and the walk of the tree had not passed them yet
  // (JoinLate). For "were active", the state objects had before the phase's
  // first change to their switch or parent is noted here; for "passed", the
  // places they had when it began (one moved during the phase has a new one
  // for the lists).
  void NoteLateChange(const Object& o);
  void JoinLate(Component& c);
  bool ActiveWhenLateBegan(const Object& o) const;
  // Where the component stood when the phase began.
  uint64_t LatePlace(const Component& c) const;
  void RunLateUpdates();
  void Recount();
  // The placed components (Component::placed_) stand on no list until the
  // next list is read; then they join the lists of their bits and count as
  // counted.
  void SettlePlaced();
  static constexpr uint64_t kOrderStride = uint64_t{1} << 20;
  // The most a placement moves on from its predecessor, leaving the rest of
  // the gap for what comes after it (a tween's Tweener behind its object's
  // last component, the next child of the same parent).
  static constexpr uint64_t kPlaceStep = uint64_t{1} << 12;
  static constexpr uint32_t kPlaceCap = 256;
  // The list's members with work now (on active objects only, if asked),
  // into `out`; drops the members that have none.
  void Gather(WorkList list, bool activeOnly, std::vector<Component*>& out);
  // Whether the lists are those a fresh walk of the tree gives (for
  // checkLists).
  bool ListsMatchTree() const;

  std::unique_ptr<Object> TakeRoot(Object* obj);
  // How many objects bear each name, so that looking for one nobody bears
  // (a director in a model, a pop-up not shown) does not walk the tree.
  void CountName(std::string_view name, int delta);
  bool Bears(std::string_view name) const;
  void DestroyPending();
  void DoLoad(const std::string& name, std::any arg);

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Before roots_: the objects leave it as they go.
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> names_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Object*> toDestroy_;
  std::unordered_map<std::string, ScreenBuilder> screens_;
  std::unordered_map<std::string, TemplateBuilder> templates_;
  std::string screenName_;
  std::string pendingScreen_;
  std::any pendingArg_;
  std::any screenArg_;
  Runtime* previous_ = nullptr;
  std::array<std::vector<Component*>, kWorkLists> work_;
  bool treeChanged_ = false;
  uint32_t count_ = 1;     // bumped by every Recount; a new component's counted_ is 0
  uint32_t placedNow_ = 0;  // placed since a list was last read
  int dying_ = 0;           // objects being destroyed just now
  struct LateChange {
    const Object* object;
    bool active;
    const Object* parent;
  };
  bool inLate_ = false;
  uint64_t lateAt_ = 0;  // the place of the component whose LateUpdate runs
  struct LateJoiner {
    uint64_t place;
    Component* component;
  };
  std::vector<LateJoiner> lateJoiners_;  // in place order
  std::vector<uint64_t> latePlaces_;     // of the phase's list, as it began
  // The places the phase began with of the components moved during it.
  std::vector<std::pair<const Component*, uint64_t>> lateMoved_;
  std::vector<Component*> placed_;       // on no list until SettlePlaced
  std::vector<Component*> moving_;       // reused by Moved
  std::vector<LateChange> lateChanges_;
  std::vector<Component*> frameStarts_;      // reused every frame
  std::vector<Component*> frameComponents_;  // reused every frame
};

}  // namespace gf
