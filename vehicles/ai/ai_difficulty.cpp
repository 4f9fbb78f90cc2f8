/*
 * Makes an opponent's tuning from the player's by drawing one percentage and cutting both torque
 * and top speed with it.
 */
#include "vehicles/ai/ai_difficulty.h"

#include "engine/core/random.h"

// Neighbouring ranges share their end values, so a harder level never gets a larger cut than an
// easier one.
std::optional<DifficultyCut> DifficultyCutRange(AiDifficulty difficulty) {
  switch (difficulty) {
    case AiDifficulty::Easy:
      return DifficultyCut{1.0f, 2.0f};
    case AiDifficulty::Meduim:
      return DifficultyCut{0.8f, 1.0f};
    case AiDifficulty::Hard:
      return DifficultyCut{0.5f, 0.8f};
    case AiDifficulty::Custom:
      break;
  }
  return std::nullopt;
}

DifficultyTuning TuningBelowPlayer(float playerEngineTorque, float playerMaxspeed, float rPercent) {
  DifficultyTuning tuning;
  // With r = 2, a torque of 1000 becomes 980 and a top speed of 200 becomes 196. The brake torque
  // copies the reduced value, so it has to follow this line.
  tuning.engineTorque = playerEngineTorque - rPercent * playerEngineTorque / 100.0f;
  tuning.brakeTorque = tuning.engineTorque;
  tuning.maxspeed = playerMaxspeed - rPercent * playerMaxspeed / 100.0f;
  return tuning;
}

std::optional<DifficultyTuning> DrawDifficultyTuning(AiDifficulty difficulty,
                                                     float playerEngineTorque,
                                                     float playerMaxspeed) {
  const std::optional<DifficultyCut> cut = DifficultyCutRange(difficulty);
  if (!cut) return std::nullopt;
  const float r = engine::Random::Range(cut->minPercent, cut->maxPercent);
  return TuningBelowPlayer(playerEngineTorque, playerMaxspeed, r);
}
