// RaceManager: creation, scene start (rules, path, spawning, racer set-up).
// The race flow (countdown, pause, knock-outs, the end) is in
// race_manager_flow.cpp.
#include "race/core/race_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/prefs/player_prefs.h"
#include "engine/resources/resources.h"
#include "engine/scene/find.h"
#include "engine/scene/instantiate.h"
#include "engine/services/analytics.h"
#include "race/core/checkpoint.h"
#include "race/core/data_loader.h"
#include "race/core/drift_score.h"
#include "race/core/format_time.h"
#include "race/core/race_events.h"
#include "race/core/race_links.h"
#include "race/core/racer_control.h"
#include "race/core/racer_marker.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"
#include "race/core/waypoint_circuit.h"

using engine::GameObject;
using engine::Log;
using engine::Transform;

namespace {
// Walks depth first, listing a parent before its own children: A with child A1, then B, gives A,
// A1, B. The path and the starting grid both take their order from this, so rearranging the
// hierarchy changes them.
void CollectDescendants(Transform* t, std::vector<Transform*>& out) {
  for (Transform* child : t->children()) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

// The container itself is not in the list, and a null container gives an empty list, which callers
// treat as nothing to do.
std::vector<Transform*> DescendantsOf(GameObject* container) {
  std::vector<Transform*> out;
  if (container) CollectDescendants(container->transform(), out);
  return out;
}

// Removes every occurrence by searching again from the start after each erase, so
// "Car(Clone)(Clone)" becomes "Car".
std::string WithoutClone(std::string name) {
  const std::string clone = "(Clone)";
  for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone))
    name.erase(at, clone.size());
  return name;
}

// Does nothing when the template is unset, so markers are optional. The target is set before
// Initialize runs; SetUpRacers asks for Initialize on name markers only, not on pointers.
void PutMarker(const engine::Ref<GameObject>& templ, GameObject* racer, bool initialize) {
  const GameObject* original = templ.Get();
  if (!original) return;
  GameObject* copy = engine::Instantiate(original);
  if (!copy) return;
  if (RacerMarker* marker = copy->GetComponent<RacerMarker>()) {
    marker->SetTarget(racer);
    if (initialize) marker->Initialize();
  }
}
}  // namespace

std::string RaceManager::FormatTime(float seconds) { return FormatRaceTime(seconds); }

void RaceManager::Awake() {
  // Set before the preferences load, so code reached from the loader can already find the manager.
  instance = this;
  if (!loadRacePreferences) return;
  if (DataLoader* loader = engine::FindObjectOfType<DataLoader>()) {
    loader->LoadRacePreferences();
  } else {
    Log::Warning("Add a DataLoader component to your scene to load race preferences!");
  }
}

void RaceManager::OnDestroy() {
  // Clears the shared reference only while it still points here, so destroying an old manager
  // cannot wipe out a newer one.
  if (instance.Get() == this) instance = nullptr;
}

// The order matters: the type rules fix the racer count and the grid flag that SpawnRacers reads,
// and the containers must be found before the path and the spawning use them.
void RaceManager::Start() {
  if (!pathContainer)
    if (WaypointCircuit* circuit = engine::FindObjectOfType<WaypointCircuit>())
      pathContainer = circuit->gameObject();
  if (!spawnpointContainer)
    if (SpawnpointContainer* spawns = engine::FindObjectOfType<SpawnpointContainer>())
      spawnpointContainer = spawns->gameObject();
  if (!checkpointContainer)
    if (CheckpointContainer* cps = engine::FindObjectOfType<CheckpointContainer>())
      checkpointContainer = cps->gameObject();

  ApplyRaceTypeRules();
  OrientPath();
  SpawnRacers();
  if (!player) return;  // nothing raced: no gameplay to report

  SendAnalytics("gameplay_started", "started");
  // The stored index counts from 0 and the event name from 1, so index 0 reports
  // "level_started_1".
  const std::string n = std::to_string(engine::PlayerPrefs::GetInt("TrackIndex", 0) + 1);
  engine::Analytics::Current().Event("level_started_" + n, "level_started_" + n, "started");
}

void RaceManager::SendAnalytics(const std::string& name, const std::string& value) {
  engine::Analytics::Current().Event(name, name, value);
}

// Overrides scene values that do not fit the race type. It must run before SpawnRacers, which
// clamps the counts set here and decides from showStartingGrid whether the countdown starts at
// once.
void RaceManager::ApplyRaceTypeRules() {
  switch (raceType) {
    case RaceType::Circuit:
      timerType = TimerType::CountUp;
      break;
    case RaceType::LapKnockout:
      // At least two racers, so the lap count derived below is at least 1; four racers give three
      // laps.
      totalRacers = std::max(totalRacers, 2);
      timerType = TimerType::CountUp;
      // From the requested count, before spawning clamps it to the grid.
      totalLaps = totalRacers - 1;
      break;
    case RaceType::TimeTrial:
      enableReplay = false;
      totalRacers = 1;
      showStartingGrid = false;
      timerType = TimerType::CountUp;
      RaceEvents::musicDeferredToRaceStart.Emit();
      break;
    case RaceType::SpeedTrap:
      break;
    case RaceType::Checkpoints:
      timerType = TimerType::CountDown;
      break;
    case RaceType::Elimination:
      totalRacers = std::max(totalRacers, 2);
      timerType = TimerType::CountDown;
      // The clock only runs once the race has started, so the first elimination comes one full
      // interval after the release.
      eliminationCounter = eliminationTime;
      break;
    case RaceType::Drift:
      showStartingGrid = false;
      // Only a timed drift race counts down; without a limit the clock just measures.
      timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
      totalRacers = 1;
      break;
  }
}

// Turns each node towards the next one, the last wrapping round to the first: with three nodes, k
// = 2 looks at node 0. A single node is left alone, as it would have to look at itself.
void RaceManager::OrientPath() {
  const std::vector<Transform*> nodes = DescendantsOf(pathContainer.Get());
  for (size_t k = 0; k < nodes.size() && nodes.size() > 1; ++k)
    nodes[k]->LookAt(nodes[(k + 1) % nodes.size()]->position());
  // Stays 0 when the path has no WaypointCircuit or its distances are empty.
  raceDistance = 0.0f;
  if (GameObject* container = pathContainer.Get())
    if (WaypointCircuit* circuit = container->GetComponent<WaypointCircuit>()) {
      circuit->GetRoutePosition(0.0f);  // caches the route if it was not ready
      if (!circuit->distances.empty()) raceDistance = circuit->distances.back();
    }
}

// Fills the grid position by position: the player at playerStartRank, opponents elsewhere.
// Returning early leaves `player` unset, which Start uses to skip its analytics.
void RaceManager::SpawnRacers() {
  const GameObject* playerTemplate = playerCar.Get();
  if (!playerTemplate) {
    Log::Error("Please add a player vehicle!");
    return;
  }
  spawnpoints.clear();
  for (Transform* t : DescendantsOf(spawnpointContainer.Get())) spawnpoints.emplace_back(t);
  if (spawnpoints.empty()) {
    Log::Error("The race has no starting positions; nothing is spawned.");
    return;
  }

  // The count is clamped first because the rank is limited by it. With 8 racers asked for and 6
  // positions, 6 race and a start rank of 8 becomes 6.
  totalRacers = engine::Mathf::Clamp(totalRacers, 1, static_cast<int>(spawnpoints.size()));
  playerStartRank = engine::Mathf::Clamp(playerStartRank, 1, totalRacers);
  totalLaps = engine::Mathf::Clamp(totalLaps, 1, 1000);
  // The upper bound is excluded: the player never starts last when there are
  // opponents (a lone racer draws 1).
  if (playerSpawnPosition == PlayerSpawnPosition::Randomized)
    playerStartRank = engine::Random::Range(1, totalRacers);
  // Too few templates to give each opponent its own, such as 2 for 3 opponents, so they are reused
  // and drawn at random. Otherwise the list would run out and leave positions empty.
  if (static_cast<int>(opponentCars.size()) < totalRacers - 1) {
    allowDuplicateRacers = true;
    aiSpawnType = AISpawnType::Randomized;
  }

  startPositionOf_.clear();
  for (int i = 0; i < totalRacers; ++i) {
    Transform* slot = spawnpoints[static_cast<size_t>(i)].Get();
    // A starting position that no longer exists is skipped, and the later ones keep their numbers.
    if (!slot) continue;
    GameObject* spawned = nullptr;
    // Ranks count from 1 and slots from 0, so rank 1 is slot 0.
    if (i == playerStartRank - 1) {
      engine::Vector3 position = slot->position();
      engine::Quaternion rotation = slot->rotation();
      if (raceType == RaceType::TimeTrial) {
        if (Transform* start = timeTrialStartPoint.Get()) {
          position = start->position();
          rotation = start->rotation();
        } else {
          Log::Warning("No time trial start point; the player starts on the grid.");
        }
      }
      spawned = engine::Instantiate(playerTemplate, position, rotation);
      if (!spawned) continue;
      spawned->SetTag("Player");
      player = spawned;
      if (raceType == RaceType::TimeTrial && RaceLinks::addTimeTrialParts)
        RaceLinks::addTimeTrialParts(*spawned, enableGhostVehicle);
      // A player template that already carries a DriftScore gets no drift parts added.
      if (raceType == RaceType::Drift && !spawned->GetComponent<DriftScore>() &&
          RaceLinks::addDriftParts)
        RaceLinks::addDriftParts(*spawned);
    } else {
      // Templates that no longer resolve are dropped before drawing, so the pick below always
      // finds a live one.
      std::erase_if(opponentCars, [](const engine::Ref<GameObject>& t) { return !t; });
      if (opponentCars.empty()) continue;
      size_t pick = 0;
      if (aiSpawnType == AISpawnType::Randomized)
        pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(opponentCars.size())));
      const GameObject* templ = opponentCars[pick].Get();
      // Erasing the used template keeps it from being picked again. With a fixed pick of 0, this
      // also moves on through the list in order.
      if (!allowDuplicateRacers) opponentCars.erase(opponentCars.begin() + static_cast<long>(pick));
      spawned = engine::Instantiate(templ, slot->position(), slot->rotation());
      if (!spawned) continue;
      // Only the spawned player carries the player's tag.
      if (spawned->CompareTag("Player")) spawned->SetTag("Untagged");
    }
    // Keeps the 1-based position, for SetUpRacers to build a fallback name from.
    startPositionOf_[spawned->id().index] = i + 1;
  }

  // The count and the standings come before names and markers are set; racersSpawned follows
  // SetUpRacers, so its listeners find the racers named.
  if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
  RaceEvents::standingsRebuilt.Emit();
  SetUpRacers();
  RaceEvents::racersSpawned.Emit();

  // Without the grid the countdown starts from here, and in a time trial that call returns without
  // counting. With the grid only the camera is cued, and StartCountdown has to be called later.
  if (!showStartingGrid) {
    StartCountdown(countdownDelay);
  } else {
    RaceEvents::cameraCue.Emit(RaceCameraCue::StartingGrid);
  }
}

void RaceManager::LoadRacerNames() {
  std::optional<std::vector<std::string>> names = engine::Resources::FindLines(opponentNames);
  if (!names) {
    Log::Warning(
        "Names not found! Please add a .txt file named 'RacerNames' with a list of names to "
        "/Resources "
        "folder.");
    return;
  }
  // Lines without their "\r"; blank lines are not names.
  for (std::string& line : *names) opponentNamesList.push_back(std::move(line));
}

// Draws a random name and removes it from the list, so each entry is used once. When the list is
// empty the name comes from the position, such as "Racer 3", and the warning is logged only the
// first time.
std::string RaceManager::NextOpponentName(int startPosition) {
  if (opponentNamesList.empty()) {
    if (!racerNamesWarned_) {
      racerNamesWarned_ = true;
      Log::Warning("Not enough opponent names; opponents are named by their starting position.");
    }
    return "Racer " + std::to_string(startPosition);
  }
  const int pick = engine::Random::Range(0, static_cast<int>(opponentNamesList.size()));
  // The name is moved out before the erase, which would otherwise destroy it.
  std::string name = std::move(opponentNamesList[static_cast<size_t>(pick)]);
  opponentNamesList.erase(opponentNamesList.begin() + pick);
  return name;
}

// Runs after spawning and covers every Statistics found in the scene, not just the racers spawned
// here. The player is recognised by its tag, which SpawnRacers makes sure no spawned opponent
// keeps.
void RaceManager::SetUpRacers() {
  // Names already in the list are kept; the text resource is read only when there are none.
  if (opponentNamesList.empty()) LoadRacerNames();
  const bool tournament = RaceLinks::GameModeNow() == GameMode::CHAMPIONSHIP;
  // Spawn order, so names and difficulty draws repeat with the seed.
  for (Statistics* stats : engine::FindObjectsOfType<Statistics>()) {
    GameObject* racer = stats->gameObject();
    racer->SetName(WithoutClone(racer->name()));

    if (racer->CompareTag("Player")) {
      if (assignPlayerName) stats->racerDetails.racerName = playerName;
      if (showRacerPointers) PutMarker(playerPointer, racer, false);
      continue;
    }

    if (assignAiRacerNames) {
      std::optional<std::string> name;
      // The tournament may give no name; the opponent then gets one from the list like in any
      // other race.
      if (tournament && RaceLinks::tournamentOpponentName)
        name = RaceLinks::tournamentOpponentName();
      if (!name) {
        const auto it = startPositionOf_.find(racer->id().index);
        // A racer that was not spawned on the grid has no recorded position and counts as 0.
        name = NextOpponentName(it != startPositionOf_.end() ? it->second : 0);
      }
      stats->racerDetails.racerName = *name;
    }
    if (showRacerNames) PutMarker(racerName, racer, true);
    if (showRacerPointers) PutMarker(opponentPointer, racer, false);
    // Only the first control with the Opponent role gets the difficulty.
    for (RacerControl* control : racer->GetComponents<RacerControl>())
      if (control->controlRole() == RacerControlRole::Opponent) {
        control->SetDifficulty(aiDifficulty);
        break;
      }
  }
}
