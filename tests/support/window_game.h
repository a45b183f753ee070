#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "app/art_media.h"
#include "app/screen_registry.h"
#include "app/session_hosts.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_device.h"
#include "platform/object.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_window.h"
#include "play/game_manager.h"
#include "play/game_statics.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

namespace gf::test {

// The whole game in the game's own window on SDL's dummy video driver, so
// that clicks, finger taps and pad buttons reach it through SDL's event
// queue as a player's do; sound and device headless, progress from scratch
// in a memory store, the house advert service, every screen registered.
class WindowGame : public ::testing::Test {
 protected:
  void OpenWindow(uint64_t seed, bool placeFromSettings = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdl::WindowOptions options = GameWindowOptions();
    options.allowHeadlessDriver = true;
    options.paced = false;
    options.placeFromSettings = placeFromSettings;
    std::string error;
    window = sdl::SdlWindow::Open(options, &error);
    ASSERT_NE(window, nullptr) << error;
    SetAudio(&audio);
    SetDevice(&device);
    SetPrefs(&prefs);
    MapRecords::openLevel = MapRecords::lastLevel = 1;
    MapRecords::LoadMapValues();
    ConfManager::bgmFxOn = ConfManager::kDefaultBgmFx;
    GameStatics::infiniteMode = false;
    GameStatics::lvlNo = 1;
    AdManager::SetService(&AdManager::HouseService());
    Rng().Seed(seed);
    RegisterScreens(rt);
    host = std::make_unique<WindowHost>(*window, rt);
  }
  void TearDown() override {
    window.reset();
    SetPrefs(nullptr);
    SetDevice(nullptr);
    SetAudio(nullptr);
    GameStatics::infiniteMode = false;
  }

  void Frames(int n) {
    std::string why;
    for (int i = 0; i < n; ++i) ASSERT_TRUE(host->RunFrame(&why)) << why;
  }
  GameManager* Director() {
    Object* d = rt.Find("GameDirector");
    return d ? d->GetComponent<GameManager>() : nullptr;
  }

  Runtime rt;
  std::unique_ptr<sdl::SdlWindow> window;
  std::unique_ptr<WindowHost> host;
  HeadlessAudio audio{&rt.clock};
  HeadlessDevice device{&rt.clock};
  MemoryPrefStore prefs;
};

}  // namespace gf::test
