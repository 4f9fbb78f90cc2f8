/*
 * Fills the menu's tournament cards from the manager and passes the player's choice back to it.
 * Cards and tournaments are paired by index, and the selection itself is kept in the manager, so
 * Refresh() redraws from there after a choice. Starting is delegated to the entry code, and only a
 * lack of coins is reported here.
 */
#include "tournament/screens/tournament_selection.h"

#include <string>

#include "engine/ui/tween.h"
#include "tournament/manager/tournament_manager.h"

void TournamentSelection::OnEnable() {
  if (TournamentManager* manager = TournamentManager::Instance.Get()) manager->PopulateMeta();
  Refresh();
}

void TournamentSelection::Refresh() {
  TournamentManager* manager = TournamentManager::Instance.Get();
  for (size_t i = 0; i < tournaments.size(); ++i) {
    const TournamentSelectionCard& card = tournaments[i];
    const Tournament* t =
        manager && i < manager->tournaments.size() ? manager->tournaments[i].get() : nullptr;
    if (engine::Button* b = card.tournamentSelectBtn.Get())
      b->gameObject()->SetActive(t != nullptr);
    // A card beyond the manager's list has its button object hidden and its other fields left
    // alone.
    if (!t) continue;
    if (engine::Text* x = card.title.Get()) x->text = t->title;
    if (engine::Text* x = card.entryFeeText.Get()) x->text = std::to_string(t->entryFeeCoins);
    if (engine::Text* x = card.rewardText.Get()) x->text = std::to_string(t->winPrizeCoins);
    if (engine::Image* x = card.prizeTrophy.Get()) x->sprite = t->winPrizeTrophy;
    if (engine::GameObject* mark = card.selectedMark.Get())
      mark->SetActive(static_cast<int>(i) == manager->SelectedTournamentIndex());
  }
}

void TournamentSelection::SelectTournamentAtIndex(int index) {
  if (TournamentManager* manager = TournamentManager::Instance.Get())
    manager->SelectTournament(index);
  Refresh();
}

TournamentEntryResult TournamentSelection::StartSelectedTournament() {
  // The leading :: picks the free function; without it the name would mean this method.
  const TournamentEntryResult result = ::StartSelectedTournament(TournamentManager::Instance.Get());
  if (result != TournamentEntryResult::NotEnoughCoins) return result;
  if (engine::Text* info = infoText.Get()) {
    info->text = "没有足够的金币!";
    // Red with alpha 0, so the fade starts from invisible.
    info->color = engine::Color{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Tween::Fade(info, 1.0f, 0.3f).OnComplete([ref = engine::Ref<engine::Text>(info)] {
      if (engine::Text* t = ref.Get()) engine::Tween::Fade(t, 0.0f, 0.3f).SetDelay(1.5f);
    });
  }
  return result;
}
