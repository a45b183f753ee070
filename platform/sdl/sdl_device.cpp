#include "platform/sdl/sdl_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/printable.h"
#include "platform/runtime.h"

extern char** environ;

namespace gf::sdl {

SdlDevice::~SdlDevice() {
  Reap();
}

// The opener usually hands the address to a browser and exits at once; its
// exit is collected on the next call so no zombie is left behind.
void SdlDevice::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool SdlDevice::OpenURL(std::string_view url) {
  Reap();
  if (!IsOpenableURL(url)) {
    Log::Error("<color=red>refused to open \"" + Printable(url) + "\"</color>");
    return false;
  }
  std::string prog = opener, arg(url);
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error("cannot start " + prog + " for " + arg);
    return false;
  }
  children_.push_back(pid);
  return true;
}

std::string SdlDevice::VersionText() const {
  return GEMFALL_VERSION;
}

double SdlDevice::TimeSinceStart() const {
  return runtime_ ? runtime_->clock.unscaledTime : 0.0;
}

}  // namespace gf::sdl
