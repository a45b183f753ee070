#pragma once

#include <cstdlib>
#include <string>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "app/play_command.h"
#include "app/session_hosts.h"
#include "art/sound.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "play/game_statics.h"
#include "screens/game_scene.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

namespace gf::test {

// `gemfall play` in this process: the game screen on the headless backend
// with the sound lengths the command gives it, an empty store and every
// class-wide value as a fresh start leaves it, so that a run here and the
// command with the same seed and swaps play the same game.
class HeadlessGame {
 public:
  HeadlessGame() : backend(rt), host(backend) {
    SetPrefs(&prefs);
    MapRecords::openLevel = MapRecords::lastLevel = 1;
    MapRecords::LoadMapValues();
    ConfManager::bgmFxOn = ConfManager::kDefaultBgmFx;
    GameStatics::bgmOrder = 0;
    GameStatics::bgmFx = ConfManager::kDefaultBgmFx;
    GameStatics::onFX = true;
    AdManager::SetService(&AdManager::HouseService());
    RegisterGameScene(rt);
    backend.audio().clipSeconds = art::ClipSeconds;
  }
  ~HeadlessGame() {
    SetPrefs(nullptr);
    GameStatics::infiniteMode = false;
  }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  PlayReport Play(const PlayOptions& o, const PlayHooks& hooks = {}) {
    Rng().Seed(o.seed);
    return PlayWithBot(host, o, hooks);
  }

  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend backend;
  HeadlessHost host;
};

// How large the bounded runs of ./test are: full in an optimised build,
// a sample under the debugger's and the sanitizers' builds, which are many
// times slower.
inline bool FastBuild() {
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// GEMFALL_SOAK (./test --soak): 1 for the long runs, a larger number for a
// move count of one's own; 0 when unset.
inline long SoakSetting() {
  const char* v = std::getenv("GEMFALL_SOAK");
  return v ? std::strtol(v, nullptr, 10) : 0;
}

}  // namespace gf::test
