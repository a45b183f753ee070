/*
 * Shares the bands of one frame between the caller and sleeping helper threads. Run posts the work
 * under the mutex and raises round_, a Work loop paints its fixed band once per round it is needed
 * in, and the last one to finish wakes Run.
 */
#include "platform/sdl/paint_bands.h"

#include <algorithm>
#include <system_error>

namespace gf::sdl {

PaintBands::PaintBands(int most) : most_(std::max(1, most)) {}

PaintBands::~PaintBands() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void PaintBands::Run(int bands, Painter paint, void* context) {
  bands = std::clamp(bands, 1, most_);
  if (bands == 1) {
    paint(context, 0);
    return;
  }
  // A thread that cannot start (a limit on processes or on memory) is not
  // tried again: its bands are painted on this thread, after band 0.
  while (!cannotStart_ && static_cast<int>(threads_.size()) < bands - 1) {
    const int band = static_cast<int>(threads_.size()) + 1;
    try {
      threads_.emplace_back([this, band] { Work(band); });
    } catch (const std::system_error&) {
      cannotStart_ = true;
    }
  }
  const int helped = std::min(bands - 1, static_cast<int>(threads_.size()));
  if (helped > 0) {
    std::lock_guard lock(mutex_);
    paint_ = paint;
    context_ = context;
    bands_ = helped + 1;
    left_ = helped;
    ++round_;
  }
  if (helped > 0) start_.notify_all();
  paint(context, 0);
  // Asked for 4 bands with one helper, that thread paints 1, and 0, 2 and 3 are done here.
  for (int band = helped + 1; band < bands; ++band) paint(context, band);
  if (helped == 0) return;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return left_ == 0; });
}

void PaintBands::Work(int band) {
  // A thread added in a later round may wake for the old one at once; its band is then at least
  // bands_, so it skips that round.
  unsigned seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    start_.wait(lock, [&] { return quit_ || round_ != seen; });
    if (quit_) return;
    seen = round_;
    if (band >= bands_) continue;
    Painter paint = paint_;
    void* context = context_;
    lock.unlock();
    paint(context, band);
    lock.lock();
    if (--left_ == 0) done_.notify_one();
  }
}

}  // namespace gf::sdl
