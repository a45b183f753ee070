#include "screens/title_manager.h"

#include <nlohmann/json.hpp>

#include "ads/ad_manager.h"
#include "board/ut.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/game_choice.h"
#include "play/settings_action.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

constexpr const char* kMapScene = "MapScene";
constexpr const char* kGameScene = "GameScene";
constexpr double kSoundDelay = 1;
constexpr double kFlashOn = 0.07;
constexpr double kFlashOff = 0.06;
constexpr double kFlickerRest = 3;
// Characters of the notice's path per line at its text size.
constexpr size_t kNoticeColumns = 32;

std::string& StoreUrlSetting() {
  static std::string url = TitleManager::kDefaultStoreUrl;
  return url;
}

std::string& StoreNoticeSetting() {
  static std::string path;
  return path;
}

SpriteRenderer* SpriteOn(const Runtime& rt, const char* name) {
  const Object* o = rt.Find(name);
  return o ? o->GetComponent<SpriteRenderer>() : nullptr;
}

AudioSource* AudioOn(const Runtime& rt, const char* name) {
  const Object* o = rt.Find(name);
  return o ? o->GetComponent<AudioSource>() : nullptr;
}

// Cuts a long path into lines, just before a slash or after a dash, dot or
// underscore where one is near enough, else at the line's length.
std::string WrapPath(const std::string& path) {
  const auto breaksAt = [&](size_t p) {
    return path[p] == '/' || path[p - 1] == '-' || path[p - 1] == '.' || path[p - 1] == '_';
  };
  std::string out;
  size_t start = 0;
  while (path.size() - start > kNoticeColumns) {
    size_t cut = start + kNoticeColumns;
    while (cut > start + kNoticeColumns / 2 && !breaksAt(cut)) --cut;
    if (cut == start + kNoticeColumns / 2) cut = start + kNoticeColumns;
    out += path.substr(start, cut - start);
    out += '\n';
    start = cut;
  }
  out += path.substr(start);
  return out;
}

}  // namespace

void TitleManager::SetStoreUrl(std::string url) {
  StoreUrlSetting() = std::move(url);
}

const std::string& TitleManager::StoreUrl() {
  return StoreUrlSetting();
}

void TitleManager::SetStoreNotice(std::string movedAsidePath) {
  StoreNoticeSetting() = std::move(movedAsidePath);
}

const std::string& TitleManager::StoreNotice() {
  return StoreNoticeSetting();
}

std::string TitleManager::StoreNoticeText(const std::string& movedAsidePath) {
  return std::string(Tr("Your saved progress could not be read, so the game starts afresh. The "
                        "old file was kept as")) +
         "\n\n" + WrapPath(movedAsidePath);
}

void TitleManager::Awake() {
  Runtime& rt = runtime();
  rt.clock.targetFrameRate = 30;
  rt.clock.vSyncCount = 2;

  uiSound = SpriteOn(rt, "UISoundBtn");
  sprtFB = SpriteOn(rt, "BtnFBIO");
  sprtbgWnd = SpriteOn(rt, "background");
  creditObj = rt.Find("CreditObject");
  audTouch = AudioOn(rt, "AudioPlay");
  audBGM0 = AudioOn(rt, "AudioTBGM0");
  audBGM1 = AudioOn(rt, "AudioTBGM1");
  for (AudioSource* a : {audTouch, audBGM0, audBGM1})
    if (a) rt.KeepOnLoad(a->gameObject());
  for (AudioSource* track : {audBGM0, audBGM1})
    if (track) track->music = true;

  AdManager::InitAds();
  // A game screen left within its first moments still shows the banner;
  // the title never does.
  AdManager::BannerOff();

  for (int i = 0; i < kStars; ++i)
    stars[static_cast<size_t>(i)] = rt.Find("Star" + std::to_string(i));

  // Effects follow the stored mode from the first tap on; only the music
  // waits for the delayed start.
  bgmFx = ConfManager::GetSound();
  onFX = bgmFx == 1 || bgmFx == 2;
  ShowModeSprite(bgmFx);
}

void TitleManager::Start() {
  SendMessage(creditObj.Get(), "WarpLeft");
  StartRoutine("FlickerRoutine");
  StartRoutine("DelayedStartRoutine");
}

Routine TitleManager::DelayedStartRoutine() {
  co_await Wait(kSoundDelay);
  UpdateConfSound();
}

void TitleManager::UpdateConfSound() {
  bgmFx = ConfManager::GetSound();
  if (bgmFx == 2) {
    onFX = true;
    bgmOrder = 0;
    // A track still sounding from an earlier visit would play over the new
    // first one.
    StopTitleMusic();
    StartRoutine("TitleBgmRoutine");
  } else if (bgmFx == 1) {
    onFX = true;
    StopTitleMusic();
  } else {
    onFX = false;
  }
  ShowModeSprite(bgmFx);
}

void TitleManager::ShowModeSprite(int mode) {
  if (!uiSound) return;
  const char* from = mode == 2 ? "BTNS_SOUND" : mode == 1 ? "BTNS_FX" : "BTNS_MUTE";
  if (const SpriteRenderer* s = SpriteOn(runtime(), from)) uiSound->picture = s->picture;
}

Routine TitleManager::TitleBgmRoutine() {
  const auto now = [this] { return runtime().clock.time; };
  bgmPacer_.Reset(now());
  for (;;) {
    if (bgmOrder == 0) {
      if (audBGM0) audBGM0->Play();
      bgmOrder = 1;
      co_await Wait(bgmPacer_.Hold(now(), kTrack0Seconds));
    } else {
      if (audBGM1) audBGM1->Play();
      bgmOrder = 0;
      co_await Wait(bgmPacer_.Hold(now(), kTrack1Seconds));
    }
  }
}

void TitleManager::StopTitleMusic() {
  StopRoutine("TitleBgmRoutine");
  if (audBGM0) audBGM0->Stop();
  if (audBGM1) audBGM1->Stop();
}

void TitleManager::Tint(const Color& c) {
  if (sprtbgWnd) sprtbgWnd->color = c;
}

Routine TitleManager::FlickerRoutine() {
  const auto now = [this] { return runtime().clock.time; };
  flickerPacer_.Reset(now());
  for (;;) {
    for (int i = 0; i < kDriftingStars; ++i) {
      Object* star = stars[static_cast<size_t>(i)].Get();
      if (!star) continue;
      const float dx = Rng().Range(-kStarDrift, kStarDrift);
      const float dy = Rng().Range(-kStarDrift, kStarDrift);
      star->localPosition += Vec3{dx, dy, 0};
    }
    // With reduced motion the sky keeps still; the stars drift and the
    // cycle keeps its length either way.
    const bool flash = !CurrentSettings().reducedMotion;
    if (flash) Tint(UT::clGray);
    co_await Wait(flickerPacer_.Hold(now(), kFlashOn));
    Tint(UT::clWhite);
    co_await Wait(flickerPacer_.Hold(now(), kFlashOff));
    if (flash) Tint(UT::clGray);
    co_await Wait(flickerPacer_.Hold(now(), kFlashOn));
    Tint(UT::clWhite);
    co_await Wait(flickerPacer_.Hold(now(), kFlickerRest));
  }
}

void TitleManager::PlayTouch() {
  if (onFX && audTouch) audTouch->Play();
}

void TitleManager::OnScenario() {
  PlayTouch();
  runtime().LoadScreen(kMapScene);
}

void TitleManager::OnInfinite() {
  PlayTouch();
  StopTitleMusic();
  LoadGameScreen(runtime(), GameChoice::Endless());
}

void TitleManager::OnTutorial() {
  PlayTouch();
  StopTitleMusic();
  LoadGameScreen(runtime(), GameChoice::Level(kTutorialLevel));
}

void TitleManager::OnCredit() {
  PlayTouch();
  uxCredit = true;
  SendMessage(creditObj.Get(), "WarpRestore");
}

void TitleManager::OnCreditOut() {
  uxCredit = false;
  SendMessage(creditObj.Get(), "WarpLeft");
}

void TitleManager::OnSound() {
  // Read afresh: a press before the delayed start must cycle from what is
  // stored, not from the program-start default.
  const int current = ConfManager::GetSound();
  int next = 2;
  bool click = true;
  if (current == 2) {
    next = 1;
  } else if (current == 1) {
    next = 0;
    click = false;
  }
  // The touch sound marks the steps that turn sound on or music off; it
  // plays even out of mute, since that is the step it announces.
  if (click && audTouch) audTouch->Play();
  ConfManager::SetSound(next);
  UpdateConfSound();
}

void TitleManager::OnQuorel() {
  PlayTouch();
  if (!Dev().OpenURL(StoreUrl())) {
    Log::Error("<color=red>could not open " + StoreUrl() + "</color>");
    ShowNotice(Tr("No web browser could be opened for the games page."));
  }
}

void TitleManager::ShowNotice(const std::string& text) {
  Object* line = runtime().Find(kNoticeLine);
  auto* t = line ? line->GetComponent<TextRenderer>() : nullptr;
  if (!t) return;
  t->text = text;
  StopRoutine("NoticeLineRoutine");
  StartRoutine("NoticeLineRoutine");
}

Routine TitleManager::NoticeLineRoutine() {
  co_await Wait(kNoticeSeconds);
  if (Object* line = runtime().Find(kNoticeLine))
    if (auto* t = line->GetComponent<TextRenderer>()) t->text.clear();
}

void TitleManager::OnFacebook() {
  PlayTouch();
}

void TitleManager::OnSettings() {
  PlayTouch();
  if (SettingsAction* settings = SettingsAction::Of(runtime())) settings->Open();
}

// Open settings close on the menu or back key, before anything else.
bool TitleManager::CloseSettings() {
  SettingsAction* settings = SettingsAction::Of(runtime());
  if (!settings || !settings->shown()) return false;
  settings->Close();
  return true;
}

void TitleManager::OnHwMenu() {
  if (CloseSettings()) return;
  if (uxCredit)
    OnCreditOut();
  else
    OnCredit();
}

void TitleManager::OnHwEscape() {
  if (CloseSettings()) return;
  Prefs().Flush();
  Dev().Quit();
}

void TitleManager::DumpState(nlohmann::json& out) const {
  out["uxCredit"] = uxCredit;
  out["bgmFx"] = bgmFx;
  out["onFX"] = onFX;
  out["bgmOrder"] = bgmOrder;
  out["storeNotice"] = StoreNotice();
}

}  // namespace gf
