// RaceUI at the race's end: the finished word, the results table and the
// player's place, the drift results, the fail panel, the rewards, restart,
// next and exit with their fades, the replay bar and the tournament panels.
#include <cmath>
#include <cstdio>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/rich_text.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/time.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/race_manager.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race_ui/delayed_counter.h"
#include "race_ui/hud_format.h"
#include "race_ui/hud_text.h"
#include "race_ui/race_ui.h"

using engine::GameObject;
using engine::Text;

namespace {
// The value is compared before it is written, so repeating the same text leaves the element
// untouched; an unset or destroyed reference is skipped.
void Put(const engine::Ref<Text>& ref, const std::string& value) {
  if (Text* t = ref.Get(); t && t->text != value) t->text = value;
}
// Compares the image object's own active flag, not whether it is visible: under an inactive parent
// the flag is still set and takes effect once the parent is shown.
void ShowImage(const engine::Ref<engine::Image>& ref, bool shown) {
  if (engine::Image* image = ref.Get())
    if (image->gameObject()->activeSelf() != shown) image->gameObject()->SetActive(shown);
}
}  // namespace

// Walks the tree below the race panel with a stack and switches off whole branches at their
// topmost object. With a holder A containing the finished word and B, beside a sibling C, A keeps
// its state while B and C go off. Without a finished word or a panel nothing is hidden. Objects
// are only ever switched off here, so a holder that was already inactive stays so.
void RaceUI::DisableRacePanelChildren() {
  Text* finished = racingUI.finishedText.Get();
  GameObject* panel = racePanel.Get();
  if (!finished || !panel) return;
  // Everything below the race panel goes, except the finished word and the
  // objects that hold it.
  std::vector<engine::Transform*> stack(panel->transform()->children().begin(),
                                        panel->transform()->children().end());
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    GameObject* go = t->gameObject();
    if (go == finished->gameObject()) continue;
    // Switching off an ancestor of the finished word would hide the word too, so its children are
    // queued and judged one by one instead.
    if (finished->transform()->IsChildOf(t)) {
      for (engine::Transform* c : t->children()) stack.push_back(c);
      continue;
    }
    if (go->activeSelf()) go->SetActive(false);
  }
}

void RaceUI::SetFinishedText(const std::string& word) { Put(racingUI.finishedText, word); }

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
  Put(failTitle, title);
  Put(failReason, reason);
}

// An empty argument leaves its text as it was. With an enabled counter, a currency of "500" counts
// from 0 to 500 if the text is active in the hierarchy; otherwise the text shows "0" and 500 is
// kept for StartPendingReward. Without such a counter "500" appears at once.
void RaceUI::SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                           const std::string& trackUnlock) {
  if (!currency.empty())
    if (Text* text = rewardTexts.rewardCurrency.Get()) {
      DelayedCounter* counter = text->GetComponent<DelayedCounter>();
      const std::optional<int> amount = ParseStrictInt(currency);
      // Only a whole number counts up; any other text is shown as it is.
      if (counter && amount && counter->enabled() && text->gameObject()->activeInHierarchy()) {
        counter->StartCounting(0, *amount);
      } else if (counter && amount && counter->enabled()) {
        // The reward is paid at the finish, seconds before the results
        // show: the count waits for them instead of never running.
        text->text = "0";
        pendingReward_ = *amount;
      } else {
        text->text = currency;
      }
    }
  if (!vehicleUnlock.empty()) Put(rewardTexts.rewardVehicle, "You Unlocked : " + vehicleUnlock);
  if (!trackUnlock.empty()) Put(rewardTexts.rewardTrack, "You Unlocked : " + trackUnlock);
}

// Can be called repeatedly: the amount is kept until the reward text is active in the hierarchy
// and has a counter, and clearing it after the start keeps a later call from counting again.
void RaceUI::StartPendingReward() {
  if (!pendingReward_) return;
  Text* text = rewardTexts.rewardCurrency.Get();
  DelayedCounter* counter = text ? text->GetComponent<DelayedCounter>() : nullptr;
  if (!counter || !text->gameObject()->activeInHierarchy()) return;
  counter->StartCounting(0, *pendingReward_);
  pendingReward_.reset();
}

// Fills the table in the order of the rank manager's list, then the player's own place. A slot
// without a racer or its Statistics ends the whole call: rows before it are already written, later
// rows and the place keep their old content.
void RaceUI::UpdateRaceResults(RaceManager& race) {
  const RankManager* ranks = RankManager::instance.Get();
  if (!ranks) return;
  if (!raceResults.empty()) {
    // Stops at the shorter of the two counts: 8 racers and 6 rows fill 6 rows.
    for (int i = 0; i < ranks->totalRacers && i < static_cast<int>(raceResults.size()); ++i) {
      const size_t slot = static_cast<size_t>(i);
      // The rank list can be shorter than totalRacers, so the slot is checked before it is
      // indexed.
      GameObject* racer =
          slot < ranks->racerRanks.size() ? ranks->racerRanks[slot].racer.Get() : nullptr;
      Statistics* s = racer ? racer->GetComponent<Statistics>() : nullptr;
      if (!s) return;  // the player's place waits for a full list
      const RacerInfoUI& row = raceResults[slot];
      row.SetShown(true);
      Put(row.position, HudDigits(std::to_string(s->rank)));
      // Racer names are escaped so that markup characters in them show as plain characters instead
      // of styling the row.
      if (race.raceType == RaceType::SpeedTrap)
        Put(row.name,
            HudText("race.hud.speedTrap", {engine::EscapeRichText(s->racerDetails.racerName),
                                           ShortestFloat(ranks->racerRanks[slot].speedRecord)}));
      else
        Put(row.name, engine::EscapeRichText(s->racerDetails.racerName));
      // Knocked out is tested first, so it wins over a finish time when both flags are set.
      Put(row.totalTime, s->knockedOut     ? HudText("race.hud.knockedOut")
                         : s->finishedRace ? HudDigits(s->totalRaceTime)
                                           : HudText("race.hud.running"));
      Put(row.bestLapTime, s->bestLapTime.empty() ? "--:--:--" : HudDigits(s->bestLapTime));
      Put(row.vehicleName, s->racerDetails.vehicleName);
      if (Text* t = row.name.Get())
        t->color = s->IsPlayer() ? racingUI.playerColor : racingUI.normalColor;
    }
  }
  // The place comes from the player's own Statistics, not from the table, so it is written even
  // when there are no result rows or the player ranks below the last one.
  GameObject* p = race.player.Get();
  const Statistics* ps = p ? p->GetComponent<Statistics>() : nullptr;
  if (!ps) return;
  Put(playerRankText, HudDigits(std::to_string(ps->rank)));
  Put(playerRankPostfixText, HudOrdinalSuffix(ps->rank));
}

// The figures come through the driftReadout hook; without a car or a hook, or when the hook
// returns false, every text and medal stays as it was. Time and rank come from the Statistics
// passed in.
void RaceUI::UpdateDriftResults(Statistics& p) {
  GameObject* car = playerObject.Get();
  RaceUILinks::DriftReadout d;
  if (!car || !RaceUILinks::driftReadout || !RaceUILinks::driftReadout(*car, d)) return;
  Put(driftResults.totalPoints, HudText("race.drift.totalPoints", {GroupedWhole(d.total)}));
  Put(driftResults.driftRaceTime, HudText("race.drift.time", {p.totalRaceTime}));
  Put(driftResults.bestDrift, HudText("race.drift.best", {GroupedWhole(d.best)}));
  char seconds[32];
  // Two decimals: 3.456 seconds reads "3.46".
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(d.longestSeconds));
  Put(driftResults.longestDrift, HudText("race.drift.longest", {seconds}));
  ShowImage(driftResults.gold, p.rank == 1);
  ShowImage(driftResults.silver, p.rank == 2);
  ShowImage(driftResults.bronze, p.rank > 2);
}

// ---- leaving the race ----

void RaceUI::Restart() {
  // Once a departure has begun, further presses of restart, next or exit are ignored.
  if (leaving_) return;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // With no active scene the name is empty, which makes LoadOrLeave pass over the load and go on
  // to its fallbacks.
  LeaveTo(scene ? scene->name() : std::string());
}

// The track selection flag for the mode is stored before Exit starts the departure; championship
// stores none. The check on leaving_ comes first, so a press during the fade cannot write the
// flag.
void RaceUI::Next() {
  if (leaving_) return;
  switch (RaceLinks::GameModeNow()) {
    case GameMode::CAREER:
      engine::PlayerPrefs::SetInt("TRACK_SELECTION", 1);
      break;
    case GameMode::FREE:
      engine::PlayerPrefs::SetInt("TRACK_SELECTION_FREE_MODE", 1);
      break;
    case GameMode::CHAMPIONSHIP:
      break;
  }
  Exit();
}

void RaceUI::Exit() {
  if (leaving_) return;
  LeaveTo(menuScene);
  // Sent for an exit, also one reached through Next, but not for a restart; the leaving_ check
  // above keeps it to one event per departure.
  engine::Analytics::Current().Event("gameplay_ended", "gameplay_ended", "ended");
}

// The common way out for restart and exit. The flag is set before anything else so that a second
// press during the fade cannot start another load. The pause is then lifted and the clock restored
// before the fade, which runs on game time.
void RaceUI::LeaveTo(const std::string& scene) {
  leaving_ = true;
  if (RaceManager* race = RaceManager::instance.Get(); race && race->raceState == RaceState::Paused)
    PauseResume();
  // A paused replay or an open dialog can leave the clock stopped too; a
  // game-time fade would never end, and the next scene would start frozen.
  engine::Time::timeScale = 1.0f;
  // Sent even when the race was not paused, so listeners must accept a false with no true before
  // it.
  RaceEvents::pauseChanged.Emit(false);
  // The fade runs at twice fadeSpeed: a value of 0.5 raises alpha by 1 per second, so the load
  // starts after about one second.
  if (fadeOnExit && screenFade)
    StartCoroutine(ScreenFadeIn(fadeSpeed * 2.0f, scene));
  else
    LoadOrLeave(scene);
}

// Tries three ways in order: the named scene if it exists, the host's hook, then the active scene
// again.
void RaceUI::LoadOrLeave(const std::string& scene) {
  if (!scene.empty() && engine::SceneManager::HasScene(scene)) {
    engine::SceneManager::LoadSceneAsync(scene);
    return;
  }
  // The menu scene is not part of this build: the host decides where to go.
  if (RaceUILinks::leaveWithoutMenu) {
    RaceUILinks::leaveWithoutMenu();
    return;
  }
  if (engine::Scene* active = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadSceneAsync(active->name());
}

// Goes from opaque to clear; at speed 2 it takes about half a second. An image whose alpha is
// already above 0 is left alone.
engine::Routine RaceUI::ScreenFadeOut(float speed) {
  engine::Image* fade = screenFade.Get();
  if (!fade || fade->color.a > 0.0f) co_return;
  float alpha = 1.0f;
  fade->color.a = alpha;
  while (alpha > 0.0f) {
    co_await engine::NextFrame();
    // The image is looked up again after each wait, since it may have been destroyed between
    // frames.
    fade = screenFade.Get();
    if (!fade) co_return;
    alpha -= engine::Time::deltaTime * speed;
    fade->color.a = std::max(alpha, 0.0f);
  }
}

// The scene name is taken by value because the coroutine outlives its caller's string; a reference
// could dangle after the first wait.
engine::Routine RaceUI::ScreenFadeIn(float speed, std::string scene) {
  float alpha = 0.0f;
  if (engine::Image* fade = screenFade.Get()) fade->color.a = alpha;
  while (true) {
    engine::Image* fade = screenFade.Get();
    // Losing the image ends only the fade: the code after the loop still leaves for the scene.
    if (!fade) break;
    if (alpha >= 1.0f) break;
    co_await engine::NextFrame();
    alpha += engine::Time::deltaTime * speed;
    if ((fade = screenFade.Get())) fade->color.a = std::min(alpha, 1.0f);
  }
  LoadOrLeave(scene);
}

// ---- replay and tournament ----

void RaceUI::ShowReplayUI() {
  if (engine::Image* bar = progressBar.Get())
    bar->SetFillAmount(RaceUILinks::replayPercent ? RaceUILinks::replayPercent() : 0.0f);
}

// The panel is checked after the wait, so one destroyed in the meantime is skipped.
engine::Routine RaceUI::DelayedPanel(float delay, engine::Ref<GameObject> panel) {
  co_await engine::WaitForSeconds(delay);
  if (GameObject* go = panel.Get()) go->SetActive(true);
}

// The hook is tested after the wait, so what counts is whether it is set at that moment.
engine::Routine RaceUI::DelayedTree(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (RaceUILinks::showTournamentTree) RaceUILinks::showTournamentTree();
}

// Goes through Exit and its guard: if the player has already left during the delay, nothing more
// happens.
engine::Routine RaceUI::DelayedExit(float delay) {
  co_await engine::WaitForSeconds(delay);
  Exit();
}

void RaceUI::ShowTournamentRaceCompletePanel(float delayInSec) {
  StartCoroutine(DelayedPanel(delayInSec, tournamentRaceCompletePanel));
}
void RaceUI::ShowTournamentCompletePanel(float delayInSec) {
  StartCoroutine(DelayedPanel(delayInSec, tournamentCompletePanel));
}
void RaceUI::ShowTournamentTreeChart(float delayInSec) { StartCoroutine(DelayedTree(delayInSec)); }

void RaceUI::OpenURL(const std::string& url) {
  // Application::OpenURL accepts only absolute http(s) addresses and logs.
  engine::Application::OpenURL(url);
}

// The one name fills all three arguments of the event.
void RaceUI::LogAnalyticsEvent(const std::string& eventName) {
  engine::Analytics::Current().Event(eventName, eventName, eventName);
}
