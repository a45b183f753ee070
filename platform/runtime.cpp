#include "platform/runtime.h"

#include <algorithm>
#include <unordered_set>

#include "platform/log.h"

namespace gf {
namespace {
Runtime* gCurrent = nullptr;

void Walk(const Object& o, const std::function<void(Object&)>& fn) {
  fn(const_cast<Object&>(o));
  for (size_t i = 0; i < o.children().size(); ++i) Walk(*o.children()[i], fn);
}

void CollectComponents(const Object& o, std::vector<Component*>& out) {
  for (auto& c : o.components()) out.push_back(c.get());
  for (auto& ch : o.children()) CollectComponents(*ch, out);
}

void CollectActiveComponents(const Object& o, std::vector<Component*>& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) out.push_back(c.get());
  for (auto& ch : o.children()) CollectActiveComponents(*ch, out);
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
  roots_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Runtime* Runtime::Current() {
  return gCurrent;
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

Object* Runtime::Find(std::string_view name) const {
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

void Runtime::LoadScreen(std::string_view name) {
  pendingScreen_ = name;
}

bool Runtime::LoadScreenNow(std::string_view name) {
  if (!HasScreen(name)) {
    Log::Error("<color=red>no screen \"" + std::string(name) + "\"</color>");
    return false;
  }
  DoLoad(std::string(name));
  return true;
}

void Runtime::DoLoad(const std::string& name) {
  auto it = screens_.find(name);
  if (it == screens_.end()) {
    Log::Error("<color=red>no screen \"" + name + "\"</color>");
    return;
  }
  // Everything of the old screen goes, but what was kept.
  toDestroy_.clear();
  std::vector<std::unique_ptr<Object>> old;
  old.swap(roots_);
  for (auto& r : old)
    if (r->keepOnLoad) roots_.push_back(std::move(r));
  old.clear();
  screenName_ = name;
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

void Runtime::Step() {
  // 1. Input: filled by the backend before this call.
  if (inputHook) inputHook(input, clock.frame + 1);
  clock.deltaTime = Clock::kStep * clock.timeScale;
  clock.time += clock.deltaTime;
  clock.unscaledTime += Clock::kStep;
  ++clock.frame;
  routineClock = {clock.frame, clock.time};

  // 2. Start and Update of active components. The list is taken first, so
  //    objects made during the frame start in the next one.
  frameComponents_.clear();
  for (auto& r : roots_) CollectActiveComponents(*r, frameComponents_);
  for (Component* c : frameComponents_) {
    if (!c->started) {
      c->started = true;
      c->Start();
    }
  }
  for (Component* c : frameComponents_) c->Update();

  // 3. Routines that are due, of every component.
  frameComponents_.clear();
  for (auto& r : roots_) CollectComponents(*r, frameComponents_);
  for (Component* c : frameComponents_) c->ResumeDueRoutines();

  // 4. LateUpdate (tweens) of active components.
  frameComponents_.clear();
  for (auto& r : roots_) CollectActiveComponents(*r, frameComponents_);
  for (Component* c : frameComponents_) c->LateUpdate();

  // 5. Deferred destroys.
  DestroyPending();

  // 6. Deferred screen load.
  if (!pendingScreen_.empty()) {
    std::string next;
    next.swap(pendingScreen_);
    DoLoad(next);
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
