#pragma once
// The tournament's screens as a player sees them, captured from an open
// window: the menu's tournament cards, the result panel of a won
// quarter-final, the bracket half-way (the other quarter-finals decided,
// the semi-final presented), the win stage with the trophy and the final's
// panel. The menu's buttons are pressed by name; the player's races are
// decided through the tournament at their start instead of being driven.
#include <string>

#include "engine/render/bitmap.h"

namespace engine {
class GameWindow;
}

struct TournamentScenePictures {
  engine::Bitmap selection, result, bracket, cutscene, final;
  std::string error;  // what did not happen, when one is missing
};

// Opens the menu with 5000 coins and plays the first tournament. With
// `toTheEnd` false it stops after the bracket picture. Frames are
// `frameSeconds` of game time.
bool CaptureTournamentScenes(engine::GameWindow& window, TournamentScenePictures& out,
                             bool toTheEnd, float frameSeconds = 1.0f / 30.0f);
