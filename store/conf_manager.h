#pragma once

#include "platform/pref_store.h"

namespace gf {

// The player's settings and hearts, read and written straight through the
// installed preference store (gf::Prefs()).
class ConfManager {
 public:
  static constexpr const char* kKeyBgmFx = "ConfBgmFx";
  static constexpr const char* kKeyHeart = "StatHeart";
  // Where an earlier version kept the hints switch (1 on, 0 off); read once
  // when the settings file is first made.
  static constexpr const char* kKeyHint = "ConfHint";
  static constexpr int kDefaultBgmFx = 2;

  // The sound mode last read or written: 2 music and effects, 1 effects
  // only, 0 mute.
  static inline int bgmFxOn = kDefaultBgmFx;

  // Not clamped: a stored mode outside 0..2 is the screens' business.
  static int GetSound();
  static void SetSound(int bgmFx);
  static int GetHeart();
  static void SetHeart(int cnt);
  // Hearts won or spent, added by the store to what it holds (never below
  // 0, never beyond the top of the range), so that games running at once
  // lose none.
  static PrefChange HeartChange(int add);
  static void AddHearts(int add);
  // Hints on the board after a spell without a touch: a player setting,
  // kept with the others (gf::CurrentSettings()).
  static bool GetHint();
  static void SetHint(bool on);
};

}  // namespace gf
