#pragma once
// One rewarded-video offer's request (the coins offer of the results
// screen, the nitro refill, the garage's special offer). It pays its reward
// once per request of its own that the ad service completes: a request is
// made only when a video is ready, and ends on completion, on a video
// closed before its countdown ran out, or on a failure. Another offer's
// completion, a later completion or a second one pays nothing.
#include <functional>
#include <string>

#include "shell/ads/zenn_ads_manager.h"

class RewardedOffer {
 public:
  explicit RewardedOffer(AdPlacement placement = AdPlacement::onReward) : SequenceID(placement) {}
  ~RewardedOffer();
  RewardedOffer(const RewardedOffer&) = delete;
  RewardedOffer& operator=(const RewardedOffer&) = delete;

  AdPlacement SequenceID;
  std::function<void()> onReward;

  // True when a video is ready for the offer (show its dialog); otherwise
  // asks the service to preload one.
  bool CheckRewardedVideo();
  // Requests the video ("Rewarded Video"); false when none was ready.
  bool ShowRewardedVideo();
  bool pending() const { return pending_; }

 private:
  void End();
  bool pending_ = false;
  int completed_ = 0, shown_ = 0, failed_ = 0;
};

// The results screen's reward text after the coins offer: its number (the
// whole text as a whole number; anything else counts as 0) plus coins.
std::string AddCoinsToRewardText(const std::string& text, int coins);
