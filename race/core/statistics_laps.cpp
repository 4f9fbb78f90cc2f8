// Statistics: the finish line and checkpoint triggers, lap counting, best lap
// and track record.
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/physics/collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "race/core/checkpoint.h"
#include "race/core/lap_ghost.h"
#include "race/core/race_events.h"
#include "race/core/race_manager.h"
#include "race/core/race_vehicle.h"
#include "race/core/rank_manager.h"
#include "race/core/statistics.h"

namespace {
// A message of the race in the current language (the default text when no
// table has the key).
std::string Localized(const char* key, const char* fallback) {
  return engine::Localization::Instance().Get(key, fallback);
}

// Shortest text that reads back as the same float ("general" format).
std::string ShortestText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

void ShowInfo(const std::string& text, float seconds) {
  const RaceManager* race = RaceManager::instance.Get();
  if (race && race->showRaceInfoMessages) RaceEvents::raceInfo.Emit(text, seconds, kRaceInfoWhite);
}
}  // namespace

void Statistics::OnTriggerEnter(engine::Collider* other) {
  if (!other || !isActiveAndEnabled()) return;
  if ((other->CompareTag("FinishLine") || other->CompareTag("Finish")) && passedAllNodes) NewLap();
  if (const Checkpoint* cp = other->GetComponent<Checkpoint>()) {
    for (size_t i = 0; i < checkpoints.size(); ++i) {
      if (checkpoints[i].Get() != other->gameObject() || passedcheckpoints[i]) continue;
      passedcheckpoints[i] = true;
      RegisterCheckpoint(cp->checkpointType, cp->timeToAdd);
    }
  }
}

void Statistics::NewLap() {
  RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  engine::Log::Info("lap " + std::to_string(lap) + " / " + std::to_string(race->totalLaps) +
                    "    " + (finishedRace ? "True" : "False"));
  if (finishedRace || knockedOut) return;

  prevLapTime = currentLapTime;
  prevLapCounter = lapTimeCounter;
  BestLapCheck();

  passednodes.assign(passednodes.size(), false);
  passedcheckpoints.assign(passedcheckpoints.size(), false);
  // Cleared here as well, so a second collider of the same vehicle entering
  // the line in the same step cannot count another lap.
  passedAllNodes = false;
  ++lap;

  if (!infiniteLaps) {
    if (lap == race->totalLaps && IsPlayer())
      ShowInfo(Localized("race.msg.lastLap", "最后一圈"), 2.0f);
    if (lap > race->totalLaps) {
      if (!knockedOut && !finishedRace) FinishRace();
      engine::Log::Info("lap is greater");
    }
  }
  if (race->timerType != TimerType::CountDown) lapTimeCounter = 0.0f;

  if (race->raceType == RaceType::LapKnockout) {
    RankManager* ranks = RankManager::instance.Get();
    if (!ranks) return;
    // The ranks of this moment, not of up to 0.5 s ago.
    ranks->UpdateRanksNow();
    if (rank == ranks->currentRacers - 1)
      if (Statistics* last = race->GetLastPlace(); last && last != this) race->KnockoutRacer(last);
  }
}

void Statistics::BestLapCheck() {
  const RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  // A count-up lap of no time (a time trial's run-up that passed every node
  // before the line) is not a lap: it would be a record nobody can beat.
  if (race->timerType == TimerType::CountUp && lapTimeCounter <= 0.0f) return;

  if (bestLapCounter == 0.0f) {
    bestLapCounter = lapTimeCounter;
    bestLapTime = RaceManager::FormatTime(bestLapCounter);
    GhostHook(true, false);
  } else if (prevLapCounter < bestLapCounter) {
    bestLapCounter = prevLapCounter;
    bestLapTime = RaceManager::FormatTime(bestLapCounter);
    GhostHook(false, true);
  } else if (prevLapCounter > bestLapCounter) {
    GhostHook(false, false);
  }

  // Only count-up clocks measure a lap; the time left on a count-down clock
  // would corrupt the track record.
  if (IsPlayer() && race->timerType == TimerType::CountUp) TrackRecord();
}

void Statistics::TrackRecord() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const std::string sceneName = scene ? scene->name() : std::string();
  const std::string textKey = "BestTime" + sceneName;
  const std::string floatKey = "BestTimeFloat" + sceneName;
  if (!engine::PlayerPrefs::HasKey(floatKey)) {
    engine::PlayerPrefs::SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
    engine::PlayerPrefs::SetFloat(floatKey, std::fabs(lapTimeCounter));
    ShowInfo(Localized("race.msg.newRecord", "新纪录!"), 2.0f);
  }
  if (engine::PlayerPrefs::GetFloat(floatKey) > lapTimeCounter) {
    engine::PlayerPrefs::SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
    engine::PlayerPrefs::SetFloat(floatKey, lapTimeCounter);
    ShowInfo(Localized("race.msg.newRecord", "新纪录!"), 2.0f);
  }
}

void Statistics::GhostHook(bool firstLap, bool beaten) {
  RaceManager* race = RaceManager::instance.Get();
  if (!race || !race->enableGhostVehicle) return;
  LapGhost* ghost = GetComponent<LapGhost>();
  if (!ghost) return;
  if (firstLap || beaten) {
    ghost->CacheValues();
  } else {
    ghost->UseCachedValues();
  }
  race->CreateGhostVehicle(gameObject());
  ghost->ClearValues();
}

void Statistics::RegisterCheckpoint(CheckpointType type, float timeAdd) {
  if (finishedRace || knockedOut) return;
  const RaceManager* race = RaceManager::instance.Get();
  if (!race) return;
  if (type == CheckpointType::TimeCheckpoint) {
    lapTimeCounter += timeAdd;
    ++checkpoint;
    if (IsPlayer()) {
      RaceEvents::soundCue.Emit(RaceSoundCue::Checkpoint);
      ShowInfo("+ " + RaceManager::FormatTime(timeAdd), 1.0f);
    }
  } else if (race->raceType == RaceType::SpeedTrap) {
    const RaceVehicle* vehicle = GetComponent<RaceVehicle>();
    const float speed = vehicle ? vehicle->SpeedTrapMph() : 0.0f;
    speedRecord += speed;
    if (IsPlayer()) {
      RaceEvents::soundCue.Emit(RaceSoundCue::SpeedTrap);
      ShowInfo(engine::Localization::Instance().Format("race.msg.speedGained",
                                                       {ShortestText(speed)}, "+ {0} mph"),
               1.0f);
    }
  }
}
