#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace gf {
class Runtime;
}

namespace gf::sdl {

// The desktop's device services.
class SdlDevice final : public Device {
 public:
  explicit SdlDevice(const Runtime* runtime) : runtime_(runtime) {}
  ~SdlDevice() override;

  bool OpenURL(std::string_view url) override;
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  std::string VersionText() const override;
  std::string DrawingText() const override { return drawing; }
  double TimeSinceStart() const override;

  // The program that opens addresses; replaceable for tests.
  std::string opener = "xdg-open";
  // Set by the window: its renderer and why it was chosen.
  std::string drawing;

 private:
  void Reap();

  const Runtime* runtime_;
  bool quit_ = false;
  std::vector<pid_t> children_;
};

}  // namespace gf::sdl
