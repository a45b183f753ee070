#pragma once

#include <string>

#include "platform/component.h"

namespace gf {

// Plays one named clip through gf::Audio(). Volume and mute are read when
// the clip starts. The sound stops with the source.
class AudioSource : public ComponentT<AudioSource> {
 public:
  std::string clip;
  bool loop = false;
  float volume = 1;
  bool mute = false;

  // Starts the clip from the beginning, cutting off what this source played.
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnDestroy() override;
  const char* TypeName() const override { return "AudioSource"; }

 private:
  int voice_ = 0;
};

}  // namespace gf
