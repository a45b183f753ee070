#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gf {

// Sound output as the game sees it. Backends implement it; the headless one
// records what was played.
class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Starts a named clip and returns a voice id (0 when nothing plays).
  virtual int Play(std::string_view clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetPaused(bool paused) { (void)paused; }
  // Changes the loudness of a voice that is sounding.
  virtual void SetVolume(int voice, float volume) {
    (void)voice;
    (void)volume;
  }
  // Why nothing is heard, for the player (no sound device); empty when
  // sound works or was never meant to (headless).
  virtual std::string Problem() const { return {}; }
};

// Why an address may not be opened, empty when it may: only an https://
// address with a host, made of printable ASCII without spaces, at most
// kMaxUrlLength characters. The address may come from data or the command
// line, and the opener gets it as its one argument (never through a shell).
// The command line refuses what the device would refuse later, by this rule.
inline constexpr size_t kMaxUrlLength = 2048;
std::string UrlProblem(std::string_view url);
inline bool IsOpenableURL(std::string_view url) {
  return UrlProblem(url).empty();
}

// Device services of a phone, as far as a desktop has them.
class Device {
 public:
  virtual ~Device() = default;
  virtual void Vibrate() {}
  // Opens a web address with the desktop's handler; false when refused.
  virtual bool OpenURL(std::string_view url) = 0;
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual std::string VersionText() const = 0;
  // What draws the screen and why, for the credits; empty without a window.
  virtual std::string DrawingText() const { return {}; }
  // Seconds since the program started, on the game clock's unscaled time
  // (never the wall clock, so replays stay exact).
  virtual double TimeSinceStart() const = 0;
};

// The services the game uses. Until a backend installs its own, silent
// stand-ins answer (nothing plays, nothing opens).
AudioOut& Audio();
void SetAudio(AudioOut* audio);
Device& Dev();
void SetDevice(Device* device);

}  // namespace gf
