#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/media_sources.h"
#include "platform/services.h"

struct Mix_Chunk;

namespace gf::sdl {

// Sound through SDL_mixer. Each clip is converted to the mixer's format the
// first time it plays and kept; a lasting clip already in that format (the
// music) is played where it lies. Without a sound device the mixer runs on
// SDL's dummy driver: nothing is heard, but clips still take their time, so
// the game behaves the same.
class SdlAudio final : public AudioOut {
 public:
  static constexpr int kVoices = 32;

  // Clips come from `clips`: the game's sounds in the game, made-up tones in tests.
  explicit SdlAudio(ClipSource clips);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the mixer, falling back to silence with one notice. False only
  // when not even the silent driver starts (then nothing ever plays).
  bool Open();
  bool open() const { return open_; }
  // True when running on the dummy driver (nothing is heard).
  bool silent() const { return silent_; }

  int Play(std::string_view clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetPaused(bool paused) override;
  void SetVolume(int voice, float volume) override;
  std::string Problem() const override;

 private:
  Mix_Chunk* Chunk(std::string_view name);
  int ChannelOf(int voice) const;

  ClipSource clips_;
  bool open_ = false;
  bool silent_ = false;
  bool subsystem_ = false;
  int nextVoice_ = 1;
  std::vector<int> channelVoice_;
  // nullptr remembers a name that has no clip.
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace gf::sdl
