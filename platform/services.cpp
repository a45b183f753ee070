#include "platform/services.h"

#include "platform/runtime.h"

namespace gf {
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
