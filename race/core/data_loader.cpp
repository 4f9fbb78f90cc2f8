#include "race/core/data_loader.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "race/core/player_vehicle_catalog.h"
#include "race/core/race_manager.h"

using engine::Log;
using engine::PlayerPrefs;

void DataLoader::LoadRacePreferences() {
  if (RaceManager* race = RaceManager::instance.Get()) LoadInto(*race);
}

void DataLoader::LoadInto(RaceManager& race) {
  // 1. The stored vehicle name is only reported.
  if (PlayerPrefs::HasKey("PlayerVehicle"))
    Log::Info("Loading Player Vehicle : " + PlayerPrefs::GetString("PlayerVehicle"));

  // 2. The player's vehicle, whether or not an index is stored.
  if (PlayerVehicleCatalog* catalog = FindPlayerVehicleCatalog()) {
    const auto& vehicles = catalog->PlayerVehicles();
    int index = PlayerPrefs::GetInt("PlayerVehicleIndex", 0);
    if (!vehicles.empty()) {
      if (index < 0 || index >= static_cast<int>(vehicles.size())) {
        Log::Error("PlayerVehicleIndex " + std::to_string(index) + " is not in the vehicle list (" +
                   std::to_string(vehicles.size()) + " vehicles); using vehicle 0.");
        index = 0;
      }
      // A vehicle whose content did not load keeps its place as an empty
      // entry: the first one that loaded drives instead.
      if (!vehicles[static_cast<size_t>(index)]) {
        const int stored = index;
        index = 0;
        while (index < static_cast<int>(vehicles.size()) && !vehicles[static_cast<size_t>(index)])
          ++index;
        if (index == static_cast<int>(vehicles.size())) index = 0;
        Log::Error("PlayerVehicleIndex " + std::to_string(stored) +
                   " is a vehicle whose content did not load; using vehicle " +
                   std::to_string(index) + ".");
      }
      race.playerCar = vehicles[static_cast<size_t>(index)];
    }
  }

  // 3. An empty stored name keeps the scene's.
  if (PlayerPrefs::HasKey("PlayerName")) {
    const std::string name = PlayerPrefs::GetString("PlayerName");
    if (!name.empty()) {
      Log::Info("Loading Player Name : " + name);
      race.playerName = name;
    }
  }

  // 4.
  if (PlayerPrefs::HasKey("Laps")) {
    const int laps = PlayerPrefs::GetInt("Laps");
    Log::Info("Loading Laps : " + std::to_string(laps));
    race.totalLaps = laps;
  }

  // 5. The player counts as a racer.
  if (PlayerPrefs::HasKey("Opponents")) {
    const long long racers = static_cast<long long>(PlayerPrefs::GetInt("Opponents")) + 1;
    race.totalRacers = racers > INT32_MAX ? INT32_MAX : static_cast<int>(racers);
    Log::Info("Loading Racers : " + std::to_string(race.totalRacers));
  }

  // 6. Only the three stored texts; anything else changes nothing, quietly.
  if (PlayerPrefs::HasKey("AiDifficulty")) {
    if (auto difficulty = ParseStoredDifficulty(PlayerPrefs::GetString("AiDifficulty"))) {
      Log::Info("Loading AI Difficulty : " + std::string(AiDifficultyName(*difficulty)));
      race.aiDifficulty = *difficulty;
    }
  }

  // 7.
  if (PlayerPrefs::HasKey("RaceType")) {
    const std::string text = PlayerPrefs::GetString("RaceType");
    if (text.empty()) {
      Log::Info("Race type was not loaded");
    } else if (auto type = ParseRaceType(text)) {
      Log::Info("Loading Race Type : " + std::string(RaceTypeName(*type)));
      race.raceType = *type;
    }
  }

  // 8. Pays the position one past the scene's own list.
  if (PlayerPrefs::HasKey("CoinsRewardOnRaceComplete")) {
    RaceRewards reward;
    reward.currency = PlayerPrefs::GetInt("CoinsRewardOnRaceComplete");
    race.raceRewards.push_back(reward);
  }
}
