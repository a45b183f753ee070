#include "store/conf_manager.h"

#include <algorithm>
#include <limits>

#include "platform/pref_store.h"
#include "platform/settings.h"
#include "store/stored_value.h"

namespace gf {

int ConfManager::GetSound() {
  // A mode outside 0..2 is handed on as it is: the screens then play
  // neither music nor effects, and the next press of the sound button
  // stores a mode again.
  bgmFxOn = Prefs().GetInt(kKeyBgmFx, kDefaultBgmFx);
  if (bgmFxOn < 0 || bgmFxOn > 2)
    TellStoredOutOfRange(kKeyBgmFx, bgmFxOn, 0, 2,
                         "the game stays silent until the sound button is pressed");
  return bgmFxOn;
}

void ConfManager::SetSound(int bgmFx) {
  bgmFxOn = std::clamp(bgmFx, 0, 2);
  Prefs().SetInt(kKeyBgmFx, bgmFxOn);
}

int ConfManager::GetHeart() {
  return ReadStoredInRange(kKeyHeart, 0, 0, std::numeric_limits<int>::max());
}

void ConfManager::SetHeart(int cnt) {
  Prefs().SetInt(kKeyHeart, std::max(cnt, 0));
}

PrefChange ConfManager::HeartChange(int add) {
  return PrefChange::Add(kKeyHeart, add, 0, std::numeric_limits<int>::max());
}

void ConfManager::AddHearts(int add) {
  Prefs().Apply({HeartChange(add)});
}

bool ConfManager::GetHint() {
  return CurrentSettings().hints;
}

void ConfManager::SetHint(bool on) {
  ChangeSettings([on](Settings& s) { s.hints = on; });
}

}  // namespace gf
