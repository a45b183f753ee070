/*
 * Holds at most one banner and one interstitial and passes the game's calls on to the current
 * advertising service. InitAds asks for the first banner once the service is ready; the reload
 * calls destroy the old view before requesting another. Events come back through static handlers,
 * which log them, drop a view whose load failed and tell retObj when an interstitial opens or
 * closes. The handles are shared static state, so a handler can clear the one a request has just
 * set.
 */
#include "ads/ad_manager.h"

#include "ads/house_ad_service.h"
#include "platform/log.h"
#include "platform/object.h"

namespace gf {
namespace {

AdService*& CurrentService() {
  // Set on first use, so the house service is the default however early the first call comes; the
  // returned reference lets SetService overwrite it.
  static AdService* service = &AdManager::HouseService();
  return service;
}

}  // namespace

HouseAdService& AdManager::HouseService() {
  static HouseAdService house;
  return house;
}

// The pointer is not owned, so the service must outlive its use here. Views already made stay;
// only later requests go to the new service.
void AdManager::SetService(AdService* service) {
  CurrentService() = service;
}

AdService* AdManager::Service() {
  return CurrentService();
}

void AdManager::InitAds() {
  AdService* service = Service();
  if (!service) {
    Log::Debug("No advertising service; play goes on without advertisements.");
    return;
  }
  service->Initialize([] {
    // A repeated InitAds keeps a banner that already exists.
    if (BannerNull()) BannerReload();
  });
}

void AdManager::RequestBanner() {
  AdService* service = Service();
  if (!service) return;
  bannerView = service->MakeBanner(bannerUnitId, AdSize::SmartBanner, AdPosition::Bottom);
  if (!bannerView) return;
  AdEvents& ev = bannerView->events;
  // Attached before LoadAd because the house service reports success or failure inside that call;
  // handlers set afterwards would miss it.
  ev.onAdLoaded = &HandleAdLoaded;
  ev.onAdFailedToLoad = &HandleAdFailedToLoad;
  ev.onAdOpened = &HandleAdOpened;
  ev.onAdClosing = &HandleAdClosing;
  ev.onAdClosed = &HandleAdClosed;
  ev.onAdLeftApplication = &HandleAdLeftApplication;
  // A failed load forgets the banner inside this call.
  bannerView->LoadAd(createAdRequestSimple());
}

void AdManager::BannerReload() {
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
  RequestBanner();
  // Checked again because a failed load has already cleared the handle. A fresh banner stays
  // hidden until BannerOn.
  if (bannerView) bannerView->Hide();
}

bool AdManager::BannerNull() {
  return bannerView == nullptr;
}

void AdManager::BannerOn() {
  if (bannerView) bannerView->Show();
}

void AdManager::BannerOff() {
  if (bannerView) bannerView->Hide();
}

void AdManager::RequestInterstitial() {
  AdService* service = Service();
  if (!service) return;
  interstitial = service->MakeInterstitial(interstitialUnitId);
  if (!interstitial) return;
  AdEvents& ev = interstitial->events;
  ev.onAdLoaded = &HandleInterstitialLoaded;
  ev.onAdFailedToLoad = &HandleInterstitialFailedToLoad;
  ev.onAdOpened = &HandleInterstitialOpened;
  ev.onAdClosing = &HandleInterstitialClosing;
  ev.onAdClosed = &HandleInterstitialClosed;
  ev.onAdLeftApplication = &HandleInterstitialLeftApplication;
  interstitial->LoadAd(createAdRequestSimple());
}

void AdManager::InterstitialReload() {
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  RequestInterstitial();
}

bool AdManager::InterstitialNull() {
  return interstitial == nullptr;
}

// The house interstitial stops being loaded once shown, so after InterstitialOn both this and
// InterstitialNull are false until a reload.
bool AdManager::InterstitialReady() {
  return interstitial && interstitial->IsLoaded();
}

void AdManager::InterstitialOn() {
  if (interstitial) interstitial->Show();
}

void AdManager::InterstitialOff() {
  if (!interstitial) return;
  if (interstitial->IsLoaded()) interstitial->Destroy();
  interstitial.reset();
}

AdRequest AdManager::createAdRequestSimple() {
  return AdRequest{};
}

AdRequest AdManager::createAdRequest() {
  return AdRequest{};
}

void AdManager::HandleAdLoaded() {
  Log::Debug("HandleAdLoaded event received.");
}

void AdManager::HandleAdFailedToLoad(const std::string& message) {
  Log::Debug("HandleFailedToReceiveAd event received with message: " + message);
  // With the house service, LoadAd is still running when reset deletes the view, so RequestBanner
  // must not use ev once LoadAd returns.
  if (bannerView) {
    bannerView->Destroy();
    bannerView.reset();
  }
}

void AdManager::HandleAdOpened() {
  Log::Debug("HandleAdOpened event received");
}

void AdManager::HandleAdClosing() {
  Log::Debug("HandleAdClosing event received");
}

void AdManager::HandleAdClosed() {
  Log::Debug("HandleAdClosed event received");
}

void AdManager::HandleAdLeftApplication() {
  Log::Debug("HandleAdLeftApplication event received");
}

void AdManager::HandleInterstitialLoaded() {
  Log::Debug("HandleInterstitialLoaded event received.");
}

void AdManager::HandleInterstitialFailedToLoad(const std::string& message) {
  Log::Debug("HandleInterstitialFailedToLoad event received with message: " + message);
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
}

void AdManager::HandleInterstitialOpened() {
  Log::Debug("HandleInterstitialOpened event received");
  // retObj is a raw pointer, so it must be cleared before its object is deleted.
  if (retObj) SendMessage(retObj, "OnInterstitialOpened");
}

void AdManager::HandleInterstitialClosing() {
  Log::Debug("HandleInterstitialClosing event received");
}

void AdManager::HandleInterstitialClosed() {
  Log::Debug("HandleInterstitialClosed event received");
  if (retObj) SendMessage(retObj, "OnInterstitialClosed");
}

void AdManager::HandleInterstitialLeftApplication() {
  Log::Debug("HandleInterstitialLeftApplication event received");
}

void AdManager::Shutdown() {
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
  retObj = nullptr;
}

}  // namespace gf
