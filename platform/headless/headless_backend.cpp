/*
 * Runs game frames on request and builds the draw list only when someone asks for it. The
 * constructor puts its own audio and device in place as the global services and the destructor
 * restores the earlier ones, so backends that overlap must go in reverse order of creation. Frame
 * only marks the draw list stale, and draws() rebuilds it once.
 */
#include "platform/headless/headless_backend.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/services.h"

namespace gf {

HeadlessBackend::HeadlessBackend(Runtime& rt, int width, int height)
    : rt_(rt),
      width_(width),
      height_(height),
      audio_(&rt.clock),
      device_(&rt.clock),
      previousAudio_(&Audio()),
      previousDevice_(&Dev()) {
  // The initialisers have already saved the earlier services, so these calls cannot lose what the
  // destructor must restore.
  SetAudio(&audio_);
  SetDevice(&device_);
  rt_.camera.pixelWidth = width_;
  rt_.camera.pixelHeight = height_;
}

HeadlessBackend::~HeadlessBackend() {
  SetAudio(previousAudio_);
  SetDevice(previousDevice_);
}

void HeadlessBackend::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
  rt_.camera.pixelWidth = width_;
  rt_.camera.pixelHeight = height_;
}

void HeadlessBackend::Frame() {
  input_.BeginFrame(rt_.input);
  rt_.camera.pixelWidth = width_;
  rt_.camera.pixelHeight = height_;
  rt_.Step();
  // Bots and tests mostly never look at what was drawn; the list is made
  // when asked for, from the scene as the frame left it.
  drawsStale_ = true;
}

const DrawList& HeadlessBackend::draws() {
  if (drawsStale_) {
    draws_.Clear();
    rt_.CollectDraws(draws_);
    draws_.SortBackToFront();
    drawsStale_ = false;
  }
  return draws_;
}

void HeadlessBackend::Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void HeadlessBackend::Seconds(double seconds) {
  if (seconds <= 0) return;
  // Part frames round up, so 0.05 s at 30 frames a second is 1.5 and runs 2. The margin keeps a
  // quotient just above a whole number from costing an extra frame.
  Frames(static_cast<int>(std::ceil(seconds / Clock::kStep - 1e-6)));
}

bool HeadlessBackend::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Frame();
  }
  // The last frame may have made pred true, so it is tested once more; with maxFrames 0 this is
  // the only test.
  return pred();
}

}  // namespace gf
