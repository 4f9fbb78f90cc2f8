#pragma once
// The consent screen before the splash. On start its first child becomes
// `dialog`; while "IsFirsttime" is absent or 0 the dialog asks, otherwise
// the game goes on at once with the consent given before.
//   Yes(): stores "IsFirsttime" = 1, starts the services with consent.
//   No():  starts them without consent (ads not personalised, no analytics,
//          no push) and stores nothing, so the dialog asks again next start.
// Both hide the dialog and load the scene named `SplashScreen`. The links
// come from content/shell/services.json and open only as http(s) URLs.
#include <string>

#include "engine/scene/behaviour.h"

class ConsentScript final : public engine::Behaviour {
  ENGINE_COMPONENT(ConsentScript)
 public:
  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  std::string SplashScreen = "SplashScreen";
  engine::GameObject* dialog = nullptr;

  void Start() override;
  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();

 private:
  void Continue(bool consent);
  bool answered_ = false;
};
