/*
 * Writes down vibrations and opened URLs and reads the time from a clock that it does not own.
 */
#include "platform/headless/headless_device.h"

#include "platform/runtime.h"

namespace gf {

HeadlessDevice::HeadlessDevice(const Clock* clock) : clock_(clock) {}

// Looked up on every call, so a runtime that becomes current later is still found. Callers answer
// 0 when this gives null.
const Clock* HeadlessDevice::ClockNow() const {
  if (clock_) return clock_;
  auto* rt = Runtime::Current();
  return rt ? &rt->clock : nullptr;
}

void HeadlessDevice::Vibrate() {
  const Clock* c = ClockNow();
  vibrations_.push_back(c ? c->frame : 0);
}

bool HeadlessDevice::OpenURL(std::string_view url) {
  urls_.emplace_back(url);
  return urlsOpen;
}

std::string HeadlessDevice::VersionText() const {
  return GEMFALL_VERSION;
}

double HeadlessDevice::TimeSinceStart() const {
  const Clock* c = ClockNow();
  return c ? c->unscaledTime : 0;
}

}  // namespace gf
