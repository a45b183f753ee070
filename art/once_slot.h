#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace gf::art {

// A cache slot filled once, by whichever thread asks first; the others wait
// for it. A making that throws (out of memory) leaves the slot empty for the
// next caller. Not std::call_once: glibc unwinds an exception out of
// pthread_once with a libgcc_s it loads only then, and under the shortage
// that threw, that load fails and the program aborts.
template <class T>
class OnceSlot {
 public:
  template <class Make>
  const T* Get(Make&& make) {
    if (const T* made = ready_.load(std::memory_order_acquire)) return made;
    std::lock_guard lock(mutex_);
    if (!value_) {
      value_ = std::make_unique<T>(make());
      ready_.store(value_.get(), std::memory_order_release);
    }
    return value_.get();
  }

 private:
  std::mutex mutex_;
  std::atomic<const T*> ready_{nullptr};
  std::unique_ptr<T> value_;
};

}  // namespace gf::art
