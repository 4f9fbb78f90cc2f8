#pragma once
// The recipes of the game's own clips, by name (used by ClipLibrary).
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::audio_detail {

inline constexpr int kEffectRate = 44100;
inline constexpr int kMusicRate = 22050;

struct ClipRecipe {
  const char* name;
  bool loops;  // made to loop without a seam
  ClipPtr (*make)();
};

std::vector<ClipRecipe> EngineSoundRecipes();
std::vector<ClipRecipe> CueRecipes();
std::vector<ClipRecipe> EffectRecipes();
std::vector<ClipRecipe> MusicRecipes();

}  // namespace engine::audio_detail
