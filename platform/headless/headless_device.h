#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace gf {

struct Clock;

// Device services that only write down what was asked of them.
class HeadlessDevice final : public Device {
 public:
  explicit HeadlessDevice(const Clock* clock = nullptr);

  void Vibrate() override;
  // Recorded; answers `urlsOpen`.
  bool OpenURL(std::string_view url) override;
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  std::string VersionText() const override;
  double TimeSinceStart() const override;

  bool urlsOpen = true;
  // Frames in which the device vibrated, one entry per vibration.
  const std::vector<uint64_t>& vibrations() const { return vibrations_; }
  const std::vector<std::string>& openedUrls() const { return urls_; }

 private:
  const Clock* ClockNow() const;

  const Clock* clock_;
  bool quit_ = false;
  std::vector<uint64_t> vibrations_;
  std::vector<std::string> urls_;
};

}  // namespace gf
