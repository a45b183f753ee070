#include "platform/runtime.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "platform/log.h"

namespace gf {
namespace {
Runtime* gCurrent = nullptr;

void Walk(const Object& o, const std::function<void(Object&)>& fn) {
  fn(const_cast<Object&>(o));
  for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], fn);
}

void RenderTree(const Object& o, DrawList& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) c->Render(out);
  for (auto& ch : o.children()) RenderTree(*ch, out);
}

}  // namespace

Runtime::Runtime() : previous_(gCurrent) {
  gCurrent = this;
}

Runtime::~Runtime() {
  TreeChanged();  // the lists go with the tree, not one by one
  roots_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Runtime* Runtime::Current() {
  return gCurrent;
}

Runtime* Runtime::SetCurrent(Runtime* rt) {
  Runtime* was = gCurrent;
  gCurrent = rt;
  return was;
}

Object* Runtime::CreateObject(std::string name, Object* parent) {
  auto obj = std::make_unique<Object>(*this, std::move(name));
  Object* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

void Runtime::CountName(std::string_view name, int delta) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(std::string(name), 0).first;
  it->second += delta;
}

bool Runtime::Bears(std::string_view name) const {
  auto it = names_.find(name);
  return it != names_.end() && it->second > 0;
}

Object* Runtime::Find(std::string_view name) const {
  if (!Bears(name)) return nullptr;
  for (auto& r : roots_) {
    if (r->name() == name) return r.get();
    if (auto* o = r->FindDescendant(name)) return o;
  }
  return nullptr;
}

void Runtime::Destroy(Object* obj) {
  if (!obj || obj->destroyPending) return;
  obj->destroyPending = true;
  toDestroy_.push_back(obj);
}

void Runtime::KeepOnLoad(Object* obj) {
  if (!obj) return;
  if (obj->parent()) obj->SetParent(nullptr);  // only roots are kept
  obj->keepOnLoad = true;
}

std::unique_ptr<Object> Runtime::TakeRoot(Object* obj) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == obj; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Runtime::DestroyPending() {
  if (toDestroy_.empty()) return;
  // An object goes with its pending ancestor; only the topmost ones are
  // removed, while every pointer in the list is still valid.
  std::vector<Object*> pending;
  pending.swap(toDestroy_);
  std::vector<Object*> top;
  for (Object* o : pending) {
    bool ancestorPending = false;
    for (Object* p = o->parent(); p && !ancestorPending; p = p->parent())
      ancestorPending = p->destroyPending;
    if (!ancestorPending) top.push_back(o);
  }
  for (Object* o : top) {
    if (o->parent())
      o->parent()->Detach(o).reset();
    else
      TakeRoot(o).reset();
  }
}

void Runtime::RegisterScreen(std::string name, ScreenBuilder builder) {
  screens_[std::move(name)] = std::move(builder);
}

bool Runtime::HasScreen(std::string_view name) const {
  return screens_.count(std::string(name)) > 0;
}

void Runtime::LoadScreen(std::string_view name, std::any arg) {
  pendingScreen_ = name;
  pendingArg_ = std::move(arg);
}

bool Runtime::LoadScreenNow(std::string_view name, std::any arg) {
  if (!HasScreen(name)) {
    Log::Error("<color=red>no screen \"" + std::string(name) + "\"</color>");
    return false;
  }
  DoLoad(std::string(name), std::move(arg));
  return true;
}

void Runtime::DoLoad(const std::string& name, std::any arg) {
  auto it = screens_.find(name);
  if (it == screens_.end()) {
    Log::Error("<color=red>no screen \"" + name + "\"</color>");
    return;
  }
  // Everything of the old screen goes, but what was kept; the new one is
  // counted as a whole once it is built.
  TreeChanged();
  toDestroy_.clear();
  std::vector<std::unique_ptr<Object>> old;
  old.swap(roots_);
  for (auto& r : old)
    if (r->keepOnLoad) roots_.push_back(std::move(r));
  old.clear();
  screenName_ = name;
  screenArg_ = std::move(arg);
  if (loadHook) loadHook(name);
  it->second(*this);
}

void Runtime::RegisterTemplate(std::string name, TemplateBuilder builder) {
  templates_[std::move(name)] = std::move(builder);
}

Object* Runtime::Instantiate(std::string_view templateName, Vec3 position, Object* parent) {
  auto it = templates_.find(std::string(templateName));
  if (it == templates_.end()) {
    Log::Error("<color=red>no template \"" + std::string(templateName) + "\"</color>");
    return nullptr;
  }
  Object* obj = it->second(*this);
  if (!obj) return nullptr;
  if (parent) obj->SetParent(parent);
  obj->SetPosition(position);
  return obj;
}

void Runtime::Enlist(Component& c, WorkList list) {
  const auto bit = static_cast<uint8_t>(1u << list);
  if (c.enlisted_ & bit) return;
  c.enlisted_ |= bit;
  if (list == kToLateUpdate && inLate_) JoinLate(c);
  // With the tree changed the count puts it in its place; a placed one
  // joins when it settles.
  if (treeChanged_ || c.placed_) return;
  auto& l = work_[list];
  const auto at =
      std::upper_bound(l.begin(), l.end(), c.order_,
                       [](uint64_t order, const Component* m) { return order < m->order_; });
  l.insert(at, &c);
}

void Runtime::TreeChanged() {
  if (treeChanged_) return;
  treeChanged_ = true;
  for (Component* c : placed_) c->placed_ = false;
  placed_.clear();
}

namespace {

// The first and the last component of a subtree in the walk's order.
const Component* FirstIn(const Object& o) {
  if (!o.components().empty()) return o.components().front().get();
  for (auto& ch : o.children())
    if (const Component* c = FirstIn(*ch)) return c;
  return nullptr;
}

const Component* LastIn(const Object& o) {
  for (auto ch = o.children().rbegin(); ch != o.children().rend(); ++ch)
    if (const Component* c = LastIn(**ch)) return c;
  return o.components().empty() ? nullptr : o.components().back().get();
}

void ComponentsIn(const Object& o, std::vector<Component*>& out) {
  for (auto& c : o.components()) out.push_back(c.get());
  for (auto& ch : o.children()) ComponentsIn(*ch, out);
}

// The walk's neighbours of the components `o` and its children hold: the
// last one before them (looked for only when `before` is not null) and the
// first one after them, nullptr where there is none. Looks at the earlier
// and later siblings' subtrees and at the parent's own components, then
// the same one level up, up to the roots. False when `o` is not in the tree.
bool Neighbours(const Object& o, const std::vector<std::unique_ptr<Object>>& roots,
                const Component** before, const Component*& after) {
  if (before) *before = nullptr;
  after = nullptr;
  for (const Object* at = &o; at; at = at->parent()) {
    const Object* parent = at->parent();
    const auto& siblings = parent ? parent->children() : roots;
    size_t i = siblings.size();  // one past `at`
    while (i > 0 && siblings[i - 1].get() != at) --i;
    if (i == 0) return false;
    for (size_t j = i; !after && j < siblings.size(); ++j) after = FirstIn(*siblings[j]);
    if (before && !*before) {
      for (size_t j = i - 1; !*before && j > 0; --j) *before = LastIn(*siblings[j - 1]);
      if (!*before && parent && !parent->components().empty())
        *before = parent->components().back().get();
    }
    if (after && (!before || *before)) break;
  }
  return true;
}

}  // namespace

void Runtime::Place(Component& c) {
  if (treeChanged_) return;
  if (countEveryChange || dying_ > 0 || placedNow_ >= kPlaceCap) return TreeChanged();
  const Object& o = *c.gameObject();
  const auto& own = o.components();
  const Component* before = own.size() > 1 ? own[own.size() - 2].get() : nullptr;
  const Component* after = nullptr;
  for (auto& ch : o.children())
    if ((after = FirstIn(*ch))) break;
  if (!after || !before) {
    const Component *b = nullptr, *a = nullptr;
    if (!Neighbours(o, roots_, before ? nullptr : &b, a)) return TreeChanged();
    if (!before) before = b;
    if (!after) after = a;
  }
  // At the end of the walk, as a count would place it.
  const uint64_t lo = before ? before->order_ : 0;
  const uint64_t hi = after ? after->order_ : lo + 2 * kOrderStride;
  if (hi - lo < 2) return TreeChanged();
  c.order_ = lo + (after ? std::min((hi - lo) / 2, kPlaceStep) : kOrderStride);
  c.placed_ = true;
  placed_.push_back(&c);
  ++placedNow_;
}

void Runtime::Moved(const Object& o) {
  if (treeChanged_) return;
  if (countEveryChange || dying_ > 0) return TreeChanged();
  moving_.clear();
  ComponentsIn(o, moving_);
  if (moving_.empty()) return;
  const uint64_t n = moving_.size();
  // Those placed since the lists were read cost nothing more to move.
  const auto leaving = static_cast<uint32_t>(std::count_if(
      moving_.begin(), moving_.end(), [](const Component* c) { return !c->placed_ && c->enlisted_; }));
  if (placedNow_ + leaving > kPlaceCap) return TreeChanged();
  const Component *before = nullptr, *after = nullptr;
  if (!Neighbours(o, roots_, &before, after)) return TreeChanged();
  const uint64_t lo = before ? before->order_ : 0;
  const uint64_t hi = after ? after->order_ : lo + (n + 1) * kOrderStride;
  const uint64_t step = after ? std::min((hi - lo) / (n + 1), kPlaceStep) : kOrderStride;
  if (step == 0) return TreeChanged();
  uint64_t next = lo;
  for (Component* c : moving_) {
    // The LateUpdate phase goes on by the places it began with.
    if (inLate_ && c->counted_ == count_ && LatePlace(*c) == c->order_)
      lateMoved_.push_back({c, c->order_});
    if (!c->placed_ && c->enlisted_) {
      Forget(*c);
      if (treeChanged_) return;
      c->placed_ = true;
      placed_.push_back(c);
    }
    c->order_ = next += step;
  }
  placedNow_ += leaving;
}

void Runtime::Forget(Component& c) {
  if (treeChanged_) return;  // the count to come leaves it out
  if (c.placed_) {
    placed_.erase(std::find(placed_.begin(), placed_.end(), &c));
    c.placed_ = false;
    return;  // on no list yet
  }
  for (size_t l = 0; l < work_.size(); ++l) {
    if (!(c.enlisted_ & (1u << l))) continue;
    auto& list = work_[l];
    const auto at =
        std::lower_bound(list.begin(), list.end(), c.order_,
                         [](const Component* m, uint64_t order) { return m->order_ < order; });
    if (at == list.end() || *at != &c) {
      TreeChanged();  // not where its place says: count them all again
      return;
    }
    list.erase(at);
  }
}

void Runtime::SettlePlaced() {
  std::sort(placed_.begin(), placed_.end(),
            [](const Component* x, const Component* y) { return x->order_ < y->order_; });
  for (Component* c : placed_) {
    c->placed_ = false;
    c->counted_ = count_;
  }
  // Each list and the placed ones of it, merged from the back.
  for (size_t l = 0; l < work_.size(); ++l) {
    const auto bit = static_cast<uint8_t>(1u << l);
    auto& list = work_[l];
    size_t from = list.size();
    size_t to = from + static_cast<size_t>(std::count_if(
                           placed_.begin(), placed_.end(),
                           [bit](const Component* c) { return (c->enlisted_ & bit) != 0; }));
    if (to == from) continue;
    list.resize(to);
    for (size_t p = placed_.size(); p > 0; --p) {
      Component* c = placed_[p - 1];
      if (!(c->enlisted_ & bit)) continue;
      while (from > 0 && list[from - 1]->order_ > c->order_) list[--to] = list[--from];
      list[--to] = c;
    }
  }
  placed_.clear();
}

void Runtime::Recount() {
  for (auto& l : work_) l.clear();
  ++count_;
  uint64_t next = 0;
  auto walk = [&](auto& self, const Object& o) -> void {
    for (auto& c : o.components()) {
      c->order_ = next += kOrderStride;
      c->counted_ = count_;
      if (!c->enlisted_) continue;  // most, once a screen has settled
      for (size_t l = 0; l < work_.size(); ++l)
        if (c->enlisted_ & (1u << l)) work_[l].push_back(c.get());
    }
    for (auto& ch : o.children()) self(self, *ch);
  };
  for (auto& r : roots_) walk(walk, *r);
  treeChanged_ = false;
}

bool Runtime::ListsMatchTree() const {
  // Walks the tree and meets each list's members in turn.
  std::array<size_t, kWorkLists> at{};
  bool match = placed_.empty();
  const Component* last = nullptr;
  auto walk = [&](auto& self, const Object& o) -> void {
    for (auto& c : o.components()) {
      if ((last && last->order_ >= c->order_) || c->placed_) match = false;
      last = c.get();
      for (size_t l = 0; l < work_.size(); ++l)
        if (c->enlisted_ & (1u << l))
          match = match && at[l] < work_[l].size() && work_[l][at[l]++] == c.get();
    }
    for (auto& ch : o.children()) self(self, *ch);
  };
  for (auto& r : roots_) walk(walk, *r);
  for (size_t l = 0; l < work_.size(); ++l) match = match && at[l] == work_[l].size();
  return match;
}

void Runtime::Gather(WorkList list, bool activeOnly, std::vector<Component*>& out) {
  if (treeChanged_)
    Recount();
  else if (!placed_.empty())
    SettlePlaced();
  placedNow_ = 0;
  out.clear();
  auto& l = work_[list];
  const auto bit = static_cast<uint8_t>(1u << list);
  size_t kept = 0;
  for (Component* c : l) {
    bool work = false;
    switch (list) {
      case kToStart:
        work = !c->started;
        break;
      case kToUpdate:
        work = c->wantsUpdate_;
        break;
      case kWithRoutines:
        work = !c->routines_.empty();
        break;
      case kToLateUpdate:
        work = c->wantsLateUpdate_;
        break;
      case kWorkLists:
        break;
    }
    if (!work) {
      c->enlisted_ &= static_cast<uint8_t>(~bit);
      continue;
    }
    l[kept++] = c;
    if (c->held_) continue;
    if (!activeOnly || c->gameObject()->ActiveInHierarchy()) out.push_back(c);
  }
  l.resize(kept);
  if (checkLists && !ListsMatchTree()) {
    ++stats.listMismatches;
    Log::Error("<color=red>the work lists differ from the tree's walk</color>");
  }
}

void Runtime::NoteLateChange(const Object& o) {
  if (inLate_) lateChanges_.push_back({&o, o.activeSelf(), o.parent()});
}

bool Runtime::ActiveWhenLateBegan(const Object& o) const {
  for (const Object* at = &o; at;) {
    bool active = at->activeSelf();
    const Object* parent = at->parent();
    for (const LateChange& ch : lateChanges_) {
      if (ch.object != at) continue;
      active = ch.active;
      parent = ch.parent;
      break;
    }
    if (!active) return false;
    at = parent;
  }
  return true;
}

void Runtime::JoinLate(Component& c) {
  // The places are still those of the phase's start (the next count comes
  // with the next list taken); a component added since has none of them.
  if (c.held_ || c.counted_ != count_) return;
  const uint64_t place = LatePlace(c);
  if (place <= lateAt_ || !ActiveWhenLateBegan(*c.gameObject())) return;
  const auto at = std::upper_bound(lateJoiners_.begin(), lateJoiners_.end(), place,
                                   [](uint64_t order, const LateJoiner& m) { return order < m.place; });
  lateJoiners_.insert(at, {place, &c});
}

uint64_t Runtime::LatePlace(const Component& c) const {
  for (const auto& [moved, place] : lateMoved_)
    if (moved == &c) return place;
  return c.order_;
}

void Runtime::RunLateUpdates() {
  Gather(kToLateUpdate, true, frameComponents_);
  lateJoiners_.clear();
  lateChanges_.clear();
  latePlaces_.clear();
  for (const Component* c : frameComponents_) latePlaces_.push_back(c->order_);
  inLate_ = true;
  size_t joined = 0;
  auto runJoinersBefore = [&](uint64_t place) {
    while (joined < lateJoiners_.size() && lateJoiners_[joined].place < place) {
      const LateJoiner& j = lateJoiners_[joined++];
      lateAt_ = j.place;
      j.component->LateUpdate();
    }
  };
  for (size_t i = 0; i < frameComponents_.size(); ++i) {
    runJoinersBefore(latePlaces_[i]);
    lateAt_ = latePlaces_[i];
    frameComponents_[i]->LateUpdate();
  }
  runJoinersBefore(UINT64_MAX);
  inLate_ = false;
  lateChanges_.clear();
  lateMoved_.clear();
}

void Runtime::Step() {
  // 1. Input: filled by the backend before this call.
  if (inputHook) inputHook(input, clock.frame + 1);
  clock.deltaTime = Clock::kStep * clock.timeScale;
  clock.time += clock.deltaTime;
  clock.unscaledTime += Clock::kStep;
  ++clock.frame;
  routineClock = {clock.frame, clock.time};

  // 2. Start and Update of active components. Both lists are taken first,
  //    so objects made during the frame start in the next one, and those
  //    switched off during it still have their turn in this one.
  Gather(kToStart, true, frameStarts_);
  Gather(kToUpdate, true, frameComponents_);
  for (Component* c : frameStarts_) {
    if (!c->started) {
      c->started = true;
      c->Start();
    }
  }
  for (Component* c : frameComponents_) c->Update();

  // 3. Routines that are due, of every component, active or not. One that
  //    gets its first routine during this phase has nothing due before the
  //    next frame, so the list may be taken first.
  Gather(kWithRoutines, false, frameComponents_);
  for (Component* c : frameComponents_) c->ResumeDueRoutines();

  // 4. LateUpdate (tweens) of active components, taken as the routines left
  //    them: what was made or woken so far this frame has its turn.
  RunLateUpdates();

  // 5. Deferred destroys.
  DestroyPending();

  // 6. Deferred screen load.
  if (!pendingScreen_.empty()) {
    std::string next;
    next.swap(pendingScreen_);
    DoLoad(next, std::exchange(pendingArg_, {}));
  }
}

void Runtime::CollectDraws(DrawList& out) const {
  for (auto& r : roots_) RenderTree(*r, out);
}

void Runtime::ForEachObject(const std::function<void(Object&)>& fn) const {
  for (size_t i = 0; i < roots_.size(); ++i) Walk(*roots_[i], fn);
}

void Runtime::NoteDropped(std::string_view msg) {
  ++stats.droppedMessages;
  stats.lastDropped = msg;
}

}  // namespace gf
