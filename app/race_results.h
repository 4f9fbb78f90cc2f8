#pragma once
// The results of a finished (or stopped) race as the race command prints
// them: one row per racer, best place first.
#include <string>
#include <vector>

struct RacerResult {
  int position = 0;
  std::string name;
  std::string vehicle;
  bool isPlayer = false;
  bool finished = false;
  bool knockedOut = false;
  int laps = 0;                 // laps completed
  float bestLap = 0.0f;         // s, 0 when no lap was completed
  std::vector<float> lapTimes;  // s, each completed lap in order
  float totalTime = 0.0f;       // s raced
  int respawns = 0;
  float longestStuck = 0.0f;  // s the car stood still the longest while racing
  bool leftWorld = false;     // fell below the track or ran off the map
  float score = 0.0f;         // speed-trap sum or drift points, where the race counts them
  // Drift races: the scorer's banked points, best banked drift, longest
  // drift (s), and the medal its points earn ("gold", "silver", "bronze",
  // "none").
  float driftPoints = 0.0f;
  float bestDrift = 0.0f;
  float longestDrift = 0.0f;
  std::string medal;
};

struct RaceResults {
  std::string track;
  std::string scene;
  std::string raceType;
  std::string difficulty;
  int laps = 0;
  bool complete = false;  // the race reached its end
  std::string error;      // why not, when it did not
  std::vector<RacerResult> racers;
  double simulatedSeconds = 0.0;
  double wallSeconds = 0.0;
  double ratio() const { return wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0; }
};

// A plain text table, then the simulation speed.
std::string FormatResultsTable(const RaceResults& results);
// The same as one JSON object.
std::string FormatResultsJson(const RaceResults& results);
