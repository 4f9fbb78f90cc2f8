/*
 * Shows the tournament bracket and presents its matches in turn as a coroutine. Show() draws the
 * decided matches and starts Present(), which starts the current match; the onRaceStarted handler
 * then stores activeRace, on which Present() and its waits depend. A computer match is given a
 * random winner and Present() is started again for the next box, while the player's match ends
 * with the loading of the race scene. The static box number must stay in step with the
 * tournament's current match, since the two are advanced separately.
 */
#include "tournament/screens/tournament_tree.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween.h"
#include "race/core/race_links.h"
#include "tournament/manager/tournament_links.h"
#include "tournament/manager/tournament_manager.h"

// An engine context that starts or ends puts the bracket back on its first
// match.
bool RegisterTournamentTreeReset() {
  // The number is static and outlives each tree object, so destroying the component does not clear
  // it; this callback does.
  return engine::EngineContext::RegisterService(&TournamentTree::currentRaceUiObjId,
                                                [] { TournamentTree::currentRaceUiObjId = 0; });
}

using engine::GameObject;
using engine::Log;

namespace {

// The interstitial placement of loading screens (LoadingScene1).
constexpr int kLoadingAdPlacement = 13;

Tournament* Selected() {
  TournamentManager* m = TournamentManager::Instance.Get();
  return m ? m->SelectedTournament() : nullptr;
}

bool Debug() {
  TournamentManager* m = TournamentManager::Instance.Get();
  return m && m->isDebug;
}

// The first descendant of that name, active or not.
GameObject* Child(GameObject* box, std::string_view name) {
  if (!box) return nullptr;
  // Breadth-first search: the list grows while it is walked, so a match nearer to the box wins
  // over a deeper one. The outer loop uses an index because push_back may move the storage and
  // would invalidate iterators. The box itself is not compared.
  std::vector<engine::Transform*> open{box->transform()};
  for (size_t i = 0; i < open.size(); ++i)
    for (engine::Transform* c : open[i]->children()) {
      if (c->gameObject()->name() == name) return c->gameObject();
      open.push_back(c);
    }
  return nullptr;
}

// "<name> Wins!" in the current language.
std::string WinsText(const std::string& name) {
  return engine::Localization::Instance().Format("tournament.wins", {name}, "{0} Wins!");
}

void SetText(GameObject* box, std::string_view name, const std::string& text) {
  if (GameObject* go = Child(box, name))
    if (auto* t = go->GetComponent<engine::Text>()) t->text = text;
}

// Slot 1 addresses "Racer_1_Avatar" and "Racer_1_Name". A null racer clears both, so the box can
// be reused for an undecided place.
void SetRacer(GameObject* box, int slot, const TournamentRacerPtr& racer) {
  const std::string n = std::to_string(slot);
  if (GameObject* go = Child(box, "Racer_" + n + "_Avatar"))
    if (auto* image = go->GetComponent<engine::Image>()) {
      image->sprite = racer ? racer->avatarImage : nullptr;
      image->color.a = image->sprite ? 1.0f : 0.0f;  // no picture: nothing, not a white square
    }
  SetText(box, "Racer_" + n + "_Name", racer ? racer->name : "");
}

void SetBadge(GameObject* box, int slot, bool shown) {
  if (GameObject* go = Child(box, "Racer_" + std::to_string(slot) + "_WinBadge"))
    go->SetActive(shown);
}

}  // namespace

void TournamentTree::OnEnable() {
  // A new tournament starts in the first box, whatever an abandoned one left.
  Tournament::onTournamentStart.Subscribe(this, [this] { currentRaceUiObjId = 0; });
  Tournament::onTournamentEnd.Subscribe(this, [this] { Reset(); });
  // Present() needs this subscription: without it activeRace stays null and the presentation ends
  // right after StartRace().
  TournamentRace::onRaceStarted.Subscribe(this, [this] { OnTournamentRaceStart(); });
  TournamentRace::onRaceEnded.Subscribe(this, [this] { OnTournamentRaceEnd(); });
}

// The handlers capture this, so they must be removed before the object goes away; the same pointer
// is the key they were subscribed under.
void TournamentTree::OnDisable() {
  Tournament::onTournamentStart.Unsubscribe(this);
  Tournament::onTournamentEnd.Unsubscribe(this);
  TournamentRace::onRaceStarted.Unsubscribe(this);
  TournamentRace::onRaceEnded.Unsubscribe(this);
}

void TournamentTree::Start() {
  const Tournament* t = Selected();
  if (!t) return;
  if (engine::Image* image = prizeTrophyImage.Get()) image->sprite = t->winPrizeTrophy;
  if (engine::Text* text = prizeCoinsText.Get()) text->text = std::to_string(t->winPrizeCoins);
}

void TournamentTree::DrawCompleted(GameObject* box, const TournamentRace* match) {
  if (!box || !match || match->raceState != TournamentRaceState::COMPLETED) return;
  SetRacer(box, 1, match->racer1);
  SetRacer(box, 2, match->racer2);
  const TournamentRacerPtr winner = match->Winner();
  SetText(box, "RaceState", winner ? WinsText(winner->name) : "");
  // The winner is compared by pointer, not by name. If racer 2 won, firstWon is false and only
  // badge 2 shows; with no winner both badges are hidden.
  const bool firstWon = winner && winner == match->racer1;
  SetBadge(box, 1, firstWon);
  SetBadge(box, 2, winner && !firstWon);
}

void TournamentTree::Show() {
  if (GameObject* p = panel.Get()) p->SetActive(true);
  const Tournament* t = Selected();
  if (!t) return;
  // Both bounds are checked, so with four matches and three boxes only the first three are drawn.
  for (size_t i = 0; i < t->quarterFinal.size() && i < quarterFinalRaceUiObjs.size(); ++i)
    DrawCompleted(quarterFinalRaceUiObjs[i].Get(), t->quarterFinal[i].get());
  for (size_t i = 0; i < t->semiFinal.size() && i < semiFinalRaceUiObjs.size(); ++i)
    DrawCompleted(semiFinalRaceUiObjs[i].Get(), t->semiFinal[i].get());
  DrawCompleted(finalRaceUiObj.Get(), t->final.get());
  // A second Show() would otherwise leave two presentations running, both advancing the box
  // number.
  StopCoroutine(routine_);
  // Checked after the drawing, so a finished tournament still shows its results.
  if (!t->IsRunning()) {
    Log::Warning(
        "[Tournament] The bracket has no match to present: the tournament is not running.");
    return;
  }
  routine_ = StartCoroutine(Present());
}

// The debug delay replaces each wait, whoever is racing: with the default 1.0 the seven waits of a
// player's match take 7 s instead of 15. Outside debug a computer match gets 0.
float TournamentTree::Wait(float seconds) const {
  if (Debug()) return debugDelayVal;
  return activeRace && activeRace->IsPlayerRace() ? seconds : 0.0f;
}

GameObject* TournamentTree::CurrentBox() const {
  // The number can pass the last box or meet a shorter list in another scene. The null returned
  // then is accepted by the drawing helpers, Focus() and Unfocus().
  if (currentRaceUiObjId < 0 || currentRaceUiObjId >= static_cast<int>(raceUiObjs.size()))
    return nullptr;
  return raceUiObjs[static_cast<size_t>(currentRaceUiObjId)].Get();
}

engine::Routine TournamentTree::Present() {
  Tournament* t = Selected();
  if (!t || !t->CurrentRace()) co_return;
  t->CurrentRace()->StartRace();  // activeRace follows through onRaceStarted
  // Must follow StartRace(). The local pointer keeps this presentation on its own match even if
  // activeRace changes during a wait.
  const TournamentRacePtr match = activeRace;
  if (!match) co_return;
  co_await engine::WaitForSeconds(Wait(3.0f));
  SetText(CurrentBox(), "RaceState", "等待玩家...");
  co_await engine::WaitForSeconds(Wait(2.0f));
  const bool player = match->IsPlayerRace();
  if (player) {
    Focus(CurrentBox());
    co_await engine::WaitForSeconds(Wait(3.0f));
  }
  SetRacer(CurrentBox(), 1, match->racer1);
  co_await engine::WaitForSeconds(Wait(2.0f));
  SetRacer(CurrentBox(), 2, match->racer2);
  co_await engine::WaitForSeconds(Wait(2.0f));
  SetText(CurrentBox(), "RaceState", "开始比赛...");
  if (player) {
    co_await engine::WaitForSeconds(Wait(2.0f));
    Unfocus(CurrentBox());
    co_await engine::WaitForSeconds(Wait(1.0f));
    Log::Info("[Tournament] Playing the player race...");
    // Set before the load is requested; the link stores it in GameManager, where the race screen's
    // hook reads it.
    TournamentLinks::SetPlayerInTournamentRace(true);
    PlayTournamentRace();
    // Being static, the number goes on to the next scene's tree: after box 2, that tree presents
    // box 3.
    ++currentRaceUiObjId;
    co_return;
  }
  co_await engine::WaitForSeconds(Wait(1.0f));
  SetText(CurrentBox(), "RaceState", "Playing...");
  co_await engine::WaitForSeconds(Wait(1.0f));
  // Looked up again because the selection may have changed during the waits. If no match could be
  // ended, the chain stops without advancing.
  t = Selected();
  if (!t || !t->EndCurrentRaceWithRandomWinner()) co_return;
  const TournamentRacerPtr winner = match->Winner();
  SetText(CurrentBox(), "RaceState", winner ? WinsText(winner->name) : "");
  co_await engine::WaitForSeconds(Wait(1.0f));
  co_await engine::WaitForSeconds(Wait(1.0f));
  ++currentRaceUiObjId;
  // With seven boxes the final is box 6; the number then becomes 7 and no further match is
  // started. Storing the new handle lets a later Show() stop the follow-up.
  if (currentRaceUiObjId < static_cast<int>(raceUiObjs.size()) && t->IsRunning()) {
    // The next match, in this same frame when nothing waits.
    routine_ = StartCoroutine(Present());
  }
}

void TournamentTree::Focus(GameObject* box) {
  auto* rect = box ? box->GetComponent<engine::RectTransform>() : nullptr;
  GameObject* chartObject = chart ? chart->gameObject() : nullptr;
  if (!rect || !chartObject) return;
  // Parent, scale and position are saved before the move, since Unfocus() restores the box from
  // them.
  parent_ = box->transform()->parent();
  defaultScale_ = box->transform()->localScale();
  defaultPosition_ = rect->anchoredPosition;
  engine::Tween::Fade(chart.Get(), 0.25f, 0.5f);
  // Moved out beside the chart, so the chart's fade to 0.25 does not dim the focused box as well.
  box->transform()->SetParent(chartObject->transform()->parent(), false);
  const engine::Vector3 fromScale = defaultScale_;
  const engine::Vector2 fromPosition = defaultPosition_;
  engine::Ref<engine::RectTransform> ref(rect);
  engine::Tween::Run(
      box, 0.5f,
      [ref, fromScale, fromPosition](float k) {
        if (engine::RectTransform* r = ref.Get()) {
          // Scale runs to 2 while the position runs to zero: from scale 1 at (200, -100), k = 0.5
          // gives 1.5 at (100, -50).
          r->transform()->SetLocalScale(fromScale + (engine::Vector3(2.0f) - fromScale) * k);
          r->anchoredPosition = fromPosition * (1.0f - k);
        }
      },
      "focus");
}

void TournamentTree::Unfocus(GameObject* box) {
  auto* rect = box ? box->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  if (engine::Transform* p = parent_.Get()) box->transform()->SetParent(p, false);
  // Starts from the current values rather than from full focus, so a box caught midway does not
  // jump.
  const engine::Vector3 fromScale = box->transform()->localScale(), toScale = defaultScale_;
  const engine::Vector2 fromPosition = rect->anchoredPosition, toPosition = defaultPosition_;
  engine::Ref<engine::RectTransform> ref(rect);
  engine::Tween::Run(
      box, 0.5f,
      [ref, fromScale, toScale, fromPosition, toPosition](float k) {
        if (engine::RectTransform* r = ref.Get()) {
          r->transform()->SetLocalScale(fromScale + (toScale - fromScale) * k);
          r->anchoredPosition = fromPosition + (toPosition - fromPosition) * k;
        }
      },
      "focus");
  if (chart) engine::Tween::Fade(chart.Get(), 1.0f, 0.5f);
}

void TournamentTree::PlayTournamentRace() {
  // The race settings are stored before the load is requested, so that they are in place when the
  // new scene starts.
  engine::PlayerPrefs::SetString("RaceType", "Circuit");
  engine::PlayerPrefs::SetInt("Opponents", 1);
  engine::PlayerPrefs::SetInt("Laps", 2);
  engine::SceneManager::LoadSceneAsync("CarRace");
  // The advertisement hook is optional and may be unset.
  if (RaceLinks::showInterstitial) RaceLinks::showInterstitial(kLoadingAdPlacement, "Loading");
}

void TournamentTree::CancelTournament() {
  if (Tournament* t = Selected()) t->CancelCurrentTournament();
}

// Only the box number goes back; activeRace and a running presentation are left as they are.
void TournamentTree::Reset() {
  Log::Info("TournamentTree Reset Called!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  currentRaceUiObjId = 0;
}

void TournamentTree::OnTournamentRaceStart() {
  Log::Info("TOURNAMENT RACE STARTED");
  const Tournament* t = Selected();
  // Becomes null when nothing is selected, which makes Present() stop.
  activeRace = t ? t->CurrentRace() : nullptr;
}

void TournamentTree::OnTournamentRaceEnd() {
  Log::Info(
      "TournamentTree OnTournamentRaceEnd Called!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! "
      "currentRaceUiObjId = " +
      std::to_string(currentRaceUiObjId));
  if (activeRace) DrawCompleted(CurrentBox(), activeRace.get());
}
