#pragma once

#include <memory>
#include <string>

#include "ads/ad_service.h"

namespace gf {

class Object;
class HouseAdService;

// The one banner at the bottom of the screen and the one interstitial, for
// the whole program. The screens decide when the banner shows; every
// operation does nothing while its handle is none, and the game never waits
// for an advertisement.
class AdManager {
 public:
  // Settings: the unit identifiers of the advertising service. The house
  // service accepts any; these are what a build without settings uses.
  static constexpr const char* kDefaultBannerUnitId = "house-pub-0000000000000000/0000000001";
  static constexpr const char* kDefaultInterstitialUnitId = "house-pub-0000000000000000/0000000002";
  static inline std::string bannerUnitId = kDefaultBannerUnitId;
  static inline std::string interstitialUnitId = kDefaultInterstitialUnitId;

  static inline std::unique_ptr<BannerView> bannerView;
  static inline std::unique_ptr<InterstitialAd> interstitial;
  // Told "OnInterstitialOpened" / "OnInterstitialClosed" when set.
  static inline Object* retObj = nullptr;

  // The service behind the calls; the house stand-in unless replaced.
  // nullptr means no service at all: nothing is ever created.
  static void SetService(AdService* service);
  static AdService* Service();
  static HouseAdService& HouseService();

  static void InitAds();

  static void RequestBanner();
  static void BannerReload();
  static bool BannerNull();
  static void BannerOn();
  static void BannerOff();

  static void RequestInterstitial();
  static void InterstitialReload();
  static bool InterstitialNull();
  static bool InterstitialReady();
  static void InterstitialOn();
  static void InterstitialOff();

  // Both build the same plain request; only the first is used.
  static AdRequest createAdRequestSimple();
  static AdRequest createAdRequest();

  // Banner events.
  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosing();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  // Interstitial events.
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosing();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();

  // Drops the banner and the interstitial (program end, tests).
  static void Shutdown();
};

}  // namespace gf
