#include "ads/house_ad_service.h"

#include "ads/house_banner_display.h"
#include "platform/runtime.h"

namespace gf {
namespace {

// Copies the callback out first: the handler may destroy the view that holds it.
template <class Fn, class... Args>
void Deliver(const Fn& slot, Args&&... args) {
  if (!slot) return;
  Fn fn = slot;
  fn(std::forward<Args>(args)...);
}

class HouseBanner : public BannerView {
 public:
  HouseBanner(std::string unitId, const HouseAdService& service)
      : unitId_(std::move(unitId)), service_(service) {}
  ~HouseBanner() override {
    if (painted_) Paint(false);
  }

  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    if (!service_.available()) {
      Deliver(events.onAdFailedToLoad, std::string(HouseAdService::kUnavailableMessage));
      return;
    }
    loaded_ = true;
    Sync();
    Deliver(events.onAdLoaded);
  }
  void Show() override {
    if (destroyed_) return;
    visible_ = true;
    Sync();
  }
  void Hide() override {
    visible_ = false;
    Sync();
  }
  void Destroy() override {
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
    Sync();
  }
  bool IsLoaded() const override { return loaded_; }
  bool IsVisible() const override { return visible_ && loaded_; }
  const std::string& UnitId() const override { return unitId_; }

 private:
  // Only the banner that put the picture up takes it down, so an old banner
  // going away never hides a newer one.
  void Sync() {
    const bool want = visible_ && loaded_;
    if (want)
      Paint(true);
    else if (painted_)
      Paint(false);
    painted_ = want;
  }
  // The picture lives in the runtime that is current now; screens come and go
  // under the banner, so it is looked up every time rather than held.
  static void Paint(bool on) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (auto* d = HouseBannerDisplay::In(*rt, on)) d->shown = on;
  }

  std::string unitId_;
  const HouseAdService& service_;
  bool loaded_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
  bool painted_ = false;
};

class HouseInterstitial : public InterstitialAd {
 public:
  HouseInterstitial(std::string unitId, const HouseAdService& service)
      : unitId_(std::move(unitId)), service_(service) {}

  void LoadAd(const AdRequest&) override {
    if (destroyed_) return;
    if (!service_.available()) {
      Deliver(events.onAdFailedToLoad, std::string(HouseAdService::kUnavailableMessage));
      return;
    }
    loaded_ = true;
    Deliver(events.onAdLoaded);
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (destroyed_ || !loaded_) return;
    // A full-screen advertisement would stop the game; ours opens and closes
    // at once. It is used up either way.
    loaded_ = false;
    AdEvents ev = events;
    Deliver(ev.onAdOpened);
    Deliver(ev.onAdClosing);
    Deliver(ev.onAdClosed);
  }
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
  }
  const std::string& UnitId() const override { return unitId_; }

 private:
  std::string unitId_;
  const HouseAdService& service_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace

void HouseAdService::Initialize(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

std::unique_ptr<BannerView> HouseAdService::MakeBanner(std::string_view unitId, AdSize,
                                                       AdPosition) {
  ++bannersMade_;
  return std::make_unique<HouseBanner>(std::string(unitId), *this);
}

std::unique_ptr<InterstitialAd> HouseAdService::MakeInterstitial(std::string_view unitId) {
  ++interstitialsMade_;
  return std::make_unique<HouseInterstitial>(std::string(unitId), *this);
}

}  // namespace gf
