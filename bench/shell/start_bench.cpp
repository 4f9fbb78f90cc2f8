// From process start to the menu's first frame, in a window, as the game
// starts for a returning player (consent stored, language chosen): the
// consent scene goes on at once, the splash waits its WaitTime, the menu
// loads in the background. Prints the split in milliseconds:
//   start-up     process start (the kernel's start time) to the first frame
//                drawn: libraries, window and GL context, the store, the
//                consent and splash scenes built
//   splash wait  the splash on screen until the menu's load starts
//                (WaitTime, 2 s, plus the frame it ends in)
//   scene loads  the menu's load until its first frame is drawn
//   total without the wait
//   bench_start [--data-dir DIR]   (needs a display: xvfb-run -a ...)
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/data_directory.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/window.h"
#include "engine/scene/find.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_loop.h"
#include "engine/time/time.h"
#include "menu/menu_scene.h"
#include "menu/race_paint.h"
#include "shell/game/game_manager.h"
#include "shell/screens/shell_screens.h"
#include "shell/start/start_scenes.h"
#include "shell/start/zenn_splash_screen.h"
#include "tournament/screens/tournament_screens.h"

using namespace engine;

namespace {

// Seconds since this process started, from its start time in /proc (clock
// ticks since boot) and the boot-time clock.
double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - started;
}

std::string Active() {
  Scene* s = SceneManager::GetActiveScene();
  return s ? s->name() : "";
}

}  // namespace

int main(int argc, char** argv) {
  const double atMain = SecondsSinceProcessStart();
  engine::EngineContext context;
  const double t0 = Time::WallClockSeconds() - atMain;  // process start, wall clock
  std::string dataDir;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--data-dir") dataDir = argv[i + 1];
  char folder[] = "/tmp/racer-bench-start-XXXXXX";
  if (dataDir.empty()) dataDir = ::mkdtemp(folder);
  Log::SetStderrLevel(LogLevel::Error);

  WindowOptions options;  // the game's own: vsync on
  std::string error;
  auto window = GameWindow::Open(options, &error);
  if (!window) {
    std::fprintf(stderr, "bench_start: %s\n", error.c_str());
    return 3;
  }
  DataDirectory::SetOverride(dataDir);
  PlayerPrefs::OpenDefaultFile();
  // A returning player: consent given, language chosen.
  PlayerPrefs::SetInt("IsFirsttime", 1);
  PlayerPrefs::SetInt("LANGUAGE_SELECTED", 1);
  GameManager::Instance();
  InstallTournamentScreens();
  InstallShellScreens();
  RegisterMenuScene();
  RegisterStartScenes();
  InstallRacePaint();
  if (!SceneManager::LoadSceneNow(kConsentSceneName)) return 1;

  double firstFrame = 0.0, splashStart = 0.0, loadStart = 0.0, menuFrame = 0.0;
  double splashGameStart = -1.0, waitTime = 0.0, previousEnd = 0.0;
  bool menuActive = false;
  double last = Time::WallClockSeconds();
  for (int frame = 0; frame < 100000; ++frame) {
    const double now = Time::WallClockSeconds();
    FrameLoop::Frame(static_cast<float>(now - last));
    last = now;
    const double end = Time::WallClockSeconds();
    if (firstFrame == 0.0) firstFrame = end;
    if (const auto* splash = FindObjectOfType<Zenn_SplashScreen>(); splash && splashStart == 0.0) {
      splashStart = end;
      splashGameStart = Time::time;
      waitTime = splash->WaitTime;
    }
    // The splash asks for the menu once WaitTime of game time has passed
    // (a quick load can replace it within that very frame).
    if (splashGameStart >= 0.0 && loadStart == 0.0 && Time::time - splashGameStart >= waitTime)
      loadStart = previousEnd;
    // The frame after the switch is the menu's first one drawn.
    if (menuActive) {
      menuFrame = end;
      break;
    }
    previousEnd = end;
    menuActive = Active() == kMenuSceneName;
  }
  if (menuFrame == 0.0) {
    std::fprintf(stderr, "bench_start: the menu never came\n");
    return 1;
  }
  const double startup = firstFrame - t0;
  const double wait = loadStart - firstFrame;
  const double loads = menuFrame - loadStart;
  std::printf(
      "start-up %.0f ms | splash wait %.0f ms | scene loads %.0f ms | total without the wait "
      "%.0f ms\n",
      startup * 1000.0, wait * 1000.0, loads * 1000.0, (startup + loads) * 1000.0);
  SceneManager::Shutdown();
  FrameLoop::Reset();
  return 0;
}
