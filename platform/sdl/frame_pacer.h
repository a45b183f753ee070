#pragma once

namespace gf::sdl {

// Keeps real frames at a fixed rate by telling the loop how long to sleep.
// Deadlines advance by whole periods so that a frame that comes in early or
// late does not shift the rhythm; a loop that falls far behind (a debugger
// stop, a slow machine) starts a fresh rhythm instead of racing to catch up.
class FramePacer {
 public:
  explicit FramePacer(double period = 1.0 / 30.0) : period_(period) {}

  // Seconds to sleep, given the current time in seconds, before the next
  // frame may start. Zero when that frame is already due.
  double SleepBeforeNextFrame(double now);

  double period() const { return period_; }

 private:
  // Behind by more than this many periods, the rhythm restarts.
  static constexpr double kMaxLag = 3;
  double period_;
  double next_ = 0;
  bool started_ = false;
};

// Sleeps the calling thread (SDL_Delay) until the next frame is due.
void SleepUntilNextFrame(FramePacer& pacer);

}  // namespace gf::sdl
