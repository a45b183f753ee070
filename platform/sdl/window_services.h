#pragma once

#include <memory>
#include <string>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_window.h"

namespace gf {
class Runtime;
}

namespace gf::sdl {

// A game window with the sound card and device services the screens reach
// through Audio() and Dev(), installed while it lives and taken down with it.
class WindowServices {
 public:
  // Null, with the reason in *error, when no window can be opened.
  static std::unique_ptr<WindowServices> Open(Runtime& rt, const WindowOptions& options,
                                              std::string* error);
  ~WindowServices();
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  SdlWindow& window() { return *window_; }
  SdlDevice& device() { return device_; }

 private:
  WindowServices(std::unique_ptr<SdlWindow> window, Runtime& rt, ClipSource clips);

  std::unique_ptr<SdlWindow> window_;
  SdlAudio audio_;
  SdlDevice device_;
};

}  // namespace gf::sdl
