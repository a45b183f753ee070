#pragma once

#include <string>

#include "platform/component.h"

namespace gf {

// Plays one named clip through gf::Audio(). Volume and mute are read when
// the clip starts; the player's music or effects volume scales it, also
// while it sounds. The sound stops with the source.
class AudioSource : public ComponentT<AudioSource> {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool mute = false;
  // Music follows the music volume, everything else the effects volume.
  bool music = false;

  // What the clip sounds at: its own volume scaled by the player's.
  float EffectiveVolume() const;

  // Starts the clip from the beginning, cutting off what this source played.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnDestroy() override;
  const char* TypeName() const override { return "AudioSource"; }

 private:
  static void Retune();
  void Forget();

  int voice_ = 0;
};

}  // namespace gf
