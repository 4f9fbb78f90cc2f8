/*
 * Turns a RaceResults into the text the race command prints, either as an aligned table or as
 * JSON. Both formatters walk the racers in the order they are given and sort nothing, so the
 * caller decides the order. The table leans on the helpers here for missing times, status words
 * and terminal column widths, while the JSON keeps raw numbers and shares only the status words.
 * Both choose their extra drift output by comparing the race type's name as text.
 */
#include "app/race_results.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/prefs/utf8_text.h"
#include "race/core/race_manager.h"
#include "race/scoring/number_text.h"

namespace {
// Zero stands for a time that was never set, such as the best lap of a racer with no completed
// lap, so it prints as "--".
std::string Time(float seconds) { return seconds > 0.0f ? RaceManager::FormatTime(seconds) : "--"; }

// Terminal columns of a code point: East Asian wide and full-width
// characters take two, combining marks and zero-width ones none.
int Columns(char32_t c) {
  // An accent adds nothing to its letter: "e" followed by U+0301 measures 1 + 0 = 1 column.
  if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || c == 0xFE0F) return 0;
  const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                    (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                    (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                    (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                    (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                    (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                    (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
  return wide ? 2 : 1;
}

// A cell of the table: `text` made safe for a terminal (malformed UTF-8 and
// control characters such as escape or newline shown as U+FFFD), then
// padded with spaces to `width` columns.
std::string Cell(const std::string& text, int width) {
  std::string out;
  int columns = 0;
  // The loop has no step of its own; NextCodePoint moves `pos` past what it read.
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = engine::NextCodePoint(text, pos);
    // Replaced before measuring, so the column count is that of the character actually written.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) c = engine::kReplacementCharacter;
    engine::AppendUtf8(out, c);
    columns += Columns(c);
  }
  // Text already at or over `width` is neither cut nor padded, so a long name pushes the rest of
  // its row to the right. At width 20, a name of two Chinese characters takes 4 columns and gets
  // 16 spaces.
  if (columns < width) out.append(static_cast<size_t>(width - columns), ' ');
  return out;
}

std::string ShortTime(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
  return text;
}

std::string Status(const RacerResult& r) {
  // Finished is tested first, so a racer with both flags set reads as finished.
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
    // Names and vehicles come from the store and content: padded by the
    // columns they take, not their bytes.
    std::snprintf(line, sizeof line, "%-4d ", r.position);
    out += line;
    // Appended straight to `out` and not through `line`, whose fixed size would cut a very long
    // name.
    out += Cell(r.name + (r.isPlayer ? " *" : ""), 20) + " " + Cell(r.vehicle, 15) + " ";
    std::snprintf(line, sizeof line, "%-9s %-9s %-12s %-8d\n", Time(r.bestLap).c_str(),
                  Time(r.totalTime).c_str(), Status(r).c_str(), r.respawns);
    out += line;
  }
  // RaceWatch fills raceType from RaceTypeName, so this text has to match that name; a renamed
  // type would drop the section without any error.
  if (results.raceType == "Drift") {
    std::snprintf(line, sizeof line, "%-24s %-10s %-10s %-9s %s\n", "drift", "points", "best",
                  "longest", "medal");
    out += line;
    for (const RacerResult& r : results.racers) {
      out += Cell(r.name + (r.isPlayer ? " *" : ""), 24) + " ";
      // The temporary strings behind these c_str() pointers live until the end of the statement,
      // long enough for snprintf to read them.
      std::snprintf(line, sizeof line, "%-10s %-10s %-9s %s\n", FormatN0(r.driftPoints).c_str(),
                    FormatN0(r.bestDrift).c_str(), (ShortTime(r.longestDrift) + " s").c_str(),
                    r.medal.c_str());
      out += line;
    }
  }
  if (results.raceType == "TimeTrial") {
    for (const RacerResult& r : results.racers) {
      if (!r.isPlayer) continue;
      for (size_t i = 0; i < r.lapTimes.size(); ++i) {
        // An exact float comparison, so tied laps are all marked: with laps of 61.5, 60.25 and
        // 60.25 and a best of 60.25, both lap 2 and lap 3 show "best".
        const bool best = r.lapTimes[i] == r.bestLap;
        std::snprintf(line, sizeof line, "lap %-3zu %s%s\n", i + 1, Time(r.lapTimes[i]).c_str(),
                      best ? "  best" : "");
        out += line;
      }
    }
  }
  if (!results.complete) out += "race not complete: " + results.error + "\n";
  // 120 simulated seconds in 4 wall seconds print as 30x; ratio() gives 0 when the wall time is 0.
  std::snprintf(line, sizeof line, "simulated %.1f s in %.2f s wall: %.0fx real time\n",
                results.simulatedSeconds, results.wallSeconds, results.ratio());
  out += line;
  return out;
}

std::string FormatResultsJson(const RaceResults& results) {
  nlohmann::json racers = nlohmann::json::array();
  for (const RacerResult& r : results.racers) {
    // Each entry is a pair that starts with a string, which makes the library build an object and
    // not an array. Times stay in seconds, so a missing best lap is 0 here, not "--".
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
    // These keys exist only in drift races, so a reader of the JSON must treat them as optional.
    if (results.raceType == "Drift") {
      nlohmann::json& row = racers.back();
      row["driftPoints"] = r.driftPoints;
      row["bestDrift"] = r.bestDrift;
      row["longestDrift"] = r.longestDrift;
      row["medal"] = r.medal;
    }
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
  // "error" is present only when "complete" is false.
  if (!results.complete) j["error"] = results.error;
  // Texts are checked where they enter the game; a stray malformed byte
  // still never stops the results from printing.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}
