#pragma once

#include "platform/routine.h"

namespace gf {

class AudioSource;
class Component;
class Runtime;
class SpriteRenderer;

// The game screen's sound: the three-step sound mode that the sound button
// cycles (2 music and effects, 1 effects only, 0 mute), two music tracks that
// take turns, and the effect players, which stay silent while effects are
// off. The mode, the effects switch and the next track are the director's
// class-wide values (GameStatics::bgmFx, onFX, bgmOrder), so they hold
// across screen loads. The music routine runs on `host` and dies with it.
class GameAudio {
 public:
  // Each track is exactly this long, so the next one starts where it ends.
  static constexpr double kBgm0Seconds = 12.75;
  static constexpr double kBgm1Seconds = 12.8;
  static constexpr const char* kMusicRoutine = "PlayBgmRoutine";

  // The scene object whose sprite the sound button copies for a mode; an
  // unknown mode shows mute, as it plays nothing.
  static const char* SoundButtonObject(int mode);

  Component* host = nullptr;

  AudioSource* audTouch = nullptr;
  AudioSource* audBGM0 = nullptr;
  AudioSource* audBGM1 = nullptr;
  AudioSource* audPop = nullptr;
  AudioSource* extraPoint = nullptr;
  AudioSource* audBlast = nullptr;
  AudioSource* audBuzz = nullptr;
  AudioSource* audFizzle = nullptr;
  AudioSource* audShock = nullptr;
  AudioSource* audFail = nullptr;
  AudioSource* audSuccess = nullptr;
  AudioSource* audFireworks = nullptr;
  AudioSource* audRebirth = nullptr;
  // The sound button, whose sprite shows the mode.
  SpriteRenderer* uiSound = nullptr;

  // Finds the players by their object names ("AudioTouch", "AudioBGM0", …)
  // and the sound button "UISoundBtn". The touch player's object is kept
  // across screen loads, so that a button press that loads a screen is
  // still heard to its end.
  void FindSources(Runtime& rt);

  // Reads the stored mode and applies it: mode 2 restarts the music from
  // the first track, mode 1 stops it, any other mode silences everything.
  void UpdateConfSound();
  // The sound button: 2 → 1 → 0 → 2 (a mode out of range goes to 2), stored
  // and applied; the press is heard whenever the new mode plays effects.
  void OnSound();
  // Stops both tracks and the music routine.
  void StopBGM();

  // Effect players; each plays only while effects are on. The buzz of a gem
  // that cannot move and the shock also vibrate the device, and likewise
  // only while effects are on.
  void PlayTouch();
  void PlayPop();
  void PlayExtraPop();
  void PlayBlast();
  void PlayBuzz();
  void PlayFizzle();
  void PlayShock();
  void PlayFail();
  void PlaySuccess();
  void PlayFireworks();
  // A revive is always heard, whatever the mode; it cuts the failure sound off.
  void PlayRebirth();

  // The music: the next track, then a wait of its length, and again.
  Routine PlayBgmRoutine();

 private:
  static void PlayIfFx(AudioSource* source);
};

}  // namespace gf
