#include "platform/sdl/sdl_device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/runtime.h"

extern char** environ;

namespace gf::sdl {

bool IsOpenableURL(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size() || url.size() > 2048 || !url.starts_with(kScheme)) return false;
  return std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 127; });
}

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
    Log::Error("<color=red>refused to open \"" + std::string(url) + "\"</color>");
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
