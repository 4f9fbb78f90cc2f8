#pragma once
// The game's clips by name. Each is made on first request and kept:
// content/audio/<name>.wav when that file exists (so a recorded sound can
// replace a built-in one), else the game's own synthesised recipe.
//
// Built-in names (docs/audio.md describes each):
//   engine layers  engine_idle, engine_low, engine_medium, engine_high,
//                  engine_low_off, engine_medium_off, engine_high_off,
//                  engine_start
//   race cues      countdown_3, countdown_2, countdown_1, countdown,
//                  start_race, checkpoint, speed_trap, button
//   vehicle        skid, skid_offroad, crash_1..3, gear_shift_1..2, nos,
//                  nos_blow, blow_off, turbo, wind, brake, reverse
//   music          music_1, music_2
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipLibrary {
 public:
  // The clip, or null (with one warning per name) when the name is neither a
  // file nor a recipe, or is not a plain name.
  static ClipPtr Get(std::string_view name);
  // Several at once, in order; unknown names are skipped.
  static std::vector<ClipPtr> GetAll(const std::vector<std::string>& names);
  static bool IsBuiltIn(std::string_view name);
  // Whether the built-in clip is made to loop (engine layers, skids, music...).
  static bool Loops(std::string_view name);
  static std::vector<std::string> BuiltInNames();
  // Forgets every clip made so far (the next Get makes it again).
  static void Clear();
};

}  // namespace engine
