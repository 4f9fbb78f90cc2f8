/*
 * Tracks a single rewarded-video request from the button press to its outcome. ShowRewardedVideo
 * subscribes to the ad service's completed, shown and failed events, and the first one to arrive
 * for this placement leads to End, which drops the subscriptions. Only the completed path goes on
 * to onReward.
 */
#include "shell/rewards/rewarded_offer.h"

#include <charconv>
#include <climits>

#include "engine/services/ad_service.h"

RewardedOffer::~RewardedOffer() { End(); }

bool RewardedOffer::CheckRewardedVideo() {
  engine::AdService* service = engine::Ads::Current();
  if (!service) return false;
  if (service->IsRewardedVideoReady(static_cast<int>(SequenceID))) return true;
  service->PreloadRewardedVideo();
  return false;
}

bool RewardedOffer::ShowRewardedVideo() {
  engine::AdService* service = engine::Ads::Current();
  if (pending_ || !service || !service->IsRewardedVideoReady(static_cast<int>(SequenceID))) {
    Zenn_AdsManager::ShowRewardedVideo(SequenceID, "Rewarded Video");  // logs the request
    return false;
  }
  // The request is marked and subscribed before the video is asked for, so an event raised during
  // that call is still handled.
  pending_ = true;
  const int placement = static_cast<int>(SequenceID);
  completed_ = service->onRewardedVideoCompleted.Subscribe([this, placement](int p) {
    if (!pending_ || p != placement) return;
    // Ending first means onReward already finds pending() false.
    End();
    if (onReward) onReward();
  });
  // Shown comes after completed; a video closed early gives only shown.
  shown_ = service->onRewardedVideoShown.Subscribe([this, placement](int p) {
    if (p == placement) End();
  });
  failed_ = service->onRewardedVideoFailed.Subscribe([this, placement](int p) {
    if (p == placement) End();
  });
  Zenn_AdsManager::ShowRewardedVideo(SequenceID, "Rewarded Video");
  return true;
}

void RewardedOffer::End() {
  pending_ = false;
  if (engine::AdService* service = engine::Ads::Current()) {
    // An id of 0 means not subscribed, so End can run again, as it does in the destructor after a
    // finished request.
    if (completed_) service->onRewardedVideoCompleted.Unsubscribe(completed_);
    if (shown_) service->onRewardedVideoShown.Unsubscribe(shown_);
    if (failed_) service->onRewardedVideoFailed.Unsubscribe(failed_);
  }
  completed_ = shown_ = failed_ = 0;
}

// "500 Coins" is not a number to its end, so it counts as 0. The sum is capped: 2147483000 plus
// 1000 gives 2147483647.
std::string AddCoinsToRewardText(const std::string& text, int coins) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) value = 0;
  long long sum = value + coins;
  if (sum > INT_MAX) sum = INT_MAX;
  return std::to_string(sum);
}
