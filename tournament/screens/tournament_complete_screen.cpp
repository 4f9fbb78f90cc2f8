#include "tournament/screens/tournament_complete_screen.h"

#include <string>
#include <vector>

#include "engine/locale/arabic_fix.h"
#include "engine/locale/localization.h"
#include "engine/ui/tween.h"
#include "tournament/manager/tournament_manager.h"

namespace {
void Put(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}
void Put(const engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
  if (engine::Image* i = image.Get()) {
    i->sprite = sprite;
    i->color.a = sprite ? 1.0f : 0.0f;  // no picture: nothing, not a white square
  }
}
// A result text in the current language; Arabic numbers as Arabic-Indic digits.
std::string Said(const char* key, const char* fallback, const std::vector<std::string>& args = {}) {
  const std::string text = engine::Localization::Instance().Format(key, args, fallback);
  return engine::IsArabicLanguage() ? engine::FixArabic(text, true, true) : text;
}
// Characters, not bytes: the typing runs at the same pace in every script.
float CodePoints(const std::string& text) {
  float n = 0.0f;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) n += 1.0f;
  return n;
}
}  // namespace

void TournamentCompleteScreen::OnEnable() {
  const engine::Ref<TournamentCompleteScreen> self(this);
  languageListener_ = engine::Localization::Instance().onLanguageChanged.AddListener(
      [self](const std::string&, const std::string&) {
        if (TournamentCompleteScreen* s = self.Get()) s->Fill();
      });
  if (shown_) return;
  shown_ = true;
  Fill();
}

void TournamentCompleteScreen::OnDisable() {
  engine::Localization::Instance().onLanguageChanged.RemoveListener(languageListener_);
}

void TournamentCompleteScreen::Fill() {
  TournamentManager* manager = TournamentManager::Instance.Get();
  Tournament* t = manager ? manager->SelectedTournament() : nullptr;
  const TournamentRacePtr match = t ? t->CurrentRace() : nullptr;
  if (!match) return;
  if (!isRaceCompleteScreen) Put(winTrophy, t->winPrizeTrophy);
  Put(racer1_avatar, match->racer1 ? match->racer1->avatarImage : nullptr);
  Put(racer2_avatar, match->racer2 ? match->racer2->avatarImage : nullptr);
  Put(racer1_racerName, match->racer1 ? match->racer1->name : "");
  Put(racer2_racerName, match->racer2 ? match->racer2->name : "");
  const TournamentRacerPtr winner = match->Winner();
  if (!winner) return;  // not decided: nobody is shown as the winner
  std::string remark;
  if (winner == match->racer1) {
    Put(racer1_winStatus, Said("tournament.winner", "WINNER"));
    Put(racer2_winStatus, Said("tournament.runnerUp", "RUNNER UP"));
    if (isRaceCompleteScreen) return;
    Put(racer1_prizeText, std::to_string(t->winPrizeCoins));
    Put(racer2_prizeText, std::to_string(t->entryFeeCoins));
    remark =
        Said("tournament.wonPrize", "You have won {0} 金币", {std::to_string(t->winPrizeCoins)});
  } else {
    Put(racer2_winStatus, Said("tournament.winner", "WINNER"));
    Put(racer1_winStatus, Said("tournament.runnerUp", "RUNNER UP"));
    if (isRaceCompleteScreen) return;
    Put(racer2_prizeText, std::to_string(t->winPrizeCoins));
    Put(racer1_prizeText, std::to_string(t->entryFeeCoins));
    remark = Said("tournament.feeBack", "You won the entry fee back!");
  }
  // The prize for the player's win (or the fee back for a player who lost
  // the final), once per started tournament however often this panel shows.
  paid_ += t->PayFinalResult();
  if (engine::Text* text = winRemarks.Get()) {
    text->text.clear();
    const float codePoints = CodePoints(remark);
    engine::Tween::Typing(text, remark, codePoints > 0.0f ? codePoints : 1.0f);
  }
}
