#pragma once

#include <memory>
#include <string>

#include "ads/ad_service.h"

namespace gf {

// The advertising service of a desktop build: no network, no tracking, no
// third party. A banner "loads" our own house banner (drawn by
// HouseBannerDisplay at the bottom of the screen); an interstitial has
// nothing to show and closes as soon as it opens, so it never holds up play.
// Every event is delivered inside the call that causes it.
class HouseAdService : public AdService {
 public:
  // Unavailable: initialisation still completes, but every load fails, the
  // way a phone without a connection behaves.
  void SetAvailable(bool on) { available_ = on; }
  bool available() const { return available_; }

  void Initialize(std::function<void()> onComplete) override;
  std::unique_ptr<BannerView> MakeBanner(std::string_view unitId, AdSize size,
                                         AdPosition position) override;
  std::unique_ptr<InterstitialAd> MakeInterstitial(std::string_view unitId) override;

  // How many banners and interstitials were made, so that callers can tell a
  // fresh one from the old.
  int bannersMade() const { return bannersMade_; }
  int interstitialsMade() const { return interstitialsMade_; }

  static constexpr const char* kUnavailableMessage = "No ad service on this device";

 private:
  bool available_ = true;
  int bannersMade_ = 0;
  int interstitialsMade_ = 0;
};

}  // namespace gf
