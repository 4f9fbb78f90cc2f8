#pragma once
// The game's ad requests, by placement and scene label, through the
// process's ad service (engine::Ads::Current()). Each request logs
//   "Show Ad Called ----------> Sequence ID : <placement> | Scene : <label>"
// ("Show Banner Called ..." for banners); without a service every request
// logs a warning and does nothing. While GameManager.SessionAd is set no
// interstitial is requested (rewarded videos still are).
#include <string>
#include <string_view>

enum class AdPlacement {
  MainMenu = 1,
  SelectionScene = 2,
  FinalScene = 3,
  OnSuccess = 4,
  OnFailure = 5,
  OnPause = 6,
  StoreScene = 7,
  Gameplay = 8,
  MidScene1 = 9,
  MidScene2 = 10,
  MidScene3 = 11,
  AppExit = 12,
  LoadingScene1 = 13,
  LoadingScene2 = 14,
  onReward = 15,
  Default = 27
};
std::string_view AdPlacementName(AdPlacement placement);

class Zenn_AdsManager {
 public:
  static void ShowInterstitial(AdPlacement sequenceID, std::string_view SceneName);
  static void ShowRewardedVideo(AdPlacement sequenceID, std::string_view SceneName);
  static void ShowBanner(AdPlacement sequenceID, std::string_view SceneName);
  static void HideBanner();

  // Installs the local ad service when there is none, subscribes the
  // process-lifetime handlers once (on initialisation a banner at MainMenu,
  // "SplashScene", and a preload of each kind; after each interstitial or
  // rewarded video shown or failed, a new preload of that kind) and
  // initialises it with the player's consent (false: not personalised).
  static void Start(bool consent);
  // Forgets the banner view and the handlers, removes the service (tests).
  static void Reset();
};
