/*
 * Runs a component's routines as coroutines kept in slots, and tells the runtime when the
 * component has per-frame work. StartRoutine takes over the coroutine, enlists the component and
 * runs the first step through Resume; later steps come from ResumeDueRoutines, which picks the
 * slots whose wait is over. Stopping only marks a slot, and Sweep destroys it once resumeDepth_ is
 * back at zero. Hold and Release move the wake times by the stretch held.
 */
#include "platform/component.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/object.h"
#include "platform/runtime.h"

namespace gf {

namespace detail {
void ReportBadArg(const Component& c, const MsgArg& arg, const char* expected) {
  std::string msg = "<color=red>message to \"";
  msg += c.gameObject() ? c.gameObject()->name() : std::string("?");
  msg += "\" carries ";
  msg += ArgTypeName(arg);
  msg += ", the handler takes ";
  msg += expected;
  msg += "</color>";
  Log::Error(msg);
  if (auto* rt = Runtime::Current()) ++rt->stats.badArguments;
}
}  // namespace detail

Component::~Component() {
  for (auto& s : routines_)
    if (s->top) s->top.destroy();
  // The runtime's lists may still name this component.
  if ((enlisted_ || placed_) && object_) object_->runtime().Forget(*this);
}

// Turning it off only clears the flag; turning it on must also enlist the component, which needs
// an object.
void Component::WantLateUpdate(bool on) {
  wantsLateUpdate_ = on;
  if (on && object_) runtime().Enlist(*this, Runtime::kToLateUpdate);
}

Runtime& Component::runtime() const {
  return object_->runtime();
}

const std::string& Component::name() const {
  return object_->name();
}

const HandlerTable& Component::Handlers() const {
  static const HandlerTable empty;
  return empty;
}

void Component::StartRoutine(Routine routine, std::string_view name) {
  if (!routine.Valid()) return;
  auto slot = std::make_unique<Slot>();
  slot->top = routine.Release();
  // The promise keeps a pointer into the slot, so slots live on the heap and stay put when
  // routines_ grows.
  slot->top.promise().state = &slot->state;
  slot->state.leaf = slot->top;
  slot->state.clock = &runtime().routineClock;
  if (!name.empty()) slot->name = Intern(name);
  slot->born = runtime().routineClock;
  Slot& s = *slot;
  routines_.push_back(std::move(slot));
  runtime().Enlist(*this, Runtime::kWithRoutines);
  // May destroy s: a routine that finishes in its first step is swept before this returns, unless
  // an outer resume is under way.
  Resume(s);
}

void Component::StartRoutine(std::string_view name, const MsgArg& arg) {
  const auto* e = Handlers().Find(Intern(name));
  if (!e || !e->make) {
    Log::Error("<color=red>no routine \"" + std::string(name) + "\" on \"" +
               (object_ ? object_->name() : std::string("?")) + "\"</color>");
    return;
  }
  // On an argument of the wrong type make returns an empty Routine, which the other overload
  // ignores.
  StartRoutine(e->make(*this, e->member, arg), name);
}

void Component::StopRoutine(std::string_view name) {
  const MsgId id = Intern(name);
  for (auto& s : routines_)
    if (s->name == id) s->stopped = true;
  // Inside a resume the sweep is left to the outermost one, so a routine may stop itself.
  if (resumeDepth_ == 0) Sweep();
}

void Component::StopAllRoutines() {
  for (auto& s : routines_) s->stopped = true;
  if (resumeDepth_ == 0) Sweep();
}

bool Component::IsRoutineRunning(std::string_view name) const {
  const MsgId id = Intern(name);
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& s) { return s->name == id && !s->stopped; });
}

int Component::RunningRoutineCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->stopped; }));
}

void Component::Resume(Slot& slot) {
  slot.running = true;
  // Cleared first, so that a wait set during this step is the one that counts.
  slot.state.wait = RoutineState::WaitKind::None;
  ++resumeDepth_;
  try {
    slot.state.leaf.resume();
  } catch (const std::exception& e) {
    Log::Error(std::string("<color=red>routine failed: ") + e.what() + "</color>");
    if (auto* rt = Runtime::Current()) ++rt->stats.routineFailures;
    slot.stopped = true;
  } catch (...) {
    Log::Error("<color=red>routine failed</color>");
    if (auto* rt = Runtime::Current()) ++rt->stats.routineFailures;
    slot.stopped = true;
  }
  --resumeDepth_;
  slot.running = false;
  if (slot.top.promise().finished) slot.stopped = true;
  if (resumeDepth_ == 0) Sweep();
}

void Component::Sweep() {
  auto dead = std::remove_if(routines_.begin(), routines_.end(), [](auto& s) {
    // A running coroutine must not be destroyed, as it is not suspended.
    if (!s->stopped || s->running) return false;
    s->top.destroy();
    s->top = {};
    return true;
  });
  routines_.erase(dead, routines_.end());
}

void Component::Hold() {
  if (held_) return;
  held_ = true;
  heldAt_ = runtime().routineClock;
}

void Component::Release() {
  if (!held_) return;
  held_ = false;
  const RoutineClock& now = runtime().routineClock;
  for (auto& s : routines_) {
    // One started while held waited only from its start.
    const RoutineClock& from = s->born.frame > heldAt_.frame ? s->born : heldAt_;
    // Held at frame 100 and released at 160, a wake at 110 moves to 170, still 10 frames away. One
    // started at 130 to wake at 135 moves by 30 to 165.
    s->state.wakeFrame += now.frame - from.frame;
    s->state.wakeTime += now.time - from.time;
  }
}

void Component::ResumeDueRoutines() {
  if (held_) return;
  const auto& now = runtime().routineClock;
  // Index loop: a resumed routine may start more routines on this component.
  // The sweep waits until the loop is done so that indices stay put.
  ++resumeDepth_;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Slot& s = *routines_[i];
    if (s.stopped || s.running || now.frame < s.state.wakeFrame) continue;
    bool due = false;
    switch (s.state.wait) {
      case RoutineState::WaitKind::None:
      case RoutineState::WaitKind::Frame:
        due = true;
        break;
      case RoutineState::WaitKind::Time:
        // The small tolerance keeps rounding in the summed time from costing an extra frame.
        due = now.time + 1e-9 >= s.state.wakeTime;
        break;
      case RoutineState::WaitKind::Condition:
        due = !s.state.condition || s.state.condition();
        break;
    }
    if (!due) continue;
    // Dropped before the resume, since the step may set a new condition.
    s.state.condition = nullptr;
    Resume(s);
  }
  if (--resumeDepth_ == 0) Sweep();
}

}  // namespace gf
