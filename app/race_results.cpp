/*
 * Renders the same RaceResults in two forms, fixed-width text and JSON. Both take a racer's state
 * from Status, and both mention the error only when the race is incomplete. Racers are written in
 * the order given; nothing here sorts them.
 */
#include "app/race_results.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "race/core/race_manager.h"

namespace {
// A time of zero means none was recorded, so the table shows dashes; the JSON keeps the 0.
std::string Time(float seconds) { return seconds > 0.0f ? RaceManager::FormatTime(seconds) : "--"; }

std::string Status(const RacerResult& r) {
  // Tested first, so a racer with both flags set counts as finished.
  if (r.finished) return "finished";
  if (r.knockedOut) return "knocked out";
  return "racing";
}
}  // namespace

std::string FormatResultsTable(const RaceResults& results) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "%s (%s): %s, %d lap%s, %s\n", results.track.c_str(),
                results.scene.c_str(), results.raceType.c_str(), results.laps,
                results.laps == 1 ? "" : "s", results.difficulty.c_str());
  out += line;
  std::snprintf(line, sizeof line, "%-4s %-20s %-15s %-9s %-9s %-12s %-8s\n", "pos", "name",
                "vehicle", "best lap", "total", "status", "respawns");
  out += line;
  for (const RacerResult& r : results.racers) {
    // The mark takes two of the 20 name columns: 18 characters plus the mark fill them, and a
    // longer name pushes the rest of the row right.
    const std::string name = r.name + (r.isPlayer ? " *" : "");
    std::snprintf(line, sizeof line, "%-4d %-20s %-15s %-9s %-9s %-12s %-8d\n", r.position,
                  name.c_str(), r.vehicle.c_str(), Time(r.bestLap).c_str(),
                  Time(r.totalTime).c_str(), Status(r).c_str(), r.respawns);
    out += line;
  }
  // Appended as a string rather than through line, so the length of the error isn't bound by the
  // buffer.
  if (!results.complete) out += "race not complete: " + results.error + "\n";
  // ratio() gives 0 when no wall time was measured; 120 s simulated in 0.5 s prints 240x.
  std::snprintf(line, sizeof line, "simulated %.1f s in %.2f s wall: %.0fx real time\n",
                results.simulatedSeconds, results.wallSeconds, results.ratio());
  out += line;
  return out;
}

std::string FormatResultsJson(const RaceResults& results) {
  // Made an array explicitly, so a race without racers gives [] and not null.
  nlohmann::json racers = nlohmann::json::array();
  for (const RacerResult& r : results.racers) {
    racers.push_back({{"position", r.position},
                      {"name", r.name},
                      {"vehicle", r.vehicle},
                      {"player", r.isPlayer},
                      {"status", Status(r)},
                      {"laps", r.laps},
                      {"bestLap", r.bestLap},
                      {"lapTimes", r.lapTimes},
                      {"totalTime", r.totalTime},
                      {"respawns", r.respawns},
                      {"longestStuck", r.longestStuck},
                      {"leftWorld", r.leftWorld},
                      {"score", r.score}});
  }
  nlohmann::json j = {{"track", results.track},
                      {"scene", results.scene},
                      {"raceType", results.raceType},
                      {"difficulty", results.difficulty},
                      {"laps", results.laps},
                      {"complete", results.complete},
                      {"racers", racers},
                      {"simulatedSeconds", results.simulatedSeconds},
                      {"wallSeconds", results.wallSeconds},
                      {"ratio", results.ratio()}};
  if (!results.complete) j["error"] = results.error;
  return j.dump(2);
}
