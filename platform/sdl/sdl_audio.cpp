/*
 * Plays named clips on a fixed set of mixer channels and hands callers voice numbers instead of
 * channel numbers. Open must succeed before Play does anything; Play then gets a converted chunk
 * from the cache, starts it on a free channel and records the new voice in channelVoice_. Stop,
 * IsPlaying and SetVolume look the voice up there, so a number whose channel has been reused is
 * ignored.
 */
#include "platform/sdl/sdl_audio.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/tr.h"

namespace gf::sdl {
namespace {

// Leaves nothing started on failure: the audio subsystem is released again, so Open can call this
// a second time with another driver.
bool StartMixer() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

SdlAudio::SdlAudio(ClipSource clips) : clips_(std::move(clips)) {}

// Channels are halted before their chunks are freed, and chunks are freed before the mixer closes.
SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
  if (open_) return true;
  if (std::string missing; !OpenLibrary(SdlLibrary::kMixer, &missing)) {
    Log::Error("playing without sound: " + missing);
    return false;
  }
  if (!StartMixer()) {
    // No sound card: SDL's dummy driver keeps the mixer's clock running, so
    // clips still last as long as they would be heard.
    Log::Notice(std::string("no audio device (") + SDL_GetError() + "); playing without sound");
    // Override priority is needed because SDL_AUDIODRIVER in the environment would win over a
    // plain hint.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!StartMixer()) {
      Log::Error(std::string("silent audio driver failed too: ") + SDL_GetError());
      return false;
    }
  }
  subsystem_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  silent_ = driver && std::string_view(driver) == "dummy";
  Mix_AllocateChannels(kVoices);
  channelVoice_.assign(kVoices, 0);
  open_ = true;
  Log::Debug(std::string("audio on \"") + (driver ? driver : "?") + "\"");
  return true;
}

Mix_Chunk* SdlAudio::Chunk(std::string_view name) {
  std::string key(name);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  // Inserts nullptr at once, so every failing return below leaves the name remembered as
  // unplayable and its error is logged only once.
  Mix_Chunk*& slot = chunks_[key];
  const std::optional<ClipSamples> clip = clips_ ? clips_(name) : std::nullopt;
  if (!clip || !clip->samples || clip->count == 0 || clip->sampleRate <= 0 || clip->channels <= 0) {
    Log::Error("<color=red>no sound clip \"" + key + "\"</color>");
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with another rate or channel count than StartMixer asked for, so
  // the real format decides.
  Mix_QuerySpec(&freq, &format, &channels);
  if (clip->lasting && format == AUDIO_S16SYS && freq == clip->sampleRate &&
      channels == clip->channels) {
    // A copy would double the music's 2 MB a track. The chunk does not own
    // the samples (allocated stays 0), so Mix_FreeChunk leaves them alone.
    slot = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples)),
                             static_cast<Uint32>(clip->count * sizeof(int16_t)));
    return slot;
  }
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, format,
                         static_cast<Uint8>(channels), freq);
  if (!stream) {
    Log::Error("sound \"" + key + "\" not converted: " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioStreamPut(stream, clip->samples, static_cast<int>(clip->count * sizeof(int16_t)));
  // Flushing pushes out samples the resampler still holds; without it the clip's end could be
  // missing.
  SDL_AudioStreamFlush(stream);
  const int bytes = SDL_AudioStreamAvailable(stream);
  auto* buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(std::max(bytes, 1))));
  const int got = buf ? SDL_AudioStreamGet(stream, buf, bytes) : -1;
  SDL_FreeAudioStream(stream);
  if (got <= 0) {
    SDL_free(buf);
    Log::Error("sound \"" + key + "\" not converted");
    return nullptr;
  }
  // The chunk owns the buffer: Mix_FreeChunk frees it with SDL_free.
  slot = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(got));
  if (!slot) {
    SDL_free(buf);
    return nullptr;
  }
  // Quick-loaded chunks start with allocated at 0, which would leak this buffer.
  slot->allocated = 1;
  return slot;
}

// A voice that has ended keeps its entry until its channel is reused, so finding a channel does
// not mean it is playing. 0 marks a channel without a voice.
int SdlAudio::ChannelOf(int voice) const {
  if (voice <= 0) return -1;
  for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
    if (channelVoice_[ch] == voice) return static_cast<int>(ch);
  return -1;
}

int SdlAudio::Play(std::string_view clip, bool loop, float volume) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  // The first -1 asks for any free channel; a loop count of -1 repeats forever and 0 plays once.
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kVoices) {
    Log::Debug("all voices busy; \"" + std::string(clip) + "\" not played");
    return 0;
  }
  // Set on each play because a channel keeps its last volume. With MIX_MAX_VOLUME at 128, 0.5
  // gives 64 and 1.7 is clamped to 128.
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  const int voice = nextVoice_++;
  if (nextVoice_ <= 0) nextVoice_ = 1;
  channelVoice_[static_cast<size_t>(ch)] = voice;
  return voice;
}

void SdlAudio::Stop(int voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  channelVoice_[static_cast<size_t>(ch)] = 0;
}

bool SdlAudio::IsPlaying(int voice) const {
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::SetVolume(int voice, float volume) {
  const int ch = ChannelOf(voice);
  if (ch >= 0)
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

// Empty means sound is working. The closed case comes first because silent_ is set only after a
// mixer has started.
std::string SdlAudio::Problem() const {
  if (!open_) return TrNoop("No sound: the sound system failed.");
  if (silent_) return TrNoop("No sound device: playing silently.");
  return {};
}

// Channel -1 addresses all channels, so paused voices keep their positions and numbers.
void SdlAudio::SetPaused(bool paused) {
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace gf::sdl
