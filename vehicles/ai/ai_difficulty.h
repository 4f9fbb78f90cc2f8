#pragma once
// How hard the computer opponents drive (AiDifficulty, shared with the race
// set-up). For the game's own vehicles the difficulty is a cut, in percent,
// of the player vehicle's engine torque and top speed: an opponent is always
// a little slower than the player, never faster. `Custom` keeps the tuning
// the vehicle was authored with.
#include <optional>

#include "race/core/race_types.h"  // AiDifficulty

// The range r is drawn from, in percent below the player's torque and top
// speed (both ends included). Nothing for `Custom`.
struct DifficultyCut {
  float minPercent = 0.0f;
  float maxPercent = 0.0f;
};
std::optional<DifficultyCut> DifficultyCutRange(AiDifficulty difficulty);

// The tuning an opponent gets for a cut of r percent against the player's.
struct DifficultyTuning {
  float engineTorque = 0.0f;  // N·m
  float brakeTorque = 0.0f;   // N·m: the new engine torque, as the kit does it
  float maxspeed = 0.0f;      // km/h
};
DifficultyTuning TuningBelowPlayer(float playerEngineTorque, float playerMaxspeed, float rPercent);

// Draws r from the difficulty's range with engine::Random and returns the
// opponent's tuning; nothing for `Custom` (the tuning stays as authored).
std::optional<DifficultyTuning> DrawDifficultyTuning(AiDifficulty difficulty,
                                                     float playerEngineTorque,
                                                     float playerMaxspeed);
