/*
 * Keeps the scene tree: world transforms are worked out on demand by walking up through the
 * parents, while searches and broadcasts walk down through the children. An object enters its
 * address and serial in a table and its name in the runtime's counts when made, and withdraws both
 * when destroyed. References look in that table, and name searches ask the counts first. Changes
 * of parent or active flag are announced to the runtime before they are made.
 */
#include "platform/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "platform/runtime.h"

namespace gf {
namespace {

// Counter-clockwise: 90 degrees turns (1, 0) into (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Incremented before use, so the first object gets 1 and 0 is left for an empty ObjectRef.
uint64_t gLastSerial = 0;

// Every living object by address, with its serial, so that an ObjectRef can
// tell a live object from a dead one (or from a newcomer at the same address).
// Never freed, so that objects outliving static destruction still find it.
std::unordered_map<const Object*, uint64_t>& LiveObjects() {
  static auto* live = new std::unordered_map<const Object*, uint64_t>();
  return *live;
}

}  // namespace

Object* ObjectRef::Get() const {
  if (!obj_) return nullptr;
  auto& live = LiveObjects();
  // The address serves only as a key and is not followed, since the object may be gone.
  auto it = live.find(obj_);
  return it != live.end() && it->second == serial_ ? obj_ : nullptr;
}

Object::Object(Runtime& rt, std::string name)
    : runtime_(&rt), serial_(++gLastSerial), name_(std::move(name)) {
  LiveObjects()[this] = serial_;
  rt.CountName(name_, 1);
}

void Object::SetName(std::string n) {
  // The old name must be uncounted before it is overwritten; FindDescendant relies on these counts
  // to skip its walk.
  runtime_->CountName(name_, -1);
  name_ = std::move(n);
  runtime_->CountName(name_, 1);
}

Object::~Object() {
  // Leaving the table first makes every ObjectRef to this object give null while the OnDestroy
  // calls below run.
  LiveObjects().erase(this);
  runtime_->CountName(name_, -1);
  ++runtime_->dying_;  // what is made meanwhile is placed by a count
  // Components hear OnDestroy while the children still exist; the children are then destroyed
  // before the components.
  for (auto& c : components_) c->OnDestroy();
  children_.clear();
  components_.clear();
  --runtime_->dying_;
}

// Scales, then turns, then shifts by the parent. With the parent at (10, 0), scale 2 and rotation
// 90, a local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Object::position() const {
  if (!parent_) return localPosition;
  const Vec3 ps = parent_->lossyScale();
  const Vec2 scaled{localPosition.x * ps.x, localPosition.y * ps.y};
  const Vec2 turned = Rotate(scaled, parent_->rotation());
  const Vec3 pp = parent_->position();
  return {pp.x + turned.x, pp.y + turned.y, pp.z + localPosition.z * ps.z};
}

// Undoes position() in reverse order: shift, turn, scale. On an axis where the parent's scale is 0
// no local value can reach the target, so 0 is stored.
void Object::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Vec3 pp = parent_->position();
  const Vec3 ps = parent_->lossyScale();
  const Vec2 back = Rotate({world.x - pp.x, world.y - pp.y}, -parent_->rotation());
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition = {div(back.x, ps.x), div(back.y, ps.y), div(world.z - pp.z, ps.z)};
}

Vec3 Object::lossyScale() const {
  if (!parent_) return localScale;
  const Vec3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

float Object::rotation() const {
  return parent_ ? parent_->rotation() + localRotation : localRotation;
}

Object* Object::GetChild(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name_ == childName) return c.get();
  return nullptr;
}

Object* Object::FindDescendant(std::string_view childName) const {
  return runtime_->Bears(childName) ? SearchDescendants(childName) : nullptr;
}

Object* Object::SearchDescendants(std::string_view childName) const {
  for (auto& c : children_) {
    if (c->name_ == childName) return c.get();
    if (auto* found = c->SearchDescendants(childName)) return found;
  }
  return nullptr;
}

void Object::SetActive(bool on) {
  if (on == active_) return;
  runtime_->NoteLateChange(*this);
  active_ = on;
}

void Object::HoldTree(bool held) {
  for (auto& c : components_) held ? c->Hold() : c->Release();
  for (auto& ch : children_) ch->HoldTree(held);
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

// Hands ownership to the caller: unless the result is stored, the child dies with it. Null means
// `child` is not a direct child, and nothing has changed.
std::unique_ptr<Object> Object::Detach(Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Object::SetParent(Object* newParent) {
  if (newParent == parent_ || newParent == this) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  runtime_->NoteLateChange(*this);
  std::unique_ptr<Object> self = parent_ ? parent_->Detach(this) : runtime_->TakeRoot(this);
  // Without ownership there is nothing to move, and the old place stands.
  if (!self) return;
  if (newParent) {
    self->parent_ = newParent;
    // The object goes last among its new siblings, whatever its place was before.
    newParent->children_.push_back(std::move(self));
  } else {
    runtime_->roots_.push_back(std::move(self));
  }
  runtime_->Moved(*this);
}

void Object::Attach(std::unique_ptr<Component> c) {
  // The owner is set and the component placed before Awake runs, so Awake can already reach its
  // object. Awake may add further components: `raw` points at the component itself, not into the
  // vector, and survives its growth.
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  runtime_->Place(*raw);
  // Until its first frame shows otherwise, a component may have work in
  // every phase.
  raw->enlisted_ |= static_cast<uint8_t>((1u << Runtime::kToStart) | (1u << Runtime::kToUpdate) |
                                         (1u << Runtime::kToLateUpdate));
  raw->Awake();
}

bool Object::SendMessage(MsgId id, const MsgArg& arg) {
  bool delivered = false;
  // Index loop with the count fixed up front: a handler may add components.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    // Refers to the component, not to its slot, so it stays good if a handler's additions make the
    // vector grow.
    Component& c = *components_[i];
    if (const auto* e = c.Handlers().Find(id); e && e->call) {
      e->call(c, e->member, arg);
      delivered = true;
    }
  }
  if (!delivered) runtime_->NoteDropped(NameOf(id));
  return delivered;
}

void Object::BroadcastMessage(std::string_view msg, const MsgArg& arg) {
  const MsgId id = Intern(msg);
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component& c = *components_[i];
    if (const auto* e = c.Handlers().Find(id); e && e->call) e->call(c, e->member, arg);
  }
  // The child count is read afresh on each pass, so a child appended by a handler is reached too.
  // Unlike SendMessage, a broadcast that finds no handler is not noted as dropped.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->BroadcastMessage(msg, arg);
}

bool SendMessage(Object* obj, std::string_view msg, const MsgArg& arg) {
  if (!obj) {
    if (auto* rt = Runtime::Current()) rt->NoteDropped(msg);
    return false;
  }
  return obj->SendMessage(msg, arg);
}

}  // namespace gf
