/*
 * Turns the race's enumerations into text and reads race types and difficulties back from it. Race
 * types use one table in both directions, so their names survive a round trip.
 */
#include "race/core/race_types.h"

#include <array>
#include <utility>

namespace {
// The views refer to string literals, so returned names stay valid for the whole run. A new type
// needs a row and a larger count here.
constexpr std::array<std::pair<RaceType, std::string_view>, 7> kRaceTypes{{
    {RaceType::Circuit, "Circuit"},
    {RaceType::LapKnockout, "LapKnockout"},
    {RaceType::TimeTrial, "TimeTrial"},
    {RaceType::SpeedTrap, "SpeedTrap"},
    {RaceType::Checkpoints, "Checkpoints"},
    {RaceType::Elimination, "Elimination"},
    {RaceType::Drift, "Drift"},
}};
}  // namespace

std::string_view RaceTypeName(RaceType type) {
  for (const auto& [value, name] : kRaceTypes)
    if (value == type) return name;
  // Reached only by a value outside the table, such as a bad integer cast.
  return "Circuit";
}

std::optional<RaceType> ParseRaceType(std::string_view text) {
  for (const auto& [value, name] : kRaceTypes)
    if (name == text) return value;
  return std::nullopt;
}

std::string_view RaceStateName(RaceState state) {
  switch (state) {
    case RaceState::StartingGrid:
      return "StartingGrid";
    case RaceState::Racing:
      return "Racing";
    case RaceState::Paused:
      return "Paused";
    case RaceState::Complete:
      return "Complete";
    case RaceState::KnockedOut:
      return "KnockedOut";
    case RaceState::Replay:
      return "Replay";
  }
  // With no default label above, compilers can warn about an unhandled state.
  return "StartingGrid";
}

std::string_view AiDifficultyName(AiDifficulty difficulty) {
  switch (difficulty) {
    case AiDifficulty::Custom:
      return "Custom";
    case AiDifficulty::Easy:
      return "Easy";
    case AiDifficulty::Meduim:
      return "Meduim";
    case AiDifficulty::Hard:
      return "Hard";
  }
  return "Custom";
}

std::optional<AiDifficulty> ParseStoredDifficulty(std::string_view text) {
  if (text == "Easy") return AiDifficulty::Easy;
  // AiDifficultyName gives "Meduim" for this level, which would parse to nothing here, so its
  // result cannot serve as the stored text.
  if (text == "Medium") return AiDifficulty::Meduim;
  if (text == "Hard") return AiDifficulty::Hard;
  return std::nullopt;
}
