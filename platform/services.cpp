/*
 * Checks web addresses by their text alone and holds the sound and device services in use. The two
 * pointers start at silent objects and return to them when a setter gets null, so Audio() and
 * Dev() need no null check. The setters take no ownership: whoever installs a service must remove
 * it before destroying it.
 */
#include "platform/services.h"

#include <algorithm>

#include "platform/runtime.h"

namespace gf {

std::string UrlProblem(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (!url.starts_with(kScheme)) return "must start with https://";
  if (url.size() > kMaxUrlLength)
    return "must be at most " + std::to_string(kMaxUrlLength) + " characters long";
  if (!std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 127; }))
    return "must be printable ASCII, without spaces";
  // The host: after any user name, before any port, path, query or fragment.
  std::string_view host = url.substr(kScheme.size());
  // After the scheme, "u@h:8/p" is cut to "u@h:8", then "h:8", then "h". The path goes first,
  // since an '@' in it would otherwise be taken for the end of a user name.
  host = host.substr(0, host.find_first_of("/?#"));
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  host = host.substr(0, host.find(':'));
  if (host.empty()) return "needs a host after https://";
  return {};
}

namespace {

class SilentAudio final : public AudioOut {
 public:
  int Play(std::string_view, bool, float) override { return 0; }
  void Stop(int) override {}
  bool IsPlaying(int) const override { return false; }
};

class NullDevice final : public Device {
 public:
  bool OpenURL(std::string_view) override { return false; }
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  std::string VersionText() const override { return GEMFALL_VERSION; }
  double TimeSinceStart() const override {
    auto* rt = Runtime::Current();
    return rt ? rt->clock.unscaledTime : 0.0;
  }

 private:
  bool quit_ = false;
};

SilentAudio gSilent;
NullDevice gNullDevice;
AudioOut* gAudio = &gSilent;
Device* gDevice = &gNullDevice;

}  // namespace

AudioOut& Audio() { return *gAudio; }
void SetAudio(AudioOut* audio) { gAudio = audio ? audio : &gSilent; }
Device& Dev() { return *gDevice; }
void SetDevice(Device* device) { gDevice = device ? device : &gNullDevice; }

}  // namespace gf
