#pragma once
// The game's own ads: no network. A preload becomes ready after
// `preloadSeconds` of real time (when `fill`); showing opens a full-screen
// card ("Ad Card") on the persistent scene's top canvas with a countdown
// ("Ad Countdown") and a close button ("Ad Close Button"). A rewarded
// video completes only when the countdown has run out before the card is
// closed; closing early gives the shown event without the completion. With
// `failToShow` a show gives the failed event instead. Config from the
// shell's services file or tests.
#include <string>

#include "engine/core/object.h"
#include "engine/services/ad_service.h"

namespace engine {

class GameObject;

struct LocalAdConfig {
  bool fill = true;         // preloads become ready
  bool failToShow = false;  // shows fail
  float preloadSeconds = 0.5f;
  float interstitialSeconds = 3.0f;
  float rewardedSeconds = 5.0f;
  // Real seconds from one interstitial to the next: a preload asked for
  // sooner becomes ready only then, so screens that each request one do not
  // show a card at every step.
  float interstitialGapSeconds = 60.0f;
};

class LocalAdService final : public AdService {
 public:
  explicit LocalAdService(LocalAdConfig config = {});
  ~LocalAdService() override;

  void Initialize(bool consent) override;
  bool initialized() const override { return initialized_; }
  bool personalised() const override { return personalised_; }
  void PreloadInterstitial() override;
  void PreloadRewardedVideo() override;
  bool IsInterstitialReady(int placement) const override;
  bool IsRewardedVideoReady(int placement) const override;
  void ShowInterstitial(int placement) override;
  void ShowRewardedVideo(int placement) override;
  int CreateBannerView() override;
  void ShowBanner(int bannerView, int placement) override;
  void HideBanner(int bannerView) override;

  LocalAdConfig& config() { return config_; }
  // Advances loading and the card's countdown (the card calls it each frame
  // with real time; tests may call it directly).
  void Tick(float realSeconds);
  // Closes the card as its close button does.
  void CloseCard();
  bool cardShowing() const { return card_.open; }
  float cardSecondsLeft() const { return card_.left; }
  bool bannerShowing() const { return bannerShown_; }
  int bannerViewsMade() const { return bannerViews_; }

 private:
  struct Loading {
    bool ready = false;
    bool pending = false;
    float wait = 0.0f;
  };
  struct Card {
    bool open = false;
    bool rewarded = false;
    int placement = 0;
    float left = 0.0f;
  };
  void Open(bool rewarded, int placement);
  void BuildCard();
  void UpdateCard();
  void BuildBanner(int placement);

  LocalAdConfig config_;
  bool initialized_ = false;
  bool personalised_ = false;
  Loading interstitial_, rewarded_;
  Card card_;
  float sinceInterstitial_ = 1e9f;  // real seconds since the last one opened
  int bannerViews_ = 0;
  bool bannerShown_ = false;
  Ref<GameObject> ticker_, cardObject_, bannerObject_;
  // The widget that held the focus before the card took it.
  Ref<GameObject> focusBefore_;
  void FocusCard();
};

}  // namespace engine
