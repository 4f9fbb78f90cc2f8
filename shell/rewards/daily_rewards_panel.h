#pragma once
// The menu's calendar of daily rewards on screen: one card per day (tinted
// claimed, today or locked; its children "Text Day", "Image Reward",
// "Text Reward" and "Text State"), the line "Time Due Text" ("获取你的奖励!"
// or the countdown, refreshed once per second of real time), the claim
// button and the collect panel ("Text Info": "你获得500 Coins",
// "你解锁了Formula Car 2") that a claim opens.
//
// The rules are Zenn_DailyRewards' (a claim re-checks availability and pays
// an unclaimed day once; a clock set back earns nothing). While the panel
// is shown it holds the keyboard and controller focus (its own focus
// scope); the menu's back key closes it. Every widget reference may be
// absent and is skipped.
#include <functional>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/rewards/zenn_daily_rewards.h"

class DailyRewardsPanel final : public engine::Behaviour {
  ENGINE_COMPONENT(DailyRewardsPanel)
 public:
  Zenn_DailyRewards calendar;
  bool initWhenEnabled = true;
  engine::Color claimedColor{0.18f, 0.42f, 0.24f, 1.0f};
  engine::Color unclaimedAvailableColor{0.85f, 0.6f, 0.12f, 1.0f};
  engine::Color lockedColor{0.16f, 0.17f, 0.2f, 1.0f};
  engine::Ref<engine::GameObject> dailyRewardsPanel, rewardCollectPanel;
  engine::Ref<engine::Text> timeDueText;
  engine::Ref<engine::Button> claimBtn;
  // One card per configured day, in order (the card carries the tinted image).
  std::vector<engine::Ref<engine::GameObject>> cards;
  // Raised after a claim that paid.
  std::function<void()> OnRewardClaim;

  // Loads the saved progress into the calendar (creation).
  void Awake() override;
  // The menu's start: with the welcome reward given at an earlier visit, the
  // panel opens by itself when a reward is waiting.
  void Start() override;
  void Update() override;

  // Evaluates and refreshes; shows the calendar when forced or when a reward
  // is available.
  void ShowDailyRewardsPanel(bool forceShow);
  void ClaimReward();
  // Hides the calendar and the collect panel.
  void Close();
  void UpdateUi();
  void UpdateDailyRewardsCards();
  void ShowRewardCollectPanel(const std::string& info);
  void CloseRewardCollectPanel();
  bool shown() const;

 private:
  void Open(engine::GameObject* panel);
  void WriteCountdown();
  bool welcomeGiven_ = false;
  float untilTick_ = 0.0f;
  bool counting_ = false;
};
