#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ads/ad_manager.h"
#include "ads/house_ad_service.h"
#include "ads/house_banner_display.h"
#include "platform/headless/headless_backend.h"
#include "platform/object.h"
#include "platform/pref_store.h"
#include "platform/runtime.h"
#include "play/game_choice.h"
#include "screens/map_scene.h"
#include "screens/title_manager.h"
#include "screens/title_scene.h"
#include "store/conf_manager.h"
#include "store/map_records.h"

// The title and map screens as a player meets them: built by their own
// scene builders on the headless backend, with a fresh in-memory store.
namespace gf::menus_test {

// Counts flushes, so a test can see the store was made durable before quit.
class FlushCountingStore final : public PrefStore {
 public:
  int GetInt(std::string_view key, int defaultValue) override {
    return inner.GetInt(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override { inner.SetInt(key, value); }
  bool HasKey(std::string_view key) override { return inner.HasKey(key); }
  void DeleteKey(std::string_view key) override { inner.DeleteKey(key); }
  void Apply(const PrefChanges& changes) override { inner.Apply(changes); }
  void Flush() override { ++flushes; }

  MemoryPrefStore inner;
  int flushes = 0;
};

class MenuScreens : public testing::Test {
 protected:
  FlushCountingStore prefs;
  Runtime rt;
  HeadlessBackend hb{rt};

  void SetUp() override {
    SetPrefs(&prefs);
    AdManager::Shutdown();
    AdManager::SetService(&AdManager::HouseService());
    AdManager::HouseService().SetAvailable(true);
    MapRecords::openLevel = MapRecords::lastLevel = 1;
    ConfManager::bgmFxOn = 2;
    TitleManager::bgmOrder = 0;
    TitleManager::bgmFx = 2;
    TitleManager::onFX = true;
    TitleManager::SetStoreNotice({});
    TitleManager::SetStoreUrl(TitleManager::kDefaultStoreUrl);
    GameStatics::lvlNo = 1;
    GameStatics::infiniteMode = false;
    GameStatics::showAd = true;
    RegisterTitleScene(rt);
    RegisterMapScene(rt);
    // The game screen is someone else's; here it only has to be reachable
    // and, as the real one does first, take the level and mode it is given.
    rt.RegisterScreen("GameScene", [](Runtime& r) {
      ApplyGameChoice(r);
      r.CreateObject("GameStub");
    });
  }

  void TearDown() override {
    AdManager::Shutdown();
    AdManager::SetService(&AdManager::HouseService());
    SetPrefs(nullptr);
  }

  void Store(std::string_view key, int value) { prefs.SetInt(key, value); }

  void Load(std::string_view screen) { ASSERT_TRUE(rt.LoadScreenNow(screen)); }
  // Loads the screen and waits out its 0.5 s before input opens.
  void Open(std::string_view screen) {
    Load(screen);
    hb.Seconds(0.6);
  }

  Object* Find(std::string_view name) const { return rt.Find(name); }
  template <class T>
  T* Get(std::string_view name) const {
    Object* o = rt.Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // Where an object shows on screen, in pixels.
  Vec2 ScreenOf(std::string_view name) const {
    Object* o = rt.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? rt.camera.WorldToScreenPoint(o->position()) : Vec2{};
  }

  // A click: down in one frame, up in the next, then one more frame.
  void Click(Vec2 px) {
    hb.input().Press(px);
    hb.input().Release();
    hb.Frames(3);
  }
  void Click(std::string_view name) { Click(ScreenOf(name)); }

  bool BannerShown() {
    auto* d = HouseBannerDisplay::In(rt, false);
    return d && d->shown;
  }
  int Plays(std::string_view clip) { return hb.audio().PlayCount(clip); }
};

}  // namespace gf::menus_test
