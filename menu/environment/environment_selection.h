#pragma once
// The menu's environment panel: one button per environment, locked until
// the player's progress reaches its level, and the player's coins. The
// chosen environment lasts for the process only (GameManager's
// currentSelectedEnvironment); the settings screen's day/night toggles are
// what store one.
//
// Each button needs a child "Lock" (shown while locked) and a child
// "Description" with a Text (the unlock level while locked, empty once
// open); `highlight`, when set, marks the chosen button.
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shell/game/game_manager.h"

struct GameplayEnvironment {
  EnvironmentEnum environmentType = EnvironmentEnum::DAY;
  engine::Ref<engine::Button> environmentSelectBtn;
  bool locked = false;
  int unlockAfterLevels = 1;  // the level from which it is available
  engine::Ref<engine::GameObject> highlight;
};

class EnvironmentSelection final : public engine::Behaviour {
  ENGINE_COMPONENT(EnvironmentSelection)
 public:
  std::vector<GameplayEnvironment> environments;
  engine::Ref<engine::Text> availableCoinsText;

  // The panel shown: locks from the stored progress, buttons, coins, and
  // the highlight on the environment the next race takes.
  void OnEnable() override;

  // Bound to the buttons: the environment for the next races.
  void SelectEnvironment(int env);
  void UpdateUI();
  void UpdateCoins();
  // Logs "ENV SEL ==> " + stored "TrackIndex"; an environment is locked
  // while stored "SelectedTrack" + 1 (the player's level) is below its
  // unlockAfterLevels.
  void CheckLevelBasedUnlockings();
};

// The text a locked environment's description shows in the default
// language; other languages take the string tables' kUnlockTextKey with
// the level as {0}.
std::string LockedEnvironmentText(int unlockAfterLevels);
inline constexpr const char* kUnlockTextKey = "menu.env.unlocks";
