#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace gf {

class Component;

// The scheduler's view of "now", kept by the runtime every frame.
struct RoutineClock {
  uint64_t frame = 0;
  double time = 0;
};

// What a suspended routine is waiting for. One per started routine, shared by
// every nested routine it awaits, so the scheduler always resumes the
// innermost frame.
struct RoutineState {
  enum class WaitKind { None, Frame, Time, Condition };
  const RoutineClock* clock = nullptr;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  uint64_t wakeFrame = 0;
  double wakeTime = 0;
  std::function<bool()> condition;
};

// A cooperative routine: a C++20 coroutine owned by the component that starts
// it. It does nothing until started (Component::StartRoutine), which runs its
// first step at once. A routine can also `co_await` another routine; the
// inner one then runs inside the outer one's step.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      if (auto next = h.promise().continuation) {
        h.promise().state->leaf = next;
        return next;
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    // Rethrow so that a failing routine surfaces; the runtime logs and ends it.
    void unhandled_exception() { throw; }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return bool(handle_); }
  bool Done() const { return !handle_ || handle_.promise().finished; }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from inside another one.
  bool await_ready() const noexcept { return Done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& p = handle_.promise();
    p.state = parent.promise().state;
    p.continuation = parent;
    p.state->leaf = handle_;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <class P>
RoutineState& StateOf(std::coroutine_handle<P> h) {
  return *h.promise().state;
}
}  // namespace detail

// co_await Wait(seconds): resumes in the first frame whose game-clock time is
// at least `seconds` later than now; Wait(0) resumes in the next frame.
struct Wait {
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    auto& s = detail::StateOf(h);
    s.leaf = h;
    const auto& now = *s.clock;
    if (seconds <= 0) {
      s.wait = RoutineState::WaitKind::Frame;
      s.wakeFrame = now.frame + 1;
    } else {
      s.wait = RoutineState::WaitKind::Time;
      s.wakeFrame = now.frame + 1;  // never within the frame that waited
      s.wakeTime = now.time + seconds;
    }
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): the same as Wait(0).
struct NextFrame : Wait {
  NextFrame() : Wait(0) {}
};

// co_await WaitUntil(pred): goes on at once when pred already holds, else
// checks it once per frame from the next frame on.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  std::function<bool()> pred;
  bool await_ready() const { return pred(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto& s = detail::StateOf(h);
    s.leaf = h;
    s.wait = RoutineState::WaitKind::Condition;
    s.wakeFrame = s.clock->frame + 1;
    s.condition = std::move(pred);
  }
  void await_resume() const noexcept {}
};

}  // namespace gf
