#pragma once
// The menu's tournament panel: one card per tournament (title, entry fee,
// prize, trophy), refreshed each time the panel is shown, and the start
// that charges the entry fee. Card i shows the manager's tournament i.
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tournament/manager/tournament_entry.h"

struct TournamentSelectionCard {
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> tournamentSelectBtn;  // its click: SelectTournamentAtIndex
  engine::Ref<engine::Text> entryFeeText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Image> prizeTrophy;
  engine::Ref<engine::GameObject> selectedMark;  // shown on the selected card
};

class TournamentSelection final : public engine::Behaviour {
  ENGINE_COMPONENT(TournamentSelection)
 public:
  std::vector<TournamentSelectionCard> tournaments;
  engine::Ref<engine::Text> infoText;

  // Each showing: the manager refills the brackets, the cards are drawn.
  void OnEnable() override;

  void SelectTournamentAtIndex(int index);
  // Too few coins: "没有足够的金币!" fades in red on `infoText` and nothing
  // else happens. Otherwise the fee is charged and the tournament starts.
  TournamentEntryResult StartSelectedTournament();

  void Refresh();
};
