// render_demo: the renderer's demo scene in a window.
//   render_demo [--env Day|Night|Evening|Mountains] [--quality 0..3]
//               [--screenshot FILE --frames N]
//               [--width W --height H --fullscreen --no-vsync --msaa N]
#include <cstdio>
#include <string>
#include <vector>

#include "demo_scene.h"
#include "engine/core/engine_context.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"

// Turns the command line into window and scene options, then loads the scene by name and hands
// control to RunWindowed, whose result becomes the exit code. A bad argument ends with 2 before a
// scene is loaded. The loop here accepts just --env and --quality, so it relies on
// ParseWindowArguments having taken the window options out of args.
int main(int argc, char** argv) {
  engine::EngineContext context;
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::WindowOptions window;
  window.title = "racer render demo";
  std::string error;
  if (!engine::ParseWindowArguments(args, window, error)) {
    std::fprintf(stderr, "render_demo: %s\n", error.c_str());
    return 2;
  }
  DemoSceneOptions scene;
  for (size_t i = 0; i < args.size(); ++i) {
    // A flag given last has no value after it, so it ends in the unknown argument branch.
    if (args[i] == "--env" && i + 1 < args.size()) {
      scene.environment = args[++i];
    } else if (args[i] == "--quality" && i + 1 < args.size()) {
      const std::string v = args[++i];
      // One digit below the level count: with four levels 3 passes, while 4, 12 and an empty value
      // are refused.
      if (v.size() != 1 || v[0] < '0' || v[0] >= '0' + engine::GraphicsQuality::levelCount()) {
        std::fprintf(stderr, "render_demo: --quality needs a level 0..%d, not '%s'\n",
                     engine::GraphicsQuality::levelCount() - 1, v.c_str());
        return 2;
      }
      engine::GraphicsQuality::SetQualityLevel(v[0] - '0');
    } else {
      std::fprintf(stderr, "render_demo: unknown argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  RegisterDemoScene(scene);
  engine::SceneManager::LoadSceneNow("RenderDemo");
  const int code = engine::RunWindowed(window);
  engine::FrameLoop::Reset();
  return code;
}
