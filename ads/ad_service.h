#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gf {

// The shapes of the device's advertising service as the game uses it: a
// service that initialises, banner views and interstitials made for a unit
// identifier, plain requests and event callbacks. A desktop has no ad network;
// the stand-in that answers these calls is HouseAdService.

enum class AdSize { SmartBanner };
enum class AdPosition { Top, Bottom };

// A plain request: no targeting, no keywords, no extras.
struct AdRequest {};

// Callbacks an owner attaches to a banner or an interstitial. A view never
// touches itself after delivering one, so a handler may destroy it.
struct AdEvents {
  std::function<void()> onAdLoaded;
  std::function<void(const std::string& message)> onAdFailedToLoad;
  std::function<void()> onAdOpened;
  std::function<void()> onAdClosing;
  std::function<void()> onAdClosed;
  std::function<void()> onAdLeftApplication;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Takes the banner off the screen for good; the owner then drops it.
  virtual void Destroy() = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool IsVisible() const = 0;
  virtual const std::string& UnitId() const = 0;

  AdEvents events;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual const std::string& UnitId() const = 0;

  AdEvents events;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // Calls onComplete when the service is ready (possibly inside this call).
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual std::unique_ptr<BannerView> MakeBanner(std::string_view unitId, AdSize size,
                                                 AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> MakeInterstitial(std::string_view unitId) = 0;
};

}  // namespace gf
