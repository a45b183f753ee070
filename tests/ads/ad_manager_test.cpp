/*
 * Drives the static AdManager through the calls the title, map and game screens make, with the
 * house ad service behind it, and checks what reaches the draw list, how many banners were made
 * and which messages a listener hears. AdManager's state outlives a test, so the fixture resets it
 * before and after each one, while every test gets its own Runtime with three bare screens.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/house_ad_service.h"
#include "ads/house_banner_display.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// Keeps the interstitial messages in order of arrival, so a test can check their sequence as well
// as their presence.
class Listener : public ComponentT<Listener> {
 public:
  static void DeclareMessages(MessageTable<Listener>& t) {
    t.On("OnInterstitialOpened", &Listener::Opened);
    t.On("OnInterstitialClosed", &Listener::Closed);
  }
  void Opened() { heard.push_back("opened"); }
  void Closed() { heard.push_back("closed"); }
  std::vector<std::string> heard;
};

class AdManagerTest : public ::testing::Test {
 public:
  void SetUp() override {
    AdManager::Shutdown();
    AdManager::SetService(&AdManager::HouseService());
    AdManager::HouseService().SetAvailable(true);
    // The loader runs later, at LoadScreenNow, so it captures name by value; each screen gets just
    // one root object, such as "MapSceneRoot".
    for (const char* name : {"TitleScene", "MapScene", "GameScene"})
      rt.RegisterScreen(name, [name](Runtime& r) { r.CreateObject(std::string(name) + "Root"); });
    rt.LoadScreenNow("TitleScene");
  }
  void TearDown() override {
    // Runs while rt still exists, since fixture members are destroyed after TearDown. The service
    // is put back because one test ends with none set.
    AdManager::Shutdown();
    AdManager::SetService(&AdManager::HouseService());
    AdManager::HouseService().SetAvailable(true);
  }

  // Looks at what would be drawn, not at AdManager's own flags. The item is returned by value
  // because the list dies with the call.
  std::optional<DrawItem> DrawnBanner() const {
    DrawList list;
    rt.CollectDraws(list);
    for (const auto& item : list.items())
      if (item.kind == DrawItem::Kind::Sprite && item.picture == HouseBannerDisplay::kPicture)
        return item;
    return std::nullopt;
  }
  int BannersMade() const { return AdManager::HouseService().bannersMade(); }

  // The screens' calls, as the game makes them.
  void TitleSetUp() {
    rt.LoadScreenNow("TitleScene");
    AdManager::InitAds();
  }
  void MapSetUp() {
    rt.LoadScreenNow("MapScene");
    // A banner already waiting is reused, so entering the map after the title leaves the count at
    // 1.
    if (AdManager::BannerNull()) AdManager::BannerReload();
    AdManager::BannerOn();
  }
  void HideAndReload() {
    // The replacement is made at once but stays hidden until the next BannerOn, which is why this
    // step raises the count while nothing is drawn.
    AdManager::BannerOff();
    AdManager::BannerReload();
  }
  void GameSetUp() {
    rt.LoadScreenNow("GameScene");
    if (AdManager::BannerNull()) AdManager::BannerReload();
    AdManager::BannerOn();
  }

  Runtime rt;
};

TEST_F(AdManagerTest, BannerShowsOnTheMapAndInTheFirstMomentsOfALevelOnly) {
  struct Step {
    const char* moment;
    void (AdManagerTest::*calls)();
    bool visible;
    int bannersMade;
  };
  // The rows are one continuous session, each starting from the state the last one left, so their
  // order matters. The count rises from 1 to 4 only at the three hide-and-reload rows.
  const Step steps[] = {
      {"title set-up", &AdManagerTest::TitleSetUp, false, 1},
      {"map set-up", &AdManagerTest::MapSetUp, true, 1},
      {"map back to title", &AdManagerTest::HideAndReload, false, 2},
      {"title set-up again", &AdManagerTest::TitleSetUp, false, 2},
      {"map set-up again", &AdManagerTest::MapSetUp, true, 2},
      {"level chosen", &AdManagerTest::GameSetUp, true, 2},
      {"1.5 s into the level", &AdManagerTest::HideAndReload, false, 3},
      {"retry", &AdManagerTest::GameSetUp, true, 3},
      {"1.5 s into the retry", &AdManagerTest::HideAndReload, false, 4},
  };
  for (const Step& s : steps) {
    (this->*s.calls)();
    rt.Step();
    EXPECT_EQ(DrawnBanner().has_value(), s.visible) << s.moment;
    EXPECT_EQ(BannersMade(), s.bannersMade) << s.moment;
    EXPECT_FALSE(AdManager::BannerNull()) << s.moment;
  }
  EXPECT_EQ(AdManager::bannerView->UnitId(), AdManager::kDefaultBannerUnitId);
}

TEST_F(AdManagerTest, BannerSpansTheBottomEdgeOfTheViewAcrossScreenLoads) {
  // An off-centre camera shows that the banner follows the view: its lower edge must lie at 4 - 6
  // = -2 and its centre at x 3.5.
  rt.camera.orthographicSize = 6;
  rt.camera.position = {3.5f, 4, -10};
  MapSetUp();
  auto banner = DrawnBanner();
  ASSERT_TRUE(banner);
  EXPECT_FLOAT_EQ(banner->size.x, 2 * rt.camera.halfWidth());
  EXPECT_NEAR(banner->position.y - banner->size.y / 2, 4 - 6, 1e-5);
  EXPECT_FLOAT_EQ(banner->position.x, 3.5f);
  EXPECT_LT(banner->position.z, -5);  // in front of every layer of the screens

  // The banner outlives the screen under it.
  rt.LoadScreenNow("GameScene");
  EXPECT_TRUE(DrawnBanner());
}

TEST_F(AdManagerTest, WithoutTheServiceTheGameGoesOnWithoutABanner) {
  struct Case {
    const char* name;
    bool serviceThere;
  };
  // Both cases must leave the game without ads, but only a service that is there and fails can
  // send the failure message looked for in the log.
  for (const Case c : {Case{"service fails every load", true}, Case{"no service", false}}) {
    AdManager::Shutdown();
    AdManager::HouseService().SetAvailable(false);
    AdManager::SetService(c.serviceThere ? &AdManager::HouseService() : nullptr);

    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    TitleSetUp();
    MapSetUp();
    GameSetUp();
    HideAndReload();
    AdManager::InterstitialReload();
    AdManager::InterstitialOn();
    const std::string log = testing::internal::GetCapturedStderr();
    Log::SetEnabled(false);

    rt.Step();
    EXPECT_TRUE(AdManager::BannerNull()) << c.name;
    EXPECT_TRUE(AdManager::InterstitialNull()) << c.name;
    EXPECT_FALSE(AdManager::InterstitialReady()) << c.name;
    EXPECT_FALSE(DrawnBanner()) << c.name;
    const bool loggedFailure =
        log.find(std::string("HandleFailedToReceiveAd event received with message: ") +
                 HouseAdService::kUnavailableMessage) != std::string::npos;
    EXPECT_EQ(loggedFailure, c.serviceThere) << c.name;
  }
}

TEST_F(AdManagerTest, InterstitialTellsItsListenerAndIsUsedUpByShowing) {
  auto* listener = rt.CreateObject("Listener")->AddComponent<Listener>();
  // Messages go to the object set here, so the listener component has to sit on it.
  AdManager::retObj = listener->gameObject();

  AdManager::InterstitialOn();  // nothing requested yet: nothing happens
  EXPECT_TRUE(listener->heard.empty());

  AdManager::InterstitialReload();
  ASSERT_TRUE(AdManager::InterstitialReady());
  AdManager::InterstitialOn();
  // No frame is stepped in between: both messages have arrived by the time InterstitialOn returns.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"opened", "closed"}));
  // Once shown, the interstitial is no longer ready yet still exists; InterstitialOff is what
  // removes it.
  EXPECT_FALSE(AdManager::InterstitialReady());
  EXPECT_FALSE(AdManager::InterstitialNull());

  AdManager::InterstitialOff();
  EXPECT_TRUE(AdManager::InterstitialNull());
  AdManager::InterstitialOff();  // harmless with none
}

}  // namespace
}  // namespace gf
