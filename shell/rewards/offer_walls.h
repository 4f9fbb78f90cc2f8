#pragma once
// The three rewarded-video offers on screen. Each shows its dialog and watch
// button only while the ad service has a video ready (checked when it
// starts and every 5 s of game time, asking for a preload otherwise), and
// pays through its own RewardedOffer: once per completed request of its own,
// nothing for a video closed early, a failed one or another offer's video.
//
//   CoinsRewardOfferwall    the results screen: `coinsToGive` (1000) to the
//                           currency, and the results' reward text counts up
//                           from its number to number + coins.
//   NitroRewardOfferwall    during a race: the dialog (opened by the HUD's
//                           button while the nitro is empty) holds the race;
//                           watching fills the player's nitro (100), "no"
//                           leaves it empty; either answer resumes the race
//                           unless it is paused. Works on any RaceVehicle.
//   SpecialRewardOfferWall  the garage: `onComplete` (unlocking vehicle 1).
//
// With `showOneTime` the checks stop once a video paid; a video closed early
// or failed leaves the offer to the next check.
//
// Every widget reference may be absent and is skipped.
#include <functional>
#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/rewards/rewarded_offer.h"

// The shared flow of the coins and special offers.
class OfferWallBase : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> OfferWallDialog;
  engine::Ref<engine::Button> watchAdButton;
  AdPlacement SequenceID = AdPlacement::onReward;
  bool showOneTime = true;
  // The message to the configured object (messageMethodName): a named
  // callback. Unset: none.
  std::function<void()> message;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CheckRewardedVideo();
  void ShowRewardedVideo();
  void RewardedVideoCompleted();
  bool requestPending() const { return offer_ && offer_->pending(); }

 protected:
  virtual void Reward() = 0;
  virtual void PreloadAtStart() {}

 private:
  std::shared_ptr<RewardedOffer> offer_;
  bool polling_ = false;
};

class CoinsRewardOfferwall final : public OfferWallBase {
  ENGINE_COMPONENT(CoinsRewardOfferwall)
 public:
  int coinsToGive = 1000;
  // The results' reward currency text (a DelayedCounter on it counts).
  engine::Ref<engine::Text> rewardText;

 protected:
  void Reward() override;
};

class SpecialRewardOfferWall final : public OfferWallBase {
  ENGINE_COMPONENT(SpecialRewardOfferWall)
 public:
  std::function<void()> onComplete;

 protected:
  void Reward() override;
  void PreloadAtStart() override;
};

class NitroRewardOfferwall final : public engine::Behaviour {
  ENGINE_COMPONENT(NitroRewardOfferwall)
 public:
  engine::Ref<engine::GameObject> OfferWallDialog;
  AdPlacement SequenceID = AdPlacement::onReward;
  // The player's vehicle object (its RaceVehicle takes the nitro).
  engine::Ref<engine::GameObject> player;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Opens the dialog and holds the race (time scale 0).
  void OpenOffer();
  void ShowRewardedVideo();
  void RewardedVideoCompleted();
  void CancelRewardedVideo();
  bool videoReady() const;

 private:
  void Resume();
  void HideDialog();
  std::shared_ptr<RewardedOffer> offer_;
};
