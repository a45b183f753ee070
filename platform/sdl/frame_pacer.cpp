/*
 * Turns SDL's counter into seconds, asks the pacer for the wait and sleeps it in whole
 * milliseconds.
 */
#include "platform/sdl/frame_pacer.h"

#include "platform/sdl/sdl_api.h"

#include <cmath>

namespace gf::sdl {

double FramePacer::SleepBeforeNextFrame(double now) {
  if (!started_) {
    started_ = true;
    next_ = now + period_;
  } else if (now - next_ > kMaxLag * period_) {
    next_ = now;
  }
  const double sleep = next_ - now;
  // Counts from the deadline, not from now: with period 0.1, due at 1.0 and called at 1.05, it
  // returns 0 and leaves 1.1.
  next_ += period_;
  return sleep > 0 ? sleep : 0;
}

void SleepUntilNextFrame(FramePacer& pacer) {
  const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
  const double sleep = pacer.SleepBeforeNextFrame(now);
  if (sleep > 0) SDL_Delay(static_cast<Uint32>(std::lround(sleep * 1000.0)));
}

}  // namespace gf::sdl
