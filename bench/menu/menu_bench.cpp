// Figures of the menu scene "BikeMenu":
//   BM_LoadMenuScene      the scene's load (garage, showroom models, screens),
//                         first load of the process and later ones; budget 300 ms
//   BM_LoadingBarGap/N    a race started from the menu on career track N: the
//                         longest wall-clock gap between two updates of the
//                         loading bar while the race scene loads in the
//                         background (gap_ms, budget 100 ms), and the load's
//                         frames
//   BM_MenuFrame          a frame of the menu with the showroom at 1280 × 720
//                         in a window; median under 8 ms with the software
//                         renderer. Needs a display:
//   BM_SwitchLanguage     the language switched on the settings screen (the
//                         menu's fullest, every text bound) and the next frame
//                         drawn, cycling Chinese, English, Arabic: every text
//                         laid out again and Arabic shaped; budget 50 ms.
//                         Needs a display too:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench_menu
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "content/builder/scene/game_content.h"
#include "engine/core/log.h"
#include "engine/locale/localization.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/window.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/analytics.h"
#include "engine/time/frame_loop.h"
#include "menu/menu_manager.h"
#include "menu/menu_scene.h"
#include "shell/game/game_manager.h"

namespace {

struct Quiet {
  Quiet() {
    setenv("RACER_AUDIO", "null", 0);
    engine::Log::SetStderrEnabled(false);
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::SetInt("WELCOME_REWARD", 1);
    engine::Analytics::SetCurrent(nullptr);
    GameManager::Instance();
  }
  ~Quiet() { engine::Log::SetStderrEnabled(true); }
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1,
                    static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void BM_LoadMenuScene(benchmark::State& state) {
  Quiet quiet;
  engine::SceneManager::ClearRegistry();
  content::GameContent::Reset();
  RegisterMenuScene();
  // The first load of the process also reads the catalogue and builds the
  // car templates.
  const auto t0 = std::chrono::steady_clock::now();
  engine::SceneManager::LoadSceneNow(kMenuSceneName);
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (auto _ : state) engine::SceneManager::LoadSceneNow(kMenuSceneName);
  engine::FrameLoop::Reset();
}

void BM_LoadingBarGap(benchmark::State& state) {
  Quiet quiet;
  engine::SceneManager::ClearRegistry();
  RegisterMenuScene();
  const int track = static_cast<int>(state.range(0));
  double worst = 0.0, frames = 0.0, switchMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    content::GameContent::Instance().ForgetBuiltTracks();  // a first visit of the track
    engine::SceneManager::LoadSceneNow(kMenuSceneName);
    engine::FrameLoop::Frame(0.02f);
    MenuManager* menu = MenuManager::instance.Get();
    engine::PlayerPrefs::SetInt(menu->menuTracks[static_cast<size_t>(track)].name, 1);
    menu->CheckForUnlockedVehiclesAndTracks();
    menu->SelectTrack(track);
    menu->SelectMode(static_cast<int>(GameMode::CAREER));
    state.ResumeTiming();
    menu->Play();
    const engine::Ref<MenuManager> ref(menu);
    int n = 0;
    double gap = 0.0, last = 0.0;
    while (ref.Get() && n < 1000) {
      gap = ref->longestLoadingGap;
      const auto t0 = std::chrono::steady_clock::now();
      engine::FrameLoop::Frame(0.02f);
      last = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++n;
    }
    // The last frame is the switch to the race scene (its start, the
    // navigation mesh), after the bar's last update: it counts as a gap.
    worst = std::max({worst, gap * 1000.0, last * 1000.0});
    switchMs = std::max(switchMs, last * 1000.0);
    frames = n;
  }
  state.counters["gap_ms"] = worst;
  state.counters["switch_ms"] = switchMs;
  state.counters["frames"] = frames;
  engine::FrameLoop::Reset();
}

void BM_MenuFrame(benchmark::State& state) {
  if (!engine::DisplayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  Quiet quiet;
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  RegisterMenuScene();
  engine::SceneManager::LoadSceneNow(kMenuSceneName);
  engine::WindowOptions w;
  w.width = 1280;
  w.height = 720;
  w.vsync = false;
  w.resizable = false;
  w.msaaSamples = static_cast<int>(state.range(0));
  std::string error;
  auto window = engine::GameWindow::Open(w, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Renderer& renderer = window->renderer();
  MenuManager::instance->VehicleSelect();  // the showroom with its stat bars
  for (int i = 0; i < 30; ++i) engine::FrameLoop::Frame(1.0f / 60.0f);
  renderer.Finish();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine::FrameLoop::Frame(1.0f / 60.0f);
    renderer.Finish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(s * 1000.0);
    state.SetIterationTime(s);
  }
  state.counters["p50_ms"] = Percentile(ms, 0.5);
  state.counters["p90_ms"] = Percentile(ms, 0.9);
  state.counters["max_ms"] = Percentile(ms, 1.0);
  state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
  state.SetLabel(renderer.deviceDescription());
  window.reset();
  engine::FrameLoop::Reset();
}

void BM_SwitchLanguage(benchmark::State& state) {
  if (!engine::DisplayAvailable()) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  Quiet quiet;
  engine::FrameLoop::Reset();
  engine::SceneManager::ClearRegistry();
  RegisterMenuScene();
  engine::SceneManager::LoadSceneNow(kMenuSceneName);
  engine::WindowOptions w;
  w.width = 1280;
  w.height = 720;
  w.vsync = false;
  w.resizable = false;
  std::string error;
  auto window = engine::GameWindow::Open(w, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Renderer& renderer = window->renderer();
  MenuManager::instance->Settings();
  engine::Localization& l = engine::Localization::Instance();
  const char* languages[] = {"ChineseSimplified", "English", "Arabic"};
  // Every language once, so the glyphs are in the atlas: what is measured
  // is the switch, not the first drawing of a glyph.
  for (const char* language : languages) {
    l.SetCurrentLanguage(language);
    for (int i = 0; i < 3; ++i) engine::FrameLoop::Frame(1.0f / 60.0f);
  }
  renderer.Finish();
  std::vector<double> ms;
  size_t next = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    l.SetCurrentLanguage(languages[next++ % 3]);
    engine::FrameLoop::Frame(1.0f / 60.0f);
    renderer.Finish();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(s * 1000.0);
    state.SetIterationTime(s);
  }
  state.counters["p50_ms"] = Percentile(ms, 0.5);
  state.counters["max_ms"] = Percentile(ms, 1.0);
  l.SetCurrentLanguage("ChineseSimplified");
  window.reset();
  engine::FrameLoop::Reset();
}

}  // namespace

BENCHMARK(BM_LoadMenuScene)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadingBarGap)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MenuFrame)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(4)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchLanguage)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
