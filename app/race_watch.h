#pragma once
// Follows a race run by the race command: who the racers are, how long each
// stood stuck, whether one fell out of the world, how often each was put
// back on the track, and when the race is over. Reads the race's own
// components; changes nothing but the player's driver.
#include <string>
#include <unordered_map>
#include <vector>

#include "app/race_results.h"
#include "content/builder/catalogue/content_catalogue.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"

class Statistics;

class RaceWatch {
 public:
  void Begin(const content::CatalogueTrack& track, const std::string& playerVehicle);
  // After the race scene is loaded: notes the route's lowest point.
  void AttachToScene();
  // Gives the spawned player's car to the computer driver (once).
  void HandPlayerToComputer();
  // The race has just started: a time trial hands the car back to the
  // player at the line, so at the end of this frame the computer takes it
  // again.
  void RetakePlayerAfterStart() { retakePlayer_ = true; }
  // Once a frame.
  void Sample();
  // The race is over and every racer has finished or is out, or a time
  // trial has run its laps.
  bool Done() const;
  // Simulated seconds a race of `laps` laps may take before it is called off.
  double DefaultTimeLimit(int laps) const;
  // The results as they stand; after the scene is gone, as they stood at
  // the last look.
  RaceResults Collect() const;

 private:
  RaceResults CollectLive() const;
  struct Racer {
    engine::Ref<Statistics> stats;
    engine::Vector3 lastPosition{0.0f};
    bool seen = false;
    float stuckFor = 0.0f;
    float longestStuck = 0.0f;
    int respawns = 0;
    bool leftWorld = false;
    int lapsSeen = 0;
    std::vector<float> lapTimes;  // s, durations of the completed laps
    float lapStartTotal = 0.0f;   // the racer's total race time when its lap began
  };
  void RefreshRacers();

  std::string trackName_, sceneName_, playerVehicle_;
  float trackLength_ = 1000.0f;
  float lowestPoint_ = -1e9f;
  bool handedPlayer_ = false;
  bool retakePlayer_ = false;
  bool everComplete_ = false;
  uint64_t samples_ = 0;
  RaceResults snapshot_;
  std::vector<Racer> racers_;
};
