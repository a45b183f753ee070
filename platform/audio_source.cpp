#include "platform/audio_source.h"

#include <algorithm>
#include <vector>

#include "platform/services.h"
#include "platform/settings.h"

namespace gf {
namespace {

// The sources with a voice, so that a volume change reaches what sounds.
std::vector<AudioSource*>& Sounding() {
  static std::vector<AudioSource*> sources;
  return sources;
}

}  // namespace

float AudioSource::EffectiveVolume() const {
  if (mute) return 0;
  const Settings& s = CurrentSettings();
  const int level = music ? s.musicVolume : s.effectsVolume;
  return volume * static_cast<float>(level) / static_cast<float>(Settings::kMaxVolume);
}

void AudioSource::Play() {
  Stop();
  if (clip.empty()) return;
  // Told once, the first time anything plays, for as long as the program runs.
  static SettingsListener retune([](const Settings&) { Retune(); });
  voice_ = Audio().Play(clip, loop, EffectiveVolume());
  if (voice_ != 0) Sounding().push_back(this);
}

void AudioSource::Stop() {
  if (voice_ != 0) Audio().Stop(voice_);
  Forget();
}

void AudioSource::Forget() {
  if (voice_ != 0) std::erase(Sounding(), this);
  voice_ = 0;
}

void AudioSource::Retune() {
  for (AudioSource* a : Sounding())
    if (a->voice_ != 0 && Audio().IsPlaying(a->voice_))
      Audio().SetVolume(a->voice_, a->EffectiveVolume());
}

bool AudioSource::isPlaying() const {
  return voice_ != 0 && Audio().IsPlaying(voice_);
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace gf
