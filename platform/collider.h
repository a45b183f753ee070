#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace gf {

// The world-space rectangle round a collider, for quick rejection.
struct Bounds {
  Vec2 min, max;
  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

// A flat shape on its object that ray casts can hit. The shape follows the
// object's world position, scale and z-rotation; its depth is the object's
// world z.
//
// A trigger collider also watches for contacts: when it starts to overlap
// another enabled collider of the same runtime it sends "OnTriggerEnter"
// with the other object to its own object, and "OnTriggerExit" when they
// part. Only components that declare those handlers hear them; for the
// rest they are not counted as dropped. Contacts are tested in LateUpdate,
// circles exactly and anything with a box by bounding rectangles.
class Collider;

// A collider's on/off setting, read and set as a bool. Setting it wakes the
// collider: one that is no trigger, or a switched-off trigger with no
// contacts, has no contact test to make and sleeps until a switch is set.
class ColliderSwitch {
 public:
  ColliderSwitch(Collider& owner, bool on) : owner_(owner), on_(on) {}
  ColliderSwitch(const ColliderSwitch&) = delete;
  ColliderSwitch& operator=(const ColliderSwitch& other) { return *this = bool(other); }
  ColliderSwitch& operator=(bool on);
  operator bool() const { return on_; }  // NOLINT: implicit, it stands for a bool

 private:
  Collider& owner_;
  bool on_;
};

class Collider : public Component {
 public:
  Vec2 offset;  // from the object's position, in its local units
  ColliderSwitch isTrigger{*this, false};
  ColliderSwitch enabled{*this, true};

  // Whether the world point lies on the shape.
  virtual bool ContainsPoint(Vec2 world) const = 0;
  virtual Bounds WorldBounds() const = 0;
  // Enabled and on an object active in the hierarchy.
  bool IsActive() const;
  float depth() const;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  ~Collider() override;

  Vec2 WorldCentre() const;

 private:
  friend class ColliderSwitch;
  bool Idle() const;
  struct Contact {
    uint64_t serial;
    Collider* other;
  };
  void Unregister();

  uint64_t serial_ = 0;  // registration order
  bool registered_ = false;
  std::vector<Contact> contacts_;  // sorted by serial
  std::vector<Contact> next_;
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  Vec2 size{1, 1};  // local units
  bool ContainsPoint(Vec2 world) const override;
  Bounds WorldBounds() const override;
  const char* TypeName() const override { return "BoxCollider"; }
};

class CircleCollider : public ComponentT<CircleCollider, Collider> {
 public:
  float radius = 0.5f;  // local units, scaled by the larger of x and y scale
  bool ContainsPoint(Vec2 world) const override;
  Bounds WorldBounds() const override;
  float WorldRadius() const;
  const char* TypeName() const override { return "CircleCollider"; }
};

}  // namespace gf
