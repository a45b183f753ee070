#include "platform/audio_source.h"

#include "platform/services.h"

namespace gf {

void AudioSource::Play() {
  Stop();
  if (clip.empty()) return;
  voice_ = Audio().Play(clip, loop, mute ? 0.0f : volume);
}

void AudioSource::Stop() {
  if (voice_ != 0) Audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  return voice_ != 0 && Audio().IsPlaying(voice_);
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace gf
