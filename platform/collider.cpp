#include "platform/collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace gf {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

const MsgId& EnterId() {
  static const MsgId id = Intern("OnTriggerEnter");
  return id;
}
const MsgId& ExitId() {
  static const MsgId id = Intern("OnTriggerExit");
  return id;
}

// Contacts are news only to those who listen: no drop is counted.
void Tell(Object& obj, MsgId id, Object* other) {
  const MsgArg arg{other};
  const size_t n = obj.components().size();
  for (size_t i = 0; i < n; ++i) {
    Component& c = *obj.components()[i];
    if (const auto* e = c.Handlers().Find(id); e && e->call) e->call(c, e->member, arg);
  }
}

}  // namespace

// The colliders of one runtime, in registration order, with their state
// taken once per frame so that each trigger's test is a plain loop. A game
// screen parks its whole pool of gem triggers on one spot, so every trigger
// overlaps a hundred others each frame: the circles' centres and radii are
// taken here once rather than walked up the hierarchy for every pair.
struct ColliderRegistry {
  struct Entry {
    Collider* collider;
    const CircleCollider* circle;  // null for any other shape
    uint64_t serial;
    bool active;
    Bounds bounds;
    Vec2 centre;
    float radius;
  };
  std::vector<Entry> entries;  // sorted by serial
  uint64_t nextSerial = 0;
  uint64_t cachedFrame = ~0ull;
  bool dirty = true;

  static std::unordered_map<const Runtime*, ColliderRegistry>& All() {
    static auto* all = new std::unordered_map<const Runtime*, ColliderRegistry>();
    return *all;
  }

  void Refresh(uint64_t frame) {
    if (!dirty && cachedFrame == frame) return;
    for (Entry& e : entries) {
      e.active = e.collider->IsActive();
      if (!e.active) continue;
      if (e.circle) {
        e.centre = e.circle->WorldCentre();
        e.radius = e.circle->WorldRadius();
        e.bounds = {{e.centre.x - e.radius, e.centre.y - e.radius},
                    {e.centre.x + e.radius, e.centre.y + e.radius}};
      } else {
        e.bounds = e.collider->WorldBounds();
      }
    }
    cachedFrame = frame;
    dirty = false;
  }

  const Entry* Find(uint64_t serial) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), serial,
                               [](const Entry& e, uint64_t s) { return e.serial < s; });
    return it != entries.end() && it->serial == serial ? &*it : nullptr;
  }
};

Collider::~Collider() {
  Unregister();
}

void Collider::Awake() {
  auto& reg = ColliderRegistry::All()[&runtime()];
  serial_ = ++reg.nextSerial;
  reg.entries.push_back(
      {this, dynamic_cast<const CircleCollider*>(this), serial_, false, {}, {}, 0});
  reg.dirty = true;
  registered_ = true;
}

void Collider::OnDestroy() {
  Unregister();
}

void Collider::Unregister() {
  if (!registered_) return;
  registered_ = false;
  auto& all = ColliderRegistry::All();
  auto it = all.find(&runtime());
  if (it == all.end()) return;
  auto& entries = it->second.entries;
  std::erase_if(entries, [this](const ColliderRegistry::Entry& e) { return e.collider == this; });
  it->second.dirty = true;
  if (entries.empty()) all.erase(it);
}

bool Collider::IsActive() const {
  return enabled && gameObject() && gameObject()->ActiveInHierarchy();
}

float Collider::depth() const {
  return gameObject()->position().z;
}

Vec2 Collider::WorldCentre() const {
  const Object& o = *gameObject();
  const Vec3 s = o.lossyScale();
  return o.position().xy() + Rotate({offset.x * s.x, offset.y * s.y}, o.rotation());
}

namespace {

bool Touches(const ColliderRegistry::Entry& a, const ColliderRegistry::Entry& b) {
  if (!a.circle || !b.circle) return true;  // the bounds already overlap
  const Vec2 d = a.centre - b.centre;
  const float r = a.radius + b.radius;
  return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace

ColliderSwitch& ColliderSwitch::operator=(bool on) {
  on_ = on;
  owner_.WantLateUpdate(true);
  return *this;
}

// Nothing to test and no contact to end; only a switch changes that.
bool Collider::Idle() const {
  return !isTrigger || (contacts_.empty() && (!registered_ || !enabled));
}

void Collider::LateUpdate() {
  if (Idle()) {
    WantLateUpdate(false);
    return;
  }
  next_.clear();
  auto& all = ColliderRegistry::All();
  auto found = all.find(&runtime());
  if (enabled && found != all.end()) {
    ColliderRegistry& reg = found->second;
    reg.Refresh(runtime().clock.frame);
    // This collider's own shape as it is now; the others' as the frame's
    // first trigger found them.
    ColliderRegistry::Entry mine{this, nullptr, serial_, true, WorldBounds(), {}, 0};
    if (const ColliderRegistry::Entry* e = reg.Find(serial_); e && e->circle) {
      mine.circle = e->circle;
      mine.centre = WorldCentre();
      mine.radius = e->circle->WorldRadius();
    }
    for (const auto& e : reg.entries) {
      if (e.collider == this || !e.active || !mine.bounds.Overlaps(e.bounds)) continue;
      if (Touches(mine, e)) next_.push_back({e.serial, e.collider});
    }
  }
  contacts_.swap(next_);
  // Both lists are sorted by serial: one merge finds who came and who left.
  // next_ now holds the old contacts.
  Object& self = *gameObject();
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && contacts_[i].serial < next_[j].serial)) {
      Tell(self, EnterId(), contacts_[i].other->gameObject());
      ++i;
    } else if (i == contacts_.size() || next_[j].serial < contacts_[i].serial) {
      // A collider that has gone since has no object left to name.
      if (found != all.end() && found->second.Find(next_[j].serial))
        Tell(self, ExitId(), next_[j].other->gameObject());
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
}

bool BoxCollider::ContainsPoint(Vec2 world) const {
  const Object& o = *gameObject();
  const Vec3 s = o.lossyScale();
  const Vec2 local = Rotate(world - WorldCentre(), -o.rotation());
  return std::fabs(local.x) <= std::fabs(size.x * s.x) * 0.5f &&
         std::fabs(local.y) <= std::fabs(size.y * s.y) * 0.5f;
}

Bounds BoxCollider::WorldBounds() const {
  const Object& o = *gameObject();
  const Vec3 s = o.lossyScale();
  const Vec2 c = WorldCentre();
  const float hx = std::fabs(size.x * s.x) * 0.5f, hy = std::fabs(size.y * s.y) * 0.5f;
  const Vec2 ex = Rotate({hx, 0}, o.rotation()), ey = Rotate({0, hy}, o.rotation());
  const float w = std::fabs(ex.x) + std::fabs(ey.x), h = std::fabs(ex.y) + std::fabs(ey.y);
  return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

float CircleCollider::WorldRadius() const {
  const Vec3 s = gameObject()->lossyScale();
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider::ContainsPoint(Vec2 world) const {
  const Vec2 d = world - WorldCentre();
  const float r = WorldRadius();
  return d.x * d.x + d.y * d.y <= r * r;
}

Bounds CircleCollider::WorldBounds() const {
  const Vec2 c = WorldCentre();
  const float r = WorldRadius();
  return {{c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

namespace {

// Whether a comes before b in a depth-first walk of the hierarchy, parents
// before children, an object's components before its children's.
bool WalkedBefore(const Runtime& rt, const Collider* a, const Collider* b) {
  const Object* oa = a->gameObject();
  const Object* ob = b->gameObject();
  if (oa == ob) {
    for (const auto& c : oa->components()) {
      if (c.get() == a) return true;
      if (c.get() == b) return false;
    }
    return false;
  }
  auto depth = [](const Object* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
  };
  const int depthA = depth(oa), depthB = depth(ob);
  for (int d = depthA; d > depthB; --d) oa = oa->parent();
  for (int d = depthB; d > depthA; --d) ob = ob->parent();
  if (oa == ob) return depthA < depthB;  // one holds the other
  while (oa->parent() != ob->parent()) {
    oa = oa->parent();
    ob = ob->parent();
  }
  auto index = [](const auto& siblings, const Object* o) {
    size_t i = 0;
    while (i < siblings.size() && siblings[i].get() != o) ++i;
    return i;
  };
  const Object* parent = oa->parent();
  return parent ? index(parent->children(), oa) < index(parent->children(), ob)
                : index(rt.roots(), oa) < index(rt.roots(), ob);
}

}  // namespace

namespace Physics {

// The answer is the one a walk of the whole hierarchy gives, testing each
// collider in turn; only the colliders under the point can change it, so
// those are found among the registered ones and then taken in walk order.
RaycastHit OverlapPoint(const Runtime& rt, Vec2 worldPoint) {
  RaycastHit best;
  auto& all = ColliderRegistry::All();
  const auto found = all.find(&rt);
  if (found == all.end()) return best;
  const float nearZ = rt.camera.position.z;
  thread_local std::vector<Collider*> under;
  under.clear();
  for (const auto& e : found->second.entries) {
    Collider* col = e.collider;
    if (!col->enabled || !col->gameObject()->ActiveInHierarchy()) continue;
    if (col->depth() < nearZ || !col->ContainsPoint(worldPoint)) continue;
    under.push_back(col);
  }
  if (under.size() > 1)
    std::sort(under.begin(), under.end(),
              [&rt](const Collider* a, const Collider* b) { return WalkedBefore(rt, a, b); });
  for (Collider* col : under) {
    const float z = col->depth();
    if (best && z > best.point.z) continue;
    best.collider = col;
    best.object = col->gameObject();
    best.point = {worldPoint.x, worldPoint.y, z};
  }
  return best;
}

RaycastHit Raycast(const Runtime& rt, Vec2 screenPoint) {
  return OverlapPoint(rt, rt.camera.ScreenToWorldPoint(screenPoint).xy());
}

}  // namespace Physics
}  // namespace gf
