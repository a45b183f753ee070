#include "store/conf_manager.h"

#include <algorithm>

#include "platform/pref_store.h"

namespace gf {

int ConfManager::GetSound() {
  bgmFxOn = Prefs().GetInt(kKeyBgmFx, kDefaultBgmFx);
  return bgmFxOn;
}

void ConfManager::SetSound(int bgmFx) {
  bgmFxOn = std::clamp(bgmFx, 0, 2);
  Prefs().SetInt(kKeyBgmFx, bgmFxOn);
}

int ConfManager::GetHeart() {
  return Prefs().GetInt(kKeyHeart, 0);
}

void ConfManager::SetHeart(int cnt) {
  Prefs().SetInt(kKeyHeart, std::max(cnt, 0));
}

bool ConfManager::GetHint() {
  return Prefs().GetInt(kKeyHint, 1) != 0;
}

void ConfManager::SetHint(bool on) {
  Prefs().SetInt(kKeyHint, on ? 1 : 0);
}

}  // namespace gf
