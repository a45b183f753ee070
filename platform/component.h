#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/message.h"
#include "platform/routine.h"

namespace gf {

class Object;
class Runtime;
class DrawList;
class Component;

// How one class answers one message name: a typed member function wrapped to
// take the variant argument. Routines started by name live in the same table.
struct HandlerTable {
  using Call = void (*)(Component&, const void* member, const MsgArg& arg);
  using Make = Routine (*)(Component&, const void* member, const MsgArg& arg);
  struct Entry {
    Call call = nullptr;
    Make make = nullptr;
    // Storage for the member-function pointer (their size varies by class).
    alignas(std::max_align_t) unsigned char member[sizeof(void(Component::*)()) * 2] = {};
  };
  std::unordered_map<uint32_t, Entry> entries;
  const Entry* Find(MsgId id) const {
    auto it = entries.find(id.value);
    return it == entries.end() ? nullptr : &it->second;
  }
  // Interfaces a class answers for with a member it holds rather than a base
  // (MessageTable::Provides): the interface's key and how to reach the member.
  struct Provided {
    const void* key = nullptr;
    void* (*get)(Component&) = nullptr;
  };
  std::vector<Provided> provided;
  void* Interface(Component& c, const void* key) const {
    for (const Provided& p : provided)
      if (p.key == key) return p.get(c);
    return nullptr;
  }
};

namespace detail {

template <class A>
using Bare = std::remove_cvref_t<A>;

// Reads the argument for a handler taking A. Ints widen to floats and name
// enumerations; anything else must match exactly.
template <class A>
bool ArgAs(const MsgArg& arg, Bare<A>& out) {
  using T = Bare<A>;
  if constexpr (std::is_enum_v<T>) {
    if (auto* i = std::get_if<int>(&arg)) {
      out = static_cast<T>(*i);
      return true;
    }
    return false;
  } else if constexpr (std::is_same_v<T, float>) {
    if (auto* f = std::get_if<float>(&arg)) {
      out = *f;
      return true;
    }
    if (auto* i = std::get_if<int>(&arg)) {
      out = static_cast<float>(*i);
      return true;
    }
    return false;
  } else if constexpr (std::is_pointer_v<T>) {
    static_assert(std::is_base_of_v<Object, std::remove_pointer_t<T>> || std::is_same_v<T, Object*>,
                  "message handlers take Object* pointers only");
    if (auto* o = std::get_if<Object*>(&arg)) {
      out = *o;
      return true;
    }
    return false;
  } else {
    if (auto* v = std::get_if<T>(&arg)) {
      out = *v;
      return true;
    }
    return false;
  }
}

void ReportBadArg(const Component& c, const MsgArg& arg, const char* expected);

// One address per interface type, the key Object::GetInterface looks for.
template <class T>
inline const char kInterfaceKey = 0;

// A handler or routine of a part the class holds: the call goes to
// (self.*part).*fn.
template <class D, class P, class Fn>
struct PartCall {
  P D::*part;
  Fn fn;
};

template <class A>
const char* ExpectedName() {
  using T = Bare<A>;
  if constexpr (std::is_enum_v<T> || std::is_same_v<T, int>)
    return "int";
  else if constexpr (std::is_same_v<T, float>)
    return "float";
  else if constexpr (std::is_same_v<T, bool>)
    return "bool";
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, Vec3>)
    return "Vec3";
  else if constexpr (std::is_same_v<T, Color>)
    return "Color";
  else
    return "Object";
}

}  // namespace detail

// Declares a class's message handlers and named routines, once per class:
//
//   static void DeclareMessages(MessageTable<GemAction>& t) {
//     t.On("SetKind", &GemAction::SetKind);
//     t.Routine("SettleRoutine", &GemAction::SettleRoutine);
//   }
//
// A name may also be answered by a part the class holds as a member, and an
// interface a reader looks for (Object::GetInterface) by a member that
// implements it, so that a class need not derive from what it only hands on:
//
//     t.Routine("DropGemRoutine", &GameManager::gravity, &Gravity::DropGemRoutine);
//     t.Provides<GemDirector, &GameManager::hosts>();
template <class D>
class MessageTable {
 public:
  explicit MessageTable(HandlerTable& t) : table_(t) {}

  void On(std::string_view name, void (D::*fn)()) {
    using Fn = void (D::*)();
    Add(name, fn, [](Component& c, const void* m, const MsgArg&) {
      (static_cast<D&>(c).**static_cast<const Fn*>(m))();
    });
  }

  template <class A>
  void On(std::string_view name, void (D::*fn)(A)) {
    using Fn = void (D::*)(A);
    Add(name, fn, [](Component& c, const void* m, const MsgArg& arg) {
      detail::Bare<A> value{};
      if (!detail::ArgAs<A>(arg, value)) {
        detail::ReportBadArg(c, arg, detail::ExpectedName<A>());
        return;
      }
      (static_cast<D&>(c).**static_cast<const Fn*>(m))(value);
    });
  }

  void Routine(std::string_view name, gf::Routine (D::*fn)()) {
    using Fn = gf::Routine (D::*)();
    AddRoutine(name, fn, [](Component& c, const void* m, const MsgArg&) {
      return (static_cast<D&>(c).**static_cast<const Fn*>(m))();
    });
  }

  template <class A>
  void Routine(std::string_view name, gf::Routine (D::*fn)(A)) {
    using Fn = gf::Routine (D::*)(A);
    AddRoutine(name, fn, [](Component& c, const void* m, const MsgArg& arg) {
      detail::Bare<A> value{};
      if (!detail::ArgAs<A>(arg, value)) {
        detail::ReportBadArg(c, arg, detail::ExpectedName<A>());
        return gf::Routine{};
      }
      return (static_cast<D&>(c).**static_cast<const Fn*>(m))(value);
    });
  }

  template <class P>
  void Routine(std::string_view name, P D::*part, gf::Routine (P::*fn)()) {
    using Call = detail::PartCall<D, P, gf::Routine (P::*)()>;
    AddRoutine(name, Call{part, fn}, [](Component& c, const void* m, const MsgArg&) {
      const Call& f = *static_cast<const Call*>(m);
      return ((static_cast<D&>(c).*f.part).*f.fn)();
    });
  }

  template <class P, class A>
  void On(std::string_view name, P D::*part, void (P::*fn)(A)) {
    using Call = detail::PartCall<D, P, void (P::*)(A)>;
    Add(name, Call{part, fn}, [](Component& c, const void* m, const MsgArg& arg) {
      detail::Bare<A> value{};
      if (!detail::ArgAs<A>(arg, value)) {
        detail::ReportBadArg(c, arg, detail::ExpectedName<A>());
        return;
      }
      const Call& f = *static_cast<const Call*>(m);
      ((static_cast<D&>(c).*f.part).*f.fn)(value);
    });
  }

  // GetInterface<T>() on the class's object finds the member M (a T, or
  // derived from one).
  template <class T, auto M>
  void Provides() {
    table_.provided.push_back({&detail::kInterfaceKey<T>, [](Component& c) -> void* {
                                 return static_cast<T*>(&(static_cast<D&>(c).*M));
                               }});
  }

 private:
  template <class Fn>
  HandlerTable::Entry& Store(std::string_view name, Fn fn) {
    static_assert(sizeof(Fn) <= sizeof(HandlerTable::Entry::member));
    auto& e = table_.entries[Intern(name).value];
    new (e.member) Fn(fn);
    return e;
  }
  template <class Fn>
  void Add(std::string_view name, Fn fn, HandlerTable::Call call) {
    Store(name, fn).call = call;
  }
  template <class Fn>
  void AddRoutine(std::string_view name, Fn fn, HandlerTable::Make make) {
    Store(name, fn).make = make;
  }
  HandlerTable& table_;
};

// Base of every component. Lifecycle: Awake when added, Start before its first
// Update, Update once per frame while its object is active, LateUpdate after
// the frame's routines (tweens step there), OnDestroy when destroyed.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object* gameObject() const { return object_; }
  Runtime& runtime() const;
  const std::string& name() const;

  virtual void Awake() {}
  virtual void Start() {}
  // The defaults have nothing to do and say so, once: the runtime then stops
  // calling them, so that a screen of idle objects costs it nothing a frame.
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDestroy() {}
  // Render components add what they draw; the rest draw nothing.
  virtual void Render(DrawList&) const {}
  virtual const HandlerTable& Handlers() const;
  virtual const char* TypeName() const { return "Component"; }
  // Public state by field name, for `dump` in scripted sessions. Directors
  // fill it; most components leave it empty.
  virtual void DumpState(nlohmann::json&) const {}

  // Runs the routine's first step now, inside this call, up to its first wait.
  void StartRoutine(Routine routine, std::string_view name = {});
  // Starts the routine this class declared under `name`. Unknown names are
  // logged and ignored.
  void StartRoutine(std::string_view name, const MsgArg& arg = {});
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;
  int RunningRoutineCount() const;

  // Called by the runtime once per frame; resumes every routine that is due.
  void ResumeDueRoutines();

  // A held component stands still: no Start, Update or LateUpdate (so its
  // tweens and particles stop where they are) and no routine steps, while
  // its messages are still handled. Released, each routine has as long to
  // wait as it had when held, in frames and in game time, so a stretch held
  // and released is a stretch cut out of its life. Both are idempotent.
  void Hold();
  void Release();
  bool held() const { return held_; }

  bool started = false;
  // Known without a cast, for the colour tweens that look for every renderer
  // on their object each frame (platform/renderer.h).
  bool IsRenderer() const { return isRenderer_; }

 protected:
  bool isRenderer_ = false;  // set by Renderer

  // Whether LateUpdate has work in the frames to come. A component that
  // turns it off is skipped by the runtime until it turns it on again, which
  // must happen no later than the change that gives it work (a LateUpdate
  // that would have done nothing may be skipped; one that would act may not).
  void WantLateUpdate(bool on);

 private:
  friend class Object;
  friend class Runtime;
  struct Slot {
    Routine::Handle top;
    RoutineState state;
    MsgId name{~0u};
    RoutineClock born;  // when it was started
    bool running = false;
    bool stopped = false;
  };
  void Resume(Slot& slot);
  void Sweep();

  Object* object_ = nullptr;
  std::vector<std::unique_ptr<Slot>> routines_;
  int resumeDepth_ = 0;
  // The runtime's bookkeeping of who has per-frame work (platform/runtime.h).
  uint32_t counted_ = 0;  // the count its place was given by, or settled at
  uint64_t order_ = 0;    // place in the hierarchy
  uint8_t enlisted_ = 0;  // one bit per list of the runtime it is (or is to be) on
  bool placed_ = false;   // placed since the lists were read: on none of them yet
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
  bool held_ = false;
  RoutineClock heldAt_;
};

// Components derive from ComponentT<Self> to get a handler table built once
// from Self::DeclareMessages (when they declare one). Base lets a class sit
// on an intermediate component type (itself derived from Component) that a
// lower layer reads without knowing the concrete class.
template <class D, class Base = Component>
class ComponentT : public Base {
 public:
  const HandlerTable& Handlers() const override {
    static const HandlerTable table = [] {
      HandlerTable t;
      if constexpr (requires(MessageTable<D> & m) { D::DeclareMessages(m); }) {
        MessageTable<D> m(t);
        D::DeclareMessages(m);
      }
      return t;
    }();
    return table;
  }
};

}  // namespace gf
