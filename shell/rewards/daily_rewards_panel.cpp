/*
 * Shows the reward calendar and keeps its widgets in step with the calendar object, which decides
 * what can be claimed. Awake loads the progress, Start may open the panel, and Update ticks the
 * countdown while it is visible. UpdateUi is the central refresh: opening, claiming and a reward
 * falling due all go through it. Each panel pushes a focus scope when opened and pops it when
 * closed, so the collect panel must close before the calendar beneath it.
 */
#include "shell/rewards/daily_rewards_panel.h"

#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"

namespace {

// The first object named `name` under `root` (depth first).
engine::GameObject* Descendant(engine::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  for (engine::Transform* c : root->transform()->children()) {
    engine::GameObject* go = c->gameObject();
    if (go && go->name() == name) return go;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child beats a direct second child. A null go ends at the root check.
    if (engine::GameObject* deeper = Descendant(go, name)) return deeper;
  }
  return nullptr;
}

// Only the first object with the name is looked at; if it lacks the component the result is null,
// even if a later namesake has one.
template <class T>
T* ChildComponent(engine::GameObject* root, std::string_view name) {
  engine::GameObject* go = Descendant(root, name);
  return go ? go->GetComponent<T>() : nullptr;
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void DailyRewardsPanel::Awake() {
  // Rewards already configured are kept; the shipped list fills only an empty calendar, before
  // saved progress is loaded.
  if (calendar.rewards.empty()) calendar.rewards = Zenn_DailyRewards::ShippedConfig();
  calendar.LocalLoadDailyRewardsData();
  // Read before the menu's start, which stores it when it shows the welcome.
  welcomeGiven_ = engine::PlayerPrefs::GetInt("WELCOME_REWARD") == 1;
}

void DailyRewardsPanel::Start() {
  if (welcomeGiven_) ShowDailyRewardsPanel(false);
}

void DailyRewardsPanel::Update() {
  if (!counting_ || !shown()) return;
  // Unscaled time keeps the countdown running when the game's time scale is 0.
  untilTick_ -= engine::Time::unscaledDeltaTime;
  if (untilTick_ > 0.0f) return;
  // Adding instead of resetting keeps the overshoot: a remainder of -0.02 becomes 0.98, so ticks
  // do not drift.
  untilTick_ += 1.0f;
  // Once the next day is due the claim opens without reopening the panel.
  calendar.CheckForAvailebleReward();
  if (calendar.isRewardAvailable)
    UpdateUi();
  else
    WriteCountdown();
}

void DailyRewardsPanel::ShowDailyRewardsPanel(bool forceShow) {
  calendar.CheckForAvailebleReward();
  // Refreshes before opening, because Open chooses the selected widget by whether the claim button
  // is interactable.
  UpdateUi();
  if (forceShow || calendar.isRewardAvailable) Open(dailyRewardsPanel.Get());
}

void DailyRewardsPanel::Open(engine::GameObject* panel) {
  if (!panel) return;
  const bool wasShown = panel->activeSelf();
  panel->SetActive(true);
  // Reopening a visible panel must not push a second scope, as Close pops only one.
  if (!wasShown) engine::EventSystem::PushFocusScope(panel);
  engine::Button* claim = claimBtn.Get();
  if (claim && claim->interactable)
    engine::EventSystem::SetSelectedGameObject(claim->gameObject());
  else
    engine::EventSystem::SelectFirst(panel);
}

void DailyRewardsPanel::Close() {
  // The collect panel's scope lies on top, so it is popped first. That call may select a calendar
  // button, which is why the selection is cleared at the end.
  CloseRewardCollectPanel();
  if (engine::GameObject* panel = dailyRewardsPanel.Get(); panel && panel->activeSelf()) {
    panel->SetActive(false);
    engine::EventSystem::PopFocusScope(panel);
    engine::EventSystem::SetSelectedGameObject(nullptr);
  }
}

bool DailyRewardsPanel::shown() const {
  const engine::GameObject* panel = dailyRewardsPanel.Get();
  return panel && panel->activeSelf();
}

void DailyRewardsPanel::UpdateUi() {
  // Counting restarts only in the branch with nothing to claim, so an available reward stops the
  // ticks in Update.
  counting_ = false;
  if (calendar.isRewardAvailable) {
    SetText(timeDueText.Get(), calendar.TimeDueText());
    if (engine::Button* b = claimBtn.Get()) b->interactable = true;
  } else {
    if (engine::Button* b = claimBtn.Get()) b->interactable = false;
    counting_ = true;
    untilTick_ = 1.0f;
    WriteCountdown();
  }
  UpdateDailyRewardsCards();
}

void DailyRewardsPanel::WriteCountdown() { SetText(timeDueText.Get(), calendar.TimeDueText()); }

void DailyRewardsPanel::UpdateDailyRewardsCards() {
  // Stops at the shorter list: 7 cards with 5 rewards updates 5 cards and leaves the other two
  // untouched.
  for (size_t i = 0; i < cards.size() && i < calendar.rewards.size(); ++i) {
    engine::GameObject* card = cards[i].Get();
    if (!card) continue;
    const Zenn_RewardItem& item = calendar.rewards[i];
    // currentRewardDay is zero-based like i, so day 2 is the card labelled "DAY 3". A claimed card
    // never counts as today.
    const bool today = !item.claimed && static_cast<int>(i) == calendar.currentRewardDay &&
                       calendar.isRewardAvailable;
    if (auto* image = card->GetComponent<engine::Image>())
      image->color = item.claimed ? claimedColor : today ? unclaimedAvailableColor : lockedColor;
    SetText(ChildComponent<engine::Text>(card, "Text Day"), "DAY " + std::to_string(i + 1));
    SetText(ChildComponent<engine::Text>(card, "Text Reward"), Zenn_DailyRewards::RewardText(item));
    const engine::Localization& texts = engine::Localization::Instance();
    SetText(ChildComponent<engine::Text>(card, "Text State"),
            item.claimed ? texts.Get("shell.state.claimed", "CLAIMED")
            : today      ? texts.Get("shell.state.today", "TODAY")
                         : texts.Get("shell.state.locked", "LOCKED"));
  }
}

void DailyRewardsPanel::ClaimReward() {
  auto info = calendar.ClaimReward();
  // Runs even when the claim paid nothing, so the button and cards show the state after the
  // attempt.
  UpdateUi();
  if (!info) return;
  ShowRewardCollectPanel(*info);
  if (OnRewardClaim) OnRewardClaim();
}

void DailyRewardsPanel::ShowRewardCollectPanel(const std::string& info) {
  engine::GameObject* panel = rewardCollectPanel.Get();
  // Without a collect panel the claim still stands, and ClaimReward goes on to raise
  // OnRewardClaim.
  if (!panel) return;
  SetText(ChildComponent<engine::Text>(panel, "Text Info"), info);
  panel->SetActive(true);
  engine::EventSystem::PushFocusScope(panel);
  engine::EventSystem::SelectFirst(panel);
}

void DailyRewardsPanel::CloseRewardCollectPanel() {
  engine::GameObject* panel = rewardCollectPanel.Get();
  // Close calls this whether or not the panel is open; returning here avoids popping a scope that
  // was not pushed.
  if (!panel || !panel->activeSelf()) return;
  panel->SetActive(false);
  engine::EventSystem::PopFocusScope(panel);
  // Selection returns to the calendar only if it is still showing.
  if (engine::GameObject* calendarPanel = dailyRewardsPanel.Get();
      calendarPanel && calendarPanel->activeSelf())
    engine::EventSystem::SelectFirst(calendarPanel);
}
