/*
 * Finds the scene's sound players, applies the stored sound mode to them and plays music and
 * effects. FindSources comes first, since until then the player pointers are null and calls on
 * them are skipped; host must also be set before UpdateConfSound can start the music.
 * UpdateConfSound copies the stored mode into GameStatics, whose onFX then gates the effects, and
 * starts or stops the music routine.
 */
#include "play/game_audio.h"

#include <string>

#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "play/game_statics.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

using S = GameStatics;

// A missing object and an object without an AudioSource are logged alike and give null, which
// leaves that one sound silent and the rest working.
AudioSource* SourceOf(Runtime& rt, const char* name) {
  Object* o = rt.Find(name);
  AudioSource* s = o ? o->GetComponent<AudioSource>() : nullptr;
  if (!s) Log::Error(std::string("<color=red>no sound player \"") + name + "\"</color>");
  return s;
}

}  // namespace

const char* GameAudio::SoundButtonObject(int mode) {
  switch (mode) {
    case 2:
      return "BTNS_SOUND";
    case 1:
      return "BTNS_FX";
    default:
      return "BTNS_MUTE";
  }
}

void GameAudio::FindSources(Runtime& rt) {
  audTouch = SourceOf(rt, "AudioTouch");
  audBGM0 = SourceOf(rt, "AudioBGM0");
  audBGM1 = SourceOf(rt, "AudioBGM1");
  for (AudioSource* track : {audBGM0, audBGM1})
    if (track) track->music = true;
  audPop = SourceOf(rt, "AudioCrank");
  extraPoint = SourceOf(rt, "AudioExtraPoint");
  audBlast = SourceOf(rt, "AudioBlast");
  audBuzz = SourceOf(rt, "AudioBuzz");
  audFizzle = SourceOf(rt, "AudioFizzle");
  audShock = SourceOf(rt, "AudioShock");
  audFail = SourceOf(rt, "AudioFail");
  audSuccess = SourceOf(rt, "AudioSuccess");
  audFireworks = SourceOf(rt, "AudioFireworks");
  audRebirth = SourceOf(rt, "AudioRebirth");
  if (audTouch) rt.KeepOnLoad(audTouch->gameObject());
  Object* button = rt.Find("UISoundBtn");
  uiSound = button ? button->GetComponent<SpriteRenderer>() : nullptr;
}

void GameAudio::UpdateConfSound() {
  S::bgmFx = ConfManager::GetSound();
  switch (S::bgmFx) {
    case 2:
      S::onFX = true;
      StopBGM();
      // The routine picks its track from bgmOrder, so this has to be set before it starts. StopBGM
      // has already ended an earlier run, which would otherwise go on switching tracks beside the
      // new one.
      S::bgmOrder = 0;
      if (host)
        host->StartRoutine(PlayBgmRoutine(), kMusicRoutine);
      else
        Log::Error("<color=red>GameAudio: no component to run the music on</color>");
      break;
    case 1:
      S::onFX = true;
      StopBGM();
      break;
    default:
      // Mute means mute even when the mode was changed behind our back while
      // the music ran, so the music stops here as well.
      S::onFX = false;
      StopBGM();
      break;
  }
  if (uiSound) {
    const char* holder = SoundButtonObject(S::bgmFx);
    Object* o = uiSound->gameObject()->runtime().Find(holder);
    auto* s = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    // Falls back to the holder's name as the picture when that object, its renderer or its picture
    // is missing.
    uiSound->picture = s && !s->picture.empty() ? s->picture : holder;
  }
}

void GameAudio::OnSound() {
  const int next = S::bgmFx == 2 ? 1 : S::bgmFx == 1 ? 0 : 2;
  ConfManager::SetSound(next);
  UpdateConfSound();
  // Comes after the new mode is applied, because PlayTouch reads the onFX just set: going from 1
  // to 0 is silent, from 0 to 2 is heard.
  PlayTouch();
}

void GameAudio::StopBGM() {
  if (audBGM0) audBGM0->Stop();
  if (audBGM1) audBGM1->Stop();
  // Stopping the tracks alone would not be enough: the routine would wake from its wait and play
  // the next one.
  if (host) host->StopRoutine(kMusicRoutine);
}

void GameAudio::PlayIfFx(AudioSource* source) {
  if (S::onFX && source) source->Play();
}

void GameAudio::PlayTouch() {
  PlayIfFx(audTouch);
}
void GameAudio::PlayPop() {
  PlayIfFx(audPop);
}
void GameAudio::PlayExtraPop() {
  PlayIfFx(extraPoint);
}
void GameAudio::PlayBlast() {
  PlayIfFx(audBlast);
}
void GameAudio::PlayFizzle() {
  PlayIfFx(audFizzle);
}
void GameAudio::PlayFail() {
  PlayIfFx(audFail);
}
void GameAudio::PlaySuccess() {
  PlayIfFx(audSuccess);
}
void GameAudio::PlayFireworks() {
  PlayIfFx(audFireworks);
}

void GameAudio::PlayBuzz() {
  if (!S::onFX) return;
  PlayIfFx(audBuzz);
  if (CurrentSettings().vibration) Dev().Vibrate();
}

void GameAudio::PlayShock() {
  if (!S::onFX) return;
  PlayIfFx(audShock);
  if (CurrentSettings().vibration) Dev().Vibrate();
}

void GameAudio::PlayRebirth() {
  if (audFail) audFail->Stop();
  // Calls Play directly instead of through PlayIfFx, which would keep it silent while onFX is
  // false.
  if (audRebirth) audRebirth->Play();
}

Routine GameAudio::PlayBgmRoutine() {
  for (;;) {
    if (S::bgmOrder == 0) {
      if (audBGM0) audBGM0->Play();
      // Switched before the wait, so bgmOrder names the next track while this one sounds. From 0,
      // the first track starts at 0 s, the second at 12.75 s and the first again at 25.55 s.
      S::bgmOrder = 1;
      co_await Wait(kBgm0Seconds);
    } else {
      if (audBGM1) audBGM1->Play();
      S::bgmOrder = 0;
      co_await Wait(kBgm1Seconds);
    }
  }
}

}  // namespace gf
