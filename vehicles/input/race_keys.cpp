/*
 * Turns the race-wide pause and respawn keys into calls on the race, once per frame, unless an
 * enabled kit driver already handles them. Respawning is a static helper that takes everything
 * from the current race manager, so it also works without a component.
 */
#include "vehicles/input/race_keys.h"

#include "engine/input/input.h"
#include "engine/scene/find.h"
#include "race/core/race_manager.h"
#include "race/core/statistics.h"
#include "vehicles/input/player_control.h"
#include "vehicles/input/race_pause.h"

void RaceKeys::Update() {
  using engine::Input;
  // A scene-wide look-up is dear; the kit's controls come with the racers,
  // so a look twice a second is soon enough.
  if (--lookIn_ <= 0) {
    kit_ = engine::FindObjectOfType<PlayerControl>();
    lookIn_ = 30;
  }
  // The driver found is reused between searches, but its enabled state is tested every frame, so
  // switching it off hands the keys back at once.
  if (const PlayerControl* kit = kit_.Get(); kit && kit->enabled()) return;
  if (Input::GetKeyDown(pauseKey) || Input::GetGamepadButtonDown(pauseButton)) {
    RacePause::Toggle();
    return;
  }
  if (Input::GetKeyDown(respawnKey) || Input::GetGamepadButtonDown(respawnButton))
    RespawnPlayer(ignoreCollisionTime);
}

bool RaceKeys::RespawnPlayer(float ignoreCollisionTime) {
  RaceManager* race = RaceManager::instance.Get();
  if (!race || !race->raceStarted || race->raceState != RaceState::Racing) return false;
  engine::GameObject* car = race->player.Get();
  const Statistics* stats = car ? car->GetComponent<Statistics>() : nullptr;
  if (!stats || stats->finishedRace) return false;
  engine::GameObject* node = stats->lastPassedNode.Get();
  // Before any node has been passed, the first node of the route is used.
  if (!node && !stats->path.empty()) node = stats->path.front().Get();
  if (!node) return false;
  race->RespawnRacer(car->transform(), node->transform(), ignoreCollisionTime);
  return true;
}
