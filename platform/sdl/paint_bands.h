#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace gf::sdl {

// A few threads that paint bands of rows of one frame at once. A large
// frame (a full screen 4K canvas repaints millions of pixels when a burst
// and the edge clouds change together) costs its pixels divided by the
// bands; each band writes rows of its own, so the picture is the same as
// painted on one thread. The threads start on the first large frame and
// wait, asleep, between frames.
class PaintBands {
 public:
  // Bands at most, this thread's included.
  explicit PaintBands(int most);
  ~PaintBands();
  PaintBands(const PaintBands&) = delete;
  PaintBands& operator=(const PaintBands&) = delete;

  int most() const { return most_; }
  // Calls paint(context, band) for band 0..bands-1, band 0 on this thread,
  // and returns when every band is done. Bands without a thread (none could
  // be started) are painted on this thread too.
  using Painter = void (*)(void* context, int band);
  void Run(int bands, Painter paint, void* context);

 private:
  void Work(int band);

  int most_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  Painter paint_ = nullptr;
  void* context_ = nullptr;
  int bands_ = 0, left_ = 0;
  unsigned round_ = 0;
  bool quit_ = false;
  bool cannotStart_ = false;
};

}  // namespace gf::sdl
