// Pictures of the tournament's screens for docs/screenshots: opens a window
// and plays the first tournament through the menu's buttons, saving
// tournament_selection, tournament_result, tournament_bracket,
// tournament_win_cutscene and tournament_win.
//   tournament_pictures [--out DIR] [--width W] [--height H]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/render/window.h"
#include "engine/time/frame_loop.h"
#include "tournament/tools/tournament_scenes_pictures.h"

// Plays the capture and writes whatever pictures it produced, so a run that stops half-way still
// leaves its earlier ones. Returns 3 when no window opens, 1 when the capture or a save fails,
// otherwise 0.
int main(int argc, char** argv) {
  engine::EngineContext context;
  std::string out = ".";
  engine::WindowOptions o;
  o.vsync = false;
  o.resizable = false;
  // Arguments are read in pairs: a last flag without a value is ignored, and an unknown flag is
  // skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--out")
      out = value;
    else if (flag == "--width")
      o.width = std::atoi(value.c_str());
    else if (flag == "--height")
      o.height = std::atoi(value.c_str());
  }
  // The final 0 keeps a RACER_AUDIO that the caller has already set.
  setenv("RACER_AUDIO", "null", 0);
  std::string error;
  auto window = engine::GameWindow::Open(o, &error);
  if (!window) {
    std::fprintf(stderr, "tournament_pictures: %s\n", error.c_str());
    return 3;
  }
  TournamentScenePictures pictures;
  const bool all = CaptureTournamentScenes(*window, pictures, true);
  int code = all ? 0 : 1;
  if (!all) std::fprintf(stderr, "tournament_pictures: %s\n", pictures.error.c_str());
  const std::pair<const char*, const engine::Bitmap*> shots[] = {
      {"tournament_selection", &pictures.selection},
      {"tournament_result", &pictures.result},
      {"tournament_bracket", &pictures.bracket},
      {"tournament_win_cutscene", &pictures.cutscene},
      {"tournament_win", &pictures.final}};
  for (const auto& [name, image] : shots) {
    // After a run that stopped early, the pictures it did not reach are still empty.
    if (image->empty()) continue;
    const std::string path = out + "/" + name + ".png";
    if (!image->SavePng(path, &error)) {
      std::fprintf(stderr, "tournament_pictures: %s\n", error.c_str());
      code = 1;
    } else {
      std::printf("%s\n", path.c_str());
    }
  }
  // Called while the window and the context still exist; the return destroys the window first,
  // then the context.
  engine::FrameLoop::Reset();
  return code;
}
