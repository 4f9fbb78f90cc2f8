/*
 * Sends the game's ad requests to whichever ad service is current, and drops them with a warning
 * when there is none. Start installs a service if needed, hooks up the handlers that keep ads
 * preloaded, then initialises it; the initialised event brings up the first banner. The show and
 * hide calls fetch the service afresh each time. They share one banner view, held with the
 * subscription flag in function-local statics that Reset clears.
 */
#include "shell/ads/zenn_ads_manager.h"

#include <optional>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/services/local_ad_service.h"
#include "shell/game/game_manager.h"

namespace {

// Empty until the first ShowBanner. A function-local static is built on first use, so it is ready
// whenever Reset or a request reaches it.
std::optional<int>& BannerView() {
  static std::optional<int> view;
  return view;
}
bool& Subscribed() {
  static bool subscribed = false;
  return subscribed;
}

// An engine context that starts or ends forgets the banner and the
// subscription to the service's events (the engine drops the service).
[[maybe_unused]] const bool kAdsReset =
    engine::EngineContext::RegisterService(&kAdsReset, &Zenn_AdsManager::Reset);

engine::AdService* Service() {
  engine::AdService* service = engine::Ads::Current();
  if (!service) engine::Log::Warning("Ad service instance not found: the ad request is skipped");
  return service;
}

std::string Line(const char* what, AdPlacement placement, std::string_view scene) {
  return std::string(what) +
         " ----------> Sequence ID : " + std::string(AdPlacementName(placement)) +
         " | Scene : " + std::string(scene);
}

}  // namespace

std::string_view AdPlacementName(AdPlacement placement) {
  switch (placement) {
    case AdPlacement::MainMenu:
      return "MainMenu";
    case AdPlacement::SelectionScene:
      return "SelectionScene";
    case AdPlacement::FinalScene:
      return "FinalScene";
    case AdPlacement::OnSuccess:
      return "OnSuccess";
    case AdPlacement::OnFailure:
      return "OnFailure";
    case AdPlacement::OnPause:
      return "OnPause";
    case AdPlacement::StoreScene:
      return "StoreScene";
    case AdPlacement::Gameplay:
      return "Gameplay";
    case AdPlacement::MidScene1:
      return "MidScene1";
    case AdPlacement::MidScene2:
      return "MidScene2";
    case AdPlacement::MidScene3:
      return "MidScene3";
    case AdPlacement::AppExit:
      return "AppExit";
    case AdPlacement::LoadingScene1:
      return "LoadingScene1";
    case AdPlacement::LoadingScene2:
      return "LoadingScene2";
    case AdPlacement::onReward:
      return "onReward";
    case AdPlacement::Default:
      return "Default";
  }
  // Reached only by a value that matches no enumerator, such as 20 cast from an int. With no
  // default label, a compiler can warn when a new placement lacks a case.
  return "Unknown";
}

void Zenn_AdsManager::ShowInterstitial(AdPlacement sequenceID, std::string_view SceneName) {
  engine::AdService* service = Service();
  // The service is tested first, so a request without one never creates the GameManager. A set
  // SessionAd returns before the log line.
  if (!service || GameManager::Instance().SessionAd) return;
  engine::Log::Info(Line("Show Ad Called", sequenceID, SceneName));
  // A request that is not ready is dropped, not queued, although it has already been logged.
  if (service->IsInterstitialReady(static_cast<int>(sequenceID)))
    service->ShowInterstitial(static_cast<int>(sequenceID));
}

void Zenn_AdsManager::ShowRewardedVideo(AdPlacement sequenceID, std::string_view SceneName) {
  engine::AdService* service = Service();
  if (!service) return;
  engine::Log::Info(Line("Show Ad Called", sequenceID, SceneName));
  if (service->IsRewardedVideoReady(static_cast<int>(sequenceID)))
    service->ShowRewardedVideo(static_cast<int>(sequenceID));
}

void Zenn_AdsManager::ShowBanner(AdPlacement sequenceID, std::string_view SceneName) {
  engine::AdService* service = Service();
  if (!service) return;
  engine::Log::Info(Line("Show Banner Called", sequenceID, SceneName));
  // One view is created and reused; later calls pass the same view with a new placement.
  if (!BannerView()) BannerView() = service->CreateBannerView();
  service->ShowBanner(*BannerView(), static_cast<int>(sequenceID));
}

void Zenn_AdsManager::HideBanner() {
  engine::AdService* service = Service();
  if (!service) return;
  engine::Log::Info("Hide Banner Called ---------->");
  // The view is kept after hiding, so the next ShowBanner does not create another.
  if (BannerView()) service->HideBanner(*BannerView());
}

void Zenn_AdsManager::Start(bool consent) {
  if (!engine::Ads::Current()) engine::Ads::SetCurrent(std::make_unique<engine::LocalAdService>());
  engine::AdService* service = engine::Ads::Current();
  // A second Start must not subscribe again, or each ad shown would trigger two preloads.
  if (!Subscribed()) {
    // Process-lifetime handlers: they capture nothing that a scene owns.
    Subscribed() = true;
    service->onInitialized.Subscribe([] {
      ShowBanner(AdPlacement::MainMenu, "SplashScene");
      // Handlers look the service up when they run instead of capturing the pointer, because Reset
      // can remove it in between.
      if (auto* s = engine::Ads::Current()) {
        s->PreloadInterstitial();
        s->PreloadRewardedVideo();
      }
    });
    // One handler serves both shown and failed, so either outcome requests the next ad. The int
    // argument is not needed.
    auto interstitial = [](int) {
      if (auto* s = engine::Ads::Current()) s->PreloadInterstitial();
    };
    auto rewarded = [](int) {
      if (auto* s = engine::Ads::Current()) s->PreloadRewardedVideo();
    };
    service->onInterstitialShown.Subscribe(interstitial);
    service->onInterstitialFailed.Subscribe(interstitial);
    service->onRewardedVideoShown.Subscribe(rewarded);
    service->onRewardedVideoFailed.Subscribe(rewarded);
  }
  // Comes after the subscriptions, so an initialised event raised during this call still finds its
  // handler.
  service->Initialize(consent);
}

void Zenn_AdsManager::Reset() {
  BannerView().reset();
  // Left true, this would make the next Start skip subscribing, and the newly installed service
  // would have no handlers.
  Subscribed() = false;
  engine::Ads::SetCurrent(nullptr);
}
