#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/message.h"

namespace gf {

class Runtime;

// A scene object: a name, a local transform, a parent and children, an active
// flag and the components it owns. Objects are made and destroyed through the
// Runtime; children are owned by their parent.
class Object {
 public:
  Object(Runtime& rt, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Runtime& runtime() const { return *runtime_; }
  const std::string& name() const { return name_; }
  // Unique for the life of the program; never reused, unlike addresses.
  uint64_t serial() const { return serial_; }
  void SetName(std::string n);

  // Transform. Positions are in world units; z is depth (smaller is nearer).
  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees about z, counter-clockwise

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Vec3 lossyScale() const;
  float rotation() const;  // world, degrees

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  // First direct child with the name; grandchildren are not searched.
  Object* GetChild(std::string_view childName) const;
  // Depth-first search of this object's descendants.
  Object* FindDescendant(std::string_view childName) const;
  // Moves this object under `newParent` (nullptr: to the screen's roots),
  // keeping its local transform.
  void SetParent(Object* newParent);

  // Holds or releases every component of this object and of its children
  // (Component::Hold): the subtree stands still while it is held.
  void HoldTree(bool held);

  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    // Components are only ever added, so the first match, once found, stays
    // the answer: the last few are kept, as a lookup is a chain of casts.
    const void* key = &kTypeKey<std::remove_cv_t<T>>;
    for (const Found& f : found_)
      if (f.key == key) return static_cast<T*>(f.component);
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found_[foundNext_] = {key, const_cast<std::remove_cv_t<T>*>(t)};
        foundNext_ = static_cast<uint8_t>((foundNext_ + 1) % found_.size());
        return t;
      }
    }
    return nullptr;
  }
  // The first component that is a T, or that answers for a T it holds as a
  // member (MessageTable::Provides).
  template <class T>
  T* GetInterface() const {
    const void* key = &detail::kInterfaceKey<std::remove_cv_t<T>>;
    for (const Found& f : found_)
      if (f.key == key) return static_cast<T*>(f.component);
    for (auto& c : components_) {
      T* t = dynamic_cast<T*>(c.get());
      if (!t) t = static_cast<T*>(c->Handlers().Interface(*c, key));
      if (t) {
        found_[foundNext_] = {key, const_cast<std::remove_cv_t<T>*>(t)};
        foundNext_ = static_cast<uint8_t>((foundNext_ + 1) % found_.size());
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Named messages: every component with a handler for the name gets it;
  // without one the message is dropped (and counted by the runtime).
  bool SendMessage(MsgId id, const MsgArg& arg = {});
  bool SendMessage(std::string_view msg, const MsgArg& arg = {}) {
    return SendMessage(Intern(msg), arg);
  }
  // The same for this object and all its descendants.
  void BroadcastMessage(std::string_view msg, const MsgArg& arg = {});

  bool destroyPending = false;
  bool keepOnLoad = false;

 private:
  Object* SearchDescendants(std::string_view childName) const;
  friend class Runtime;
  void Attach(std::unique_ptr<Component> c);
  std::unique_ptr<Object> Detach(Object* child);

  template <class T>
  static inline const char kTypeKey = 0;
  struct Found {
    const void* key = nullptr;
    void* component = nullptr;
  };

  Runtime* runtime_;
  uint64_t serial_;
  std::string name_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  mutable uint8_t foundNext_ = 0;
  mutable std::array<Found, 4> found_{};
};

// A reference that notices when its object is destroyed: Get() then gives
// nullptr, even if a new object has since taken the same address. For things
// that hold on to another object across frames (callback targets, picks).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* obj) : obj_(obj), serial_(obj ? obj->serial() : 0) {}  // NOLINT: implicit
  Object* Get() const;
  explicit operator bool() const { return Get() != nullptr; }

 private:
  Object* obj_ = nullptr;
  uint64_t serial_ = 0;
};

// Free forms, safe on a null object (the message is then dropped).
bool SendMessage(Object* obj, std::string_view msg, const MsgArg& arg = {});
template <class T>
bool SendMessage(Object* obj, const Message<T>& m, std::type_identity_t<T> arg) {
  if constexpr (std::is_enum_v<T>)
    return obj ? obj->SendMessage(m.id, MsgArg{static_cast<int>(arg)}) : false;
  else
    return obj ? obj->SendMessage(m.id, MsgArg{arg}) : false;
}
inline bool SendMessage(Object* obj, const Message<void>& m) {
  return obj ? obj->SendMessage(m.id) : false;
}

}  // namespace gf
