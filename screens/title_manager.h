#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "screens/light_figure_frames.h"

namespace gf {

class AudioSource;
class SpriteRenderer;

// The director of the title screen ("GameDirector" of "TitleScene"): where
// the program starts and where it is left. Its buttons lead to the level
// map, to endless play, to the tutorial, to the credits, to the sound mode,
// to the maker's page of games and to the social button.
class TitleManager : public ComponentT<TitleManager> {
 public:
  // The line under the buttons that says when one could not do its work
  // (no web browser for "More games"), and how long it shows.
  static constexpr const char* kNoticeLine = "UINoticeLine";
  static constexpr float kNoticeSeconds = 4;

  static void DeclareMessages(MessageTable<TitleManager>& t) {
    t.On("OnScenario", &TitleManager::OnScenario);
    t.On("OnInfinite", &TitleManager::OnInfinite);
    t.On("OnTutorial", &TitleManager::OnTutorial);
    t.On("OnCredit", &TitleManager::OnCredit);
    t.On("OnCreditOut", &TitleManager::OnCreditOut);
    t.On("OnSound", &TitleManager::OnSound);
    t.On("OnSettings", &TitleManager::OnSettings);
    t.On("OnQuorel", &TitleManager::OnQuorel);
    t.On("OnFacebook", &TitleManager::OnFacebook);
    t.On("OnHwMenu", &TitleManager::OnHwMenu);
    t.On("OnHwEscape", &TitleManager::OnHwEscape);
    t.Routine("FlickerRoutine", &TitleManager::FlickerRoutine);
    t.Routine("DelayedStartRoutine", &TitleManager::DelayedStartRoutine);
    t.Routine("TitleBgmRoutine", &TitleManager::TitleBgmRoutine);
    t.Routine("NoticeLineRoutine", &TitleManager::NoticeLineRoutine);
  }

  static constexpr int kStars = 24;
  // The stars that drift; the last one keeps its place.
  static constexpr int kDriftingStars = 23;
  static constexpr float kStarDrift = 0.2f;
  static constexpr double kTrack0Seconds = 12.8;
  static constexpr double kTrack1Seconds = 9.6;
  // The maker's page of games, unless the command line gives another.
  static constexpr const char* kDefaultStoreUrl = "https://www.example.com/quorel/games";
  // The tutorial's level number on the game screen.
  static constexpr int kTutorialLevel = -1;

  // Class-wide, as they outlive the screen: which track plays next, the
  // sound mode last read and whether effects sound.
  static inline int bgmOrder = 0;
  static inline int bgmFx = 2;
  static inline bool onFX = true;

  // The address "Quorel" opens; only https addresses are ever opened.
  static void SetStoreUrl(std::string url);
  static const std::string& StoreUrl();
  // Set by the program at start-up when the progress store was damaged and
  // set aside: where the old file was kept. The title then shows a notice
  // until the first tap, once per run. Empty clears it.
  static void SetStoreNotice(std::string movedAsidePath);
  static const std::string& StoreNotice();
  // The notice's text for that path, wrapped to the screen.
  static std::string StoreNoticeText(const std::string& movedAsidePath);

  SpriteRenderer* uiSound = nullptr;    // "UISoundBtn"
  SpriteRenderer* sprtFB = nullptr;     // "BtnFBIO"
  SpriteRenderer* sprtbgWnd = nullptr;  // "background"
  std::array<ObjectRef, kStars> stars;
  ObjectRef creditObj;  // "CreditObject"
  bool uxCredit = false;
  AudioSource* audTouch = nullptr;  // "AudioPlay"
  AudioSource* audBGM0 = nullptr;   // "AudioTBGM0"
  AudioSource* audBGM1 = nullptr;   // "AudioTBGM1"

  void Awake() override;
  void Start() override;
  void DumpState(nlohmann::json& out) const override;

  void OnScenario();
  void OnInfinite();
  void OnTutorial();
  void OnCredit();
  void OnCreditOut();
  void OnSound();
  void OnSettings();
  void OnQuorel();
  void OnFacebook();
  void OnHwMenu();
  void OnHwEscape();

  // Reads the stored sound mode and applies it to music, effects and the
  // sound button.
  void UpdateConfSound();
  Routine FlickerRoutine();
  Routine DelayedStartRoutine();
  Routine TitleBgmRoutine();
  // Shows `text` on the notice line for kNoticeSeconds.
  void ShowNotice(const std::string& text);
  Routine NoticeLineRoutine();

  const char* TypeName() const override { return "TitleManager"; }

 private:
  void PlayTouch();
  bool CloseSettings();
  void StopTitleMusic();
  void ShowModeSprite(int mode);
  void Tint(const Color& c);

  FramePacer flickerPacer_;
  FramePacer bgmPacer_;
};

}  // namespace gf
