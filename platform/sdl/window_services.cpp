/*
 * Opens a window, builds the sound and device objects beside it, and installs those two as the
 * program's services. Each service has a single global slot, so one WindowServices should live at
 * a time.
 */
#include "platform/sdl/window_services.h"

#include "platform/services.h"

namespace gf::sdl {

std::unique_ptr<WindowServices> WindowServices::Open(Runtime& rt, const WindowOptions& options,
                                                     std::string* error) {
  std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, error);
  if (!window) return nullptr;
  return std::unique_ptr<WindowServices>(
      new WindowServices(std::move(window), rt, options.media.clips));
}

WindowServices::WindowServices(std::unique_ptr<SdlWindow> window, Runtime& rt, ClipSource clips)
    : window_(std::move(window)), audio_(std::move(clips)), device_(&rt) {
  device_.drawing = std::string("Renderer: ") + (window_->gpu() ? "gpu, " : "software, ") +
                    window_->rendererChoice().why;
  audio_.Open();
  SetAudio(&audio_);
  SetDevice(&device_);
}

WindowServices::~WindowServices() {
  // Uninstalled before the members are destroyed, so that Audio() and Dev() do not refer to dead
  // objects.
  SetAudio(nullptr);
  SetDevice(nullptr);
}

}  // namespace gf::sdl
