#pragma once
// The contents of the race screen's two tournament result panels: after
// each of the player's races (isRaceCompleteScreen) and after the won final.
// When its panel is first shown it reads the selected tournament's current
// match (the one just finished) and shows both racers and who won; the final
// panel also shows the prize, types the remark and pays the player through
// the tournament, which pays each started tournament once. While shown it
// writes its texts again when the language changes (paying nothing twice).
#include "engine/scene/behaviour.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class TournamentCompleteScreen final : public engine::Behaviour {
  ENGINE_COMPONENT(TournamentCompleteScreen)
 public:
  bool isRaceCompleteScreen = true;
  engine::Ref<engine::Image> racer1_avatar, racer2_avatar;
  engine::Ref<engine::Text> racer1_racerName, racer1_winStatus, racer1_prizeText;
  engine::Ref<engine::Text> racer2_racerName, racer2_winStatus, racer2_prizeText;
  engine::Ref<engine::Image> winTrophy;
  engine::Ref<engine::Text> winRemarks;

  void OnEnable() override;
  void OnDisable() override;

  // Coins this panel paid the player (0 when none were due, or paid before).
  int paid() const { return paid_; }

 private:
  void Fill();
  bool shown_ = false;
  int paid_ = 0;
  int languageListener_ = 0;
};
