#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The game's sounds and music, synthesised in code. Effects: "AudioTouch",
// "AudioPlay", "AudioCrank" (the pop of a burst), "AudioExtraPoint",
// "AudioBlast", "AudioBuzz", "AudioLocked" (a locked level's tap), "AudioFizzle", "AudioShock", "AudioFail",
// "AudioSuccess", "AudioFireworks", "AudioRebirth" (mono, one loudness).
// Music: "AudioBGM0" (12.75 s), "AudioBGM1" (12.8 s), "AudioTBGM0" (12.8 s),
// "AudioTBGM1" (9.6 s), stereo, each exactly its length so the alternating
// music routines line up.
namespace gf::art {

struct Sound {
  int sampleRate = 44100;
  int channels = 1;              // 1 mono, 2 stereo (interleaved left, right)
  std::vector<int16_t> samples;  // frames × channels
  size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

// The sound of that name, made on first request and kept; nullptr for an
// unknown name. Safe from any thread, like art::Picture.
const Sound* SoundClip(std::string_view name);
// How long the clip of that name plays; 0 for an unknown name. A headless
// backend waits this long on it, as a sound card would; known without making
// the sound.
double ClipSeconds(std::string_view name);
const std::vector<std::string_view>& SoundNames();
// A fresh render without touching the cache (empty for an unknown name).
Sound RenderSound(std::string_view name);

// 16-bit PCM WAV. False (and a logged error) when the file cannot be written.
bool WriteWav(const Sound& sound, const std::string& path);

}  // namespace gf::art
